#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "brelo/engine/String.h"
#include "brelo/stream/InputStream.h"

namespace brelo {

class File;

// Reads one file from its start. Open from construction until close.
class FileInputStream : public InputStream {
public:
    explicit FileInputStream(const File& file);
    explicit FileInputStream(const String& path);
    FileInputStream(const FileInputStream&) = delete;
    FileInputStream& operator=(const FileInputStream&) = delete;
    ~FileInputStream() override;

    int32_t available() override;
    using InputStream::read;
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override;
    int64_t skip(int64_t n) override;
    int32_t position() override;
    void close() override;

    const String& getPath() const { return path; }

private:
    void open();

    String path;
    std::atomic<FILE*> file{nullptr};
    int64_t fileSize = 0;
    int64_t readCount = 0;
};

}  // namespace brelo
