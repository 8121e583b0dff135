#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "compat/mf/MediaFoundation.h"

namespace {

using compat::mf::ComPtr;

constexpr uint32_t kWidth = 32;
constexpr uint32_t kHeight = 16;
constexpr uint32_t kFrameBytes = kWidth * kHeight * 3 / 2;
constexpr int64_t kFrameDuration = 400000;

ComPtr<IMFMediaType> videoType(const GUID& subtype) {
    ComPtr<IMFMediaType> type;
    EXPECT_EQ(MFCreateMediaType(type.put()), S_OK);
    type->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
    type->SetGUID(MF_MT_SUBTYPE, subtype);
    type->SetUINT32(MF_MT_AVG_BITRATE, 500000);
    type->SetUINT32(MF_MT_INTERLACE_MODE, MFVideoInterlace_Progressive);
    type->SetUINT32(MF_MT_MPEG2_PROFILE, eAVEncH264VProfile_Main);
    type->SetUINT64(MF_MT_FRAME_SIZE, (static_cast<uint64_t>(kWidth) << 32) | kHeight);
    type->SetUINT64(MF_MT_FRAME_RATE, (25ULL << 32) | 1);
    return type;
}

HRESULT writeFrame(IMFSinkWriter* writer, int64_t time) {
    ComPtr<IMFMediaBuffer> buffer;
    MFCreateMemoryBuffer(kFrameBytes, buffer.put());
    uint8_t* bytes = nullptr;
    buffer->Lock(&bytes, nullptr, nullptr);
    std::fill(bytes, bytes + kFrameBytes, static_cast<uint8_t>(time / kFrameDuration * 20 + 16));
    buffer->Unlock();
    buffer->SetCurrentLength(kFrameBytes);
    ComPtr<IMFSample> sample;
    MFCreateSample(sample.put());
    sample->AddBuffer(buffer.get());
    sample->SetSampleTime(time);
    sample->SetSampleDuration(kFrameDuration);
    return writer->WriteSample(0, sample.get());
}

class SinkWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(::testing::TempDir()) / ("sink_writer_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        ASSERT_EQ(MFStartup(MF_VERSION, MFSTARTUP_FULL), S_OK);
    }
    void TearDown() override {
        MFShutdown();
        std::filesystem::remove_all(folder);
    }

    std::u16string pathOf(const std::string& name) {
        const std::string path = (folder / name).string();
        return std::u16string(path.begin(), path.end());
    }

    std::filesystem::path folder;
};

TEST_F(SinkWriterTest, CallsOutOfOrderOrWithWrongTypesAreRefused) {
    ComPtr<IMFSinkWriter> writer;
    ASSERT_EQ(MFCreateSinkWriterFromURL(pathOf("order.mp4").c_str(), nullptr, nullptr, writer.put()), S_OK);
    // The file exists from the writer's creation on.
    EXPECT_TRUE(std::filesystem::exists(folder / "order.mp4"));
    uint32_t index = 7;
    EXPECT_EQ(writer->BeginWriting(), MF_E_INVALIDREQUEST);
    EXPECT_EQ(writer->AddStream(videoType(MFVideoFormat_I420).get(), &index), MF_E_INVALIDMEDIATYPE);
    EXPECT_EQ(writer->SetInputMediaType(0, videoType(MFVideoFormat_I420).get(), nullptr), MF_E_INVALIDSTREAMNUMBER);
    ASSERT_EQ(writer->AddStream(videoType(MFVideoFormat_H264).get(), &index), S_OK);
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(writer->SetInputMediaType(0, videoType(MFVideoFormat_H264).get(), nullptr), MF_E_INVALIDMEDIATYPE);
    EXPECT_EQ(writeFrame(writer.get(), 0), MF_E_INVALIDREQUEST);
    ASSERT_EQ(writer->SetInputMediaType(0, videoType(MFVideoFormat_I420).get(), nullptr), S_OK);
    ASSERT_EQ(writer->BeginWriting(), S_OK);
    EXPECT_EQ(writer->SetInputMediaType(0, videoType(MFVideoFormat_I420).get(), nullptr), MF_E_INVALIDREQUEST);
    EXPECT_EQ(writeFrame(writer.get(), 0), S_OK);
    // Times must move forward by at least one frame of the stored rate.
    EXPECT_EQ(writeFrame(writer.get(), 0), E_INVALIDARG);
    EXPECT_EQ(writeFrame(writer.get(), kFrameDuration), S_OK);
    EXPECT_EQ(writer->Finalize(), S_OK);
    EXPECT_EQ(writer->Finalize(), MF_E_INVALIDREQUEST);
    EXPECT_EQ(writeFrame(writer.get(), 2 * kFrameDuration), MF_E_INVALIDREQUEST);
    EXPECT_GT(std::filesystem::file_size(folder / "order.mp4"), 0u);
}

TEST_F(SinkWriterTest, CreationNeedsStartupAnMpeg4ContainerAndAWritablePath) {
    ComPtr<IMFSinkWriter> writer;
    EXPECT_EQ(MFCreateSinkWriterFromURL(pathOf("missing/x.mp4").c_str(), nullptr, nullptr, writer.put()),
              HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(writer);

    ComPtr<IMFAttributes> attributes;
    ASSERT_EQ(MFCreateAttributes(attributes.put(), 1), S_OK);
    attributes->SetGUID(MF_TRANSCODE_CONTAINERTYPE, MFVideoFormat_H264);
    EXPECT_EQ(MFCreateSinkWriterFromURL(pathOf("other.mp4").c_str(), nullptr, attributes.get(), writer.put()),
              MF_E_INVALIDMEDIATYPE);
    // A value stored as another kind is not found as this one.
    uint32_t number = 0;
    EXPECT_EQ(attributes->GetUINT32(MF_TRANSCODE_CONTAINERTYPE, &number), MF_E_ATTRIBUTENOTFOUND);

    EXPECT_EQ(compat::mf::getStartupCount(), 1);
    MFShutdown();
    EXPECT_EQ(MFCreateSinkWriterFromURL(pathOf("late.mp4").c_str(), nullptr, nullptr, writer.put()),
              MF_E_PLATFORM_NOT_INITIALIZED);
    ASSERT_EQ(MFStartup(MF_VERSION, MFSTARTUP_FULL), S_OK);
}

TEST(MediaBufferTest, LengthsAndLocksFollowThePlatform) {
    ComPtr<IMFMediaBuffer> buffer;
    ASSERT_EQ(MFCreateMemoryBuffer(8, buffer.put()), S_OK);
    EXPECT_EQ(buffer->Unlock(), MF_E_INVALIDREQUEST);
    uint8_t* bytes = nullptr;
    uint32_t maxLength = 0;
    uint32_t current = 1;
    ASSERT_EQ(buffer->Lock(&bytes, &maxLength, &current), S_OK);
    EXPECT_EQ(maxLength, 8u);
    EXPECT_EQ(current, 0u);
    EXPECT_EQ(buffer->Unlock(), S_OK);
    EXPECT_EQ(buffer->SetCurrentLength(9), E_INVALIDARG);
    EXPECT_EQ(buffer->SetCurrentLength(8), S_OK);

    // Planes copied line by line between different strides.
    const uint8_t source[] = {1, 2, 3, 9, 4, 5, 6, 9};
    uint8_t destination[6] = {};
    EXPECT_EQ(MFCopyImage(destination, 3, source, 4, 3, 2), S_OK);
    EXPECT_EQ(std::vector<uint8_t>(destination, destination + 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));

    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_OK);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED), S_FALSE);
    CoUninitialize();
    CoUninitialize();
}

}  // namespace
