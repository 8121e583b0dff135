#include "compat/mf/MediaFoundation.h"

#include <atomic>
#include <cstring>
#include <new>

#include "compat/mf/MediaObjects.h"

namespace compat::mf {

HRESULT MemoryBuffer::Lock(uint8_t** buffer, uint32_t* maxLength, uint32_t* current) {
    if (buffer == nullptr) {
        return E_POINTER;
    }
    ++locks;
    *buffer = bytes.data();
    if (maxLength != nullptr) {
        *maxLength = static_cast<uint32_t>(bytes.size());
    }
    if (current != nullptr) {
        *current = currentLength;
    }
    return S_OK;
}

HRESULT MemoryBuffer::Unlock() {
    if (locks == 0) {
        return MF_E_INVALIDREQUEST;
    }
    --locks;
    return S_OK;
}

HRESULT MemoryBuffer::SetCurrentLength(uint32_t length) {
    if (length > bytes.size()) {
        return E_INVALIDARG;
    }
    currentLength = length;
    return S_OK;
}

Sample::~Sample() {
    for (MemoryBuffer* buffer : buffers) {
        buffer->Release();
    }
}

HRESULT Sample::AddBuffer(IMFMediaBuffer* buffer) {
    auto* own = dynamic_cast<MemoryBuffer*>(buffer);
    if (own == nullptr) {
        return E_INVALIDARG;
    }
    own->AddRef();
    buffers.push_back(own);
    return S_OK;
}

HRESULT Sample::SetSampleTime(int64_t newTime) {
    time = newTime;
    timeSet = true;
    return S_OK;
}

HRESULT Sample::SetSampleDuration(int64_t newDuration) {
    duration = newDuration;
    return S_OK;
}

std::vector<const MemoryBuffer*> Sample::getBuffers() const {
    return std::vector<const MemoryBuffer*>(buffers.begin(), buffers.end());
}

namespace {

std::atomic<int> startupCount{0};
thread_local int comDepth = 0;

class AttributeStoreObject : public AttributeStore<IMFAttributes> {};
class MediaTypeObject : public AttributeStore<IMFMediaType> {};

}  // namespace

int getStartupCount() {
    return startupCount;
}

}  // namespace compat::mf

HRESULT CoInitializeEx(void* reserved, uint32_t flags) {
    if (reserved != nullptr) {
        return E_INVALIDARG;
    }
    return compat::mf::comDepth++ == 0 ? S_OK : S_FALSE;
}

void CoUninitialize() {
    if (compat::mf::comDepth > 0) {
        --compat::mf::comDepth;
    }
}

HRESULT MFStartup(uint32_t version, uint32_t flags) {
    if (version != MF_VERSION) {
        return E_INVALIDARG;
    }
    ++compat::mf::startupCount;
    return S_OK;
}

HRESULT MFShutdown() {
    int count = compat::mf::startupCount;
    while (count > 0 && !compat::mf::startupCount.compare_exchange_weak(count, count - 1)) {
    }
    return S_OK;
}

HRESULT MFCreateAttributes(IMFAttributes** attributes, uint32_t initialSize) {
    if (attributes == nullptr) {
        return E_POINTER;
    }
    *attributes = new (std::nothrow) compat::mf::AttributeStoreObject();
    return *attributes != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT MFCreateMediaType(IMFMediaType** type) {
    if (type == nullptr) {
        return E_POINTER;
    }
    *type = new (std::nothrow) compat::mf::MediaTypeObject();
    return *type != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT MFCreateMemoryBuffer(uint32_t maxLength, IMFMediaBuffer** buffer) {
    if (buffer == nullptr) {
        return E_POINTER;
    }
    try {
        *buffer = new compat::mf::MemoryBuffer(maxLength);
    } catch (const std::bad_alloc&) {
        *buffer = nullptr;
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT MFCreateSample(IMFSample** sample) {
    if (sample == nullptr) {
        return E_POINTER;
    }
    *sample = new (std::nothrow) compat::mf::Sample();
    return *sample != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT MFCopyImage(uint8_t* destination, int32_t destinationStride, const uint8_t* source, int32_t sourceStride,
                    uint32_t widthInBytes, uint32_t lines) {
    for (uint32_t line = 0; line < lines; ++line) {
        std::memcpy(destination + static_cast<int64_t>(line) * destinationStride,
                    source + static_cast<int64_t>(line) * sourceStride, widthInBytes);
    }
    return S_OK;
}
