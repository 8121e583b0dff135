#pragma once

#include <memory>

#include "brelo/stream/FilterOutputStream.h"

struct z_stream_s;

namespace brelo {

// Compresses everything written into one raw deflate stream (no header, no checksum) on
// its target. A write that makes the deflater emit data ends with a sync flush, so what
// the target holds after each such write can already be inflated.
class DeflaterOutputStream : public FilterOutputStream {
public:
    static constexpr uint64_t kZlibError = 0x0001000200000000ULL;
    static constexpr int32_t kBufferSize = 4096;
    static constexpr int32_t kLevel = -1;
    static constexpr int32_t kMethod = 8;
    static constexpr int32_t kWindowBits = -15;
    static constexpr int32_t kMemoryLevel = 8;
    static constexpr int32_t kStrategy = 0;

    static constexpr int32_t kNotStarted = 0;
    static constexpr int32_t kCompressing = 1;
    static constexpr int32_t kFinished = 2;

    DeflaterOutputStream(OutputStream* target, bool closeOut);
    ~DeflaterOutputStream() override;

    using FilterOutputStream::write;
    void write(int32_t b) override;
    void write(const uint8_t* data, int32_t offset, int32_t length) override;
    // Only the target's flush: the deflater itself is not flushed.
    void flush() override;
    void close() override;

    int32_t getStatus() const { return status; }
    int32_t getState() const { return state; }

private:
    void start();
    // Runs deflate with the given flush mode into the output buffer, checks the result and
    // returns the number of bytes produced.
    int32_t deflateStep(int flushMode);
    void finish();
    void endDeflater();

    std::unique_ptr<uint8_t[]> outputBuffer;
    std::unique_ptr<z_stream_s> stream;
    int32_t status = 0;
    int32_t state = kNotStarted;
};

}  // namespace brelo
