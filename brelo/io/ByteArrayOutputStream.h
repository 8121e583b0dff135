#pragma once

#include <memory>

#include "brelo/io/Buffer.h"
#include "brelo/io/OutputStream.h"

namespace brelo {

// Collects written bytes in a growing array (created on the first non-empty write).
class ByteArrayOutputStream : public OutputStream {
public:
    static constexpr int32_t kInitialCapacity = 32;

    ByteArrayOutputStream() = default;

    using OutputStream::write;
    void write(const uint8_t* data, int32_t offset, int32_t length) override;

    void allocateBuffer();
    void ensureCapacity(int32_t n);
    // Hands the bytes over; the next write starts a fresh buffer.
    Buffer releaseBuffer();

    uint8_t* getBuffer() const { return buffer.get(); }
    int32_t getLength() const { return length; }
    int32_t getCapacity() const { return capacity; }

private:
    std::unique_ptr<uint8_t[]> buffer;
    int32_t capacity = kInitialCapacity;
    int32_t length = 0;
};

}  // namespace brelo
