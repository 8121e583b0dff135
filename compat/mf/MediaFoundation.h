#pragma once

#include <cstdint>

#include "compat/win32/DragDrop.h"
#include "compat/win32/Error.h"

// The Media Foundation sink writer as the movie encoder uses it: attribute stores and media
// types, memory buffers and samples, and a writer that encodes I420 frames to one H.264
// stream in an MPEG-4 file.
//
// Behaviour the callers rely on, kept as the platform has it:
// - Every call returns an HRESULT; a negative one is a failure.
// - MFStartup must precede the creation of a writer; each MFStartup needs its MFShutdown.
// - The writer creates its file when it is created; the file is complete only after
//   Finalize. A writer released without Finalize leaves what it wrote so far, unfinished.
// - Sample times and durations are in 100-nanosecond units; frames are stored at the frame
//   rate of the output type, which a sample time is rounded to.
// - Output and input types are fixed before BeginWriting; the input must be I420 of the
//   output's frame size, the output H.264.

constexpr HRESULT MF_E_PLATFORM_NOT_INITIALIZED = static_cast<HRESULT>(0xC00D36B0);
constexpr HRESULT MF_E_INVALIDREQUEST = static_cast<HRESULT>(0xC00D36B2);
constexpr HRESULT MF_E_INVALIDSTREAMNUMBER = static_cast<HRESULT>(0xC00D36B3);
constexpr HRESULT MF_E_INVALIDMEDIATYPE = static_cast<HRESULT>(0xC00D36B4);
constexpr HRESULT MF_E_ATTRIBUTENOTFOUND = static_cast<HRESULT>(0xC00D36E6);
constexpr HRESULT MF_E_TOPO_CODEC_NOT_FOUND = static_cast<HRESULT>(0xC00D5212);

constexpr uint32_t MF_VERSION = 0x00020070;
constexpr uint32_t MFSTARTUP_FULL = 0;
constexpr uint32_t COINIT_APARTMENTTHREADED = 0x2;
constexpr uint32_t MFVideoInterlace_Progressive = 2;
constexpr uint32_t eAVEncH264VProfile_Main = 77;

// Keys of attribute stores and media types.
constexpr GUID MF_MT_MAJOR_TYPE = {0x48eba18e, 0xf8c9, 0x4687, {0xbf, 0x11, 0x0a, 0x74, 0xc9, 0xf9, 0x6a, 0x8f}};
constexpr GUID MF_MT_SUBTYPE = {0xf7e34c9a, 0x42e8, 0x4714, {0xb7, 0x4b, 0xcb, 0x29, 0xd7, 0x2c, 0x35, 0xe5}};
constexpr GUID MF_MT_AVG_BITRATE = {0x20332624, 0xfb0d, 0x4d9e, {0xbd, 0x0d, 0xcb, 0xf6, 0x78, 0x6c, 0x10, 0x2e}};
constexpr GUID MF_MT_INTERLACE_MODE = {0xe2724bb8, 0xe676, 0x4806, {0xb4, 0xb2, 0xa8, 0xd6, 0xef, 0xb4, 0x4c, 0xcd}};
constexpr GUID MF_MT_MPEG2_PROFILE = {0xad76a80b, 0x2d5c, 0x4e0b, {0xb3, 0x75, 0x64, 0xe5, 0x20, 0x13, 0x70, 0x36}};
constexpr GUID MF_MT_FRAME_SIZE = {0x1652c33d, 0xd6b2, 0x4012, {0xb8, 0x34, 0x72, 0x03, 0x08, 0x49, 0xa3, 0x7d}};
constexpr GUID MF_MT_FRAME_RATE = {0xc459a2e8, 0x3d2c, 0x4e44, {0xb1, 0x32, 0xfe, 0xe5, 0x15, 0x6c, 0x7b, 0xb0}};
constexpr GUID MF_MT_PIXEL_ASPECT_RATIO = {
    0xc6376a1e, 0x8d0a, 0x4027, {0xbe, 0x45, 0x6d, 0x9a, 0x0a, 0xd3, 0x9b, 0xb6}};
constexpr GUID MF_TRANSCODE_CONTAINERTYPE = {
    0x150ff23f, 0x4abc, 0x478b, {0xac, 0x4f, 0xe1, 0x91, 0x6f, 0xba, 0x1c, 0xca}};
// Values.
constexpr GUID MFMediaType_Video = {0x73646976, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr GUID MFVideoFormat_H264 = {0x34363248, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr GUID MFVideoFormat_I420 = {0x30323449, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
constexpr GUID MFTranscodeContainerType_MPEG4 = {
    0xdc6cd05d, 0xb9d0, 0x40ef, {0xbd, 0x35, 0xfa, 0x62, 0x2c, 0x1a, 0xb2, 0x8a}};

class IMFAttributes : public IUnknown {
public:
    virtual HRESULT SetGUID(const GUID& key, const GUID& value) = 0;
    virtual HRESULT SetUINT32(const GUID& key, uint32_t value) = 0;
    virtual HRESULT SetUINT64(const GUID& key, uint64_t value) = 0;
    virtual HRESULT GetGUID(const GUID& key, GUID* value) = 0;
    virtual HRESULT GetUINT32(const GUID& key, uint32_t* value) = 0;
    virtual HRESULT GetUINT64(const GUID& key, uint64_t* value) = 0;
};

class IMFMediaType : public IMFAttributes {};

class IMFMediaBuffer : public IUnknown {
public:
    // Either length pointer may be null.
    virtual HRESULT Lock(uint8_t** buffer, uint32_t* maxLength, uint32_t* currentLength) = 0;
    virtual HRESULT Unlock() = 0;
    virtual HRESULT SetCurrentLength(uint32_t length) = 0;
};

class IMFSample : public IUnknown {
public:
    virtual HRESULT AddBuffer(IMFMediaBuffer* buffer) = 0;
    virtual HRESULT SetSampleTime(int64_t time) = 0;
    virtual HRESULT SetSampleDuration(int64_t duration) = 0;
};

class IMFSinkWriter : public IUnknown {
public:
    virtual HRESULT AddStream(IMFMediaType* targetType, uint32_t* streamIndex) = 0;
    // Encoding parameters are not taken: encoderParameters must be null.
    virtual HRESULT SetInputMediaType(uint32_t streamIndex, IMFMediaType* inputType,
                                      IMFAttributes* encoderParameters) = 0;
    virtual HRESULT BeginWriting() = 0;
    virtual HRESULT WriteSample(uint32_t streamIndex, IMFSample* sample) = 0;
    virtual HRESULT Finalize() = 0;
};

// COM for the calling thread: S_OK for the first initialisation, S_FALSE for a nested one.
HRESULT CoInitializeEx(void* reserved, uint32_t flags);
void CoUninitialize();

HRESULT MFStartup(uint32_t version, uint32_t flags);
HRESULT MFShutdown();
HRESULT MFCreateAttributes(IMFAttributes** attributes, uint32_t initialSize);
HRESULT MFCreateMediaType(IMFMediaType** type);
HRESULT MFCreateMemoryBuffer(uint32_t maxLength, IMFMediaBuffer** buffer);
HRESULT MFCreateSample(IMFSample** sample);
HRESULT MFCopyImage(uint8_t* destination, int32_t destinationStride, const uint8_t* source, int32_t sourceStride,
                    uint32_t widthInBytes, uint32_t lines);
// byteStream must be null: the writer writes the file at url itself.
HRESULT MFCreateSinkWriterFromURL(const char16_t* url, IUnknown* byteStream, IMFAttributes* attributes,
                                  IMFSinkWriter** sinkWriter);

namespace compat::mf {

// An owning reference: releases what it holds when it goes or takes something else.
template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : object(other.object) { other.object = nullptr; }
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            object = other.object;
            other.object = nullptr;
        }
        return *this;
    }
    ~ComPtr() { reset(); }

    T* get() const { return object; }
    T* operator->() const { return object; }
    explicit operator bool() const { return object != nullptr; }
    // For an out-parameter: drops what is held first.
    T** put() {
        reset();
        return &object;
    }
    void reset() {
        if (object != nullptr) {
            object->Release();
            object = nullptr;
        }
    }

private:
    T* object = nullptr;
};

// Test control: the calls whose result a test can force. A failure is returned without
// doing the call's work; a success code other than S_OK does the work and is returned in
// place of S_OK. S_OK restores the normal result.
enum class SinkWriterCall { BeginWriting, WriteSample, Finalize };
void setSinkWriterResult(SinkWriterCall call, HRESULT result);
// How many MFStartup calls are not yet matched by MFShutdown.
int getStartupCount();

}  // namespace compat::mf
