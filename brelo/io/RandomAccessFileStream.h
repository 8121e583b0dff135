#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "brelo/engine/String.h"
#include "brelo/stream/InputStream.h"
#include "brelo/stream/OutputStream.h"

namespace brelo {

// Reads and writes one file at any position. Opening leaves the stream at the end of
// the file, so that writes append; `length` is the file length as this stream tracks
// it: a write that does not overwrite is taken to extend the file at its end.
class RandomAccessFileStream : public InputStream, public OutputStream {
public:
    explicit RandomAccessFileStream(const String& path);
    RandomAccessFileStream(const RandomAccessFileStream&) = delete;
    RandomAccessFileStream& operator=(const RandomAccessFileStream&) = delete;
    ~RandomAccessFileStream() override;

    int32_t available() override { return 0; }
    using InputStream::read;
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override;
    int64_t skip(int64_t n) override;
    // The position through the input-stream interface (32 bits); getPosition gives all 64.
    int32_t position() override;

    virtual void write(const uint8_t* data, int32_t offset, int32_t length, bool overwrite);
    virtual void seek(int64_t position);
    virtual void setLength(int64_t newLength);

    using OutputStream::write;
    void write(const uint8_t* data, int32_t offset, int32_t length) override;
    void flush() override;
    void close() override;

    int64_t getPosition();
    int64_t getLength() const { return length; }
    const String& getPath() const { return path; }

    // Writes through the output-stream interface overwrite bytes in place.
    bool overwriteMode = false;

private:
    void open();
    FILE* requireOpen(const char32_t* messagePrefix) const;

    std::atomic<FILE*> file{nullptr};
    String path;
    int64_t length = 0;
    bool lastWasRead = false;
};

}  // namespace brelo
