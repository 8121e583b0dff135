#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "compat/win32/Error.h"
#include "compat/win32/Types.h"

// A reference-counted stream over a copy of some bytes, as SHCreateMemStream makes.

class IStream {
public:
    explicit IStream(std::vector<uint8_t> bytes) : bytes(std::move(bytes)) {}
    IStream(const IStream&) = delete;
    IStream& operator=(const IStream&) = delete;

    uint32_t AddRef() { return ++references; }
    // Deletes the stream when the last reference goes.
    uint32_t Release();
    // S_FALSE when fewer bytes than asked were left.
    HRESULT Read(void* buffer, uint32_t size, uint32_t* read);
    const std::vector<uint8_t>& getBytes() const { return bytes; }

private:
    ~IStream() = default;

    std::vector<uint8_t> bytes;
    size_t position = 0;
    std::atomic<uint32_t> references{1};
};

// Null (last error set) when the stream cannot be made.
IStream* SHCreateMemStream(const BYTE* data, UINT size);
