#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "brelo/engine/String.h"
#include "brelo/stream/OutputStream.h"

namespace brelo {

class File;

// Writes one file through buffered standard I/O, truncating it or appending to it.
class FileOutputStream : public OutputStream {
public:
    explicit FileOutputStream(const File& file);
    FileOutputStream(const File& file, bool append);
    explicit FileOutputStream(const String& path);
    FileOutputStream(const FileOutputStream&) = delete;
    FileOutputStream& operator=(const FileOutputStream&) = delete;
    ~FileOutputStream() override;

    void flush() override;
    using OutputStream::write;
    void write(const uint8_t* data, int32_t offset, int32_t length) override;
    void close() override;

    const String& getPath() const { return path; }

private:
    void open(bool append);

    String path;
    std::atomic<FILE*> file{nullptr};
};

}  // namespace brelo
