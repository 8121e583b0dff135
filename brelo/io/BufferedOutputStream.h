#pragma once

#include <memory>

#include "brelo/stream/FilterOutputStream.h"

namespace brelo {

// Collects small writes in a fixed buffer. Closing does not write the bytes still held:
// users call flush() first.
class BufferedOutputStream : public FilterOutputStream {
public:
    BufferedOutputStream(OutputStream* target, int32_t bufferSize, bool closeOut);
    BufferedOutputStream(Weak<OutputStream> target, int32_t bufferSize, bool closeOut);

    void flush() override;
    using FilterOutputStream::write;
    // The one-byte path takes the same way as the block write.
    void write(int32_t b) override {
        if (bufferCount < bufferSize) {
            buffer[bufferCount++] = static_cast<uint8_t>(b);
            return;
        }
        const auto byte = static_cast<uint8_t>(b);
        write(&byte, 0, 1);
    }
    void write(const uint8_t* data, int32_t offset, int32_t length) override;

    int32_t getBufferSize() const { return bufferSize; }
    int32_t getBufferCount() const { return bufferCount; }

private:
    std::unique_ptr<uint8_t[]> buffer;
    int32_t bufferSize = 0;
    int32_t bufferCount = 0;
};

}  // namespace brelo
