#pragma once

#include <atomic>
#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/stream/OutputStream.h"

namespace brelo {

class File;

// Writes one file straight through its descriptor, with no buffer in between (for logs
// written while the process is failing). The file is truncated, held exclusively, and
// written in text mode: each line feed is stored as carriage return and line feed.
class LowFileOutputStream : public OutputStream {
public:
    explicit LowFileOutputStream(const File& file);
    LowFileOutputStream(const LowFileOutputStream&) = delete;
    LowFileOutputStream& operator=(const LowFileOutputStream&) = delete;
    ~LowFileOutputStream() override;

    // Nothing is buffered here.
    void flush() override {}
    using OutputStream::write;
    void write(const uint8_t* data, int32_t offset, int32_t length) override;
    void close() override;

    const String& getPath() const { return path; }

private:
    void open(bool append);

    String path;
    std::atomic<int32_t> descriptor{-1};
};

}  // namespace brelo
