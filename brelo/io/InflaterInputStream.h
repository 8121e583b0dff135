#pragma once

#include <memory>

#include "brelo/stream/FilterInputStream.h"

struct z_stream_s;

namespace brelo {

// Decompresses a raw deflate stream (no header, no checksum) from the wrapped stream. It
// reads ahead: past the end of the compressed data up to a buffer of further bytes of the
// wrapped stream may have been consumed.
class InflaterInputStream : public FilterInputStream {
public:
    static constexpr uint64_t kZlibError = 0x0001000200000000ULL;
    static constexpr int32_t kBufferSize = 4096;
    static constexpr int32_t kWindowBits = -15;

    static constexpr int32_t kNotStarted = 0;
    static constexpr int32_t kInflating = 1;
    static constexpr int32_t kEnded = 2;

    InflaterInputStream(InputStream* in, bool closeIn);
    ~InflaterInputStream() override;

    using FilterInputStream::read;
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override;
    // Inflates (and drops) up to a buffer of bytes; the end of the data counts as n.
    int64_t skip(int64_t n) override;
    int32_t position() override { return -1; }
    void close() override;

    int32_t getStatus() const { return status; }
    int32_t getState() const { return state; }

private:
    void start();
    // Refills the input buffer from the wrapped stream; false at its end.
    bool refill();

    std::unique_ptr<uint8_t[]> inputBuffer;
    std::unique_ptr<z_stream_s> stream;
    int32_t status = 0;
    int32_t state = kNotStarted;
};

}  // namespace brelo
