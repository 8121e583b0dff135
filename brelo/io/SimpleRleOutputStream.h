#pragma once

#include <memory>

#include "brelo/engine/String.h"
#include "brelo/stream/OutputStream.h"

namespace brelo {

class RleOutputStream;

// Writes a pixel run-length file: two big-endian 32-bit header values, then the pixel
// encoding of everything written. The file is created only at the first pixel that is not
// transparent; an image without one leaves no file at all.
class SimpleRleOutputStream : public OutputStream {
public:
    static constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;
    static constexpr uint64_t kInvalidState = 0x0001000200000000ULL;
    static constexpr int32_t kPixelSize = 4;

    SimpleRleOutputStream(String path, int32_t header1, int32_t header2, int32_t key, int32_t mask);
    ~SimpleRleOutputStream() override;

    using OutputStream::write;
    // Whole pixels only: a length that is not a multiple of 4 throws "Invalid len.".
    void write(const uint8_t* data, int32_t offset, int32_t length) override;
    void flush() override {}
    // Ends the encoding and closes the file, if one was created.
    void close() override;

    // No pixel written so far was other than transparent, so no file exists.
    bool getIsAllTransparent() const { return allTransparent; }

private:
    bool isTransparent(const uint8_t* pixel) const;

    String path;
    int32_t header1 = 0;
    int32_t header2 = 0;
    int32_t key = 0;
    int32_t mask = 0;
    std::unique_ptr<RleOutputStream> encoder;
    int32_t leadingCount = 0;
    bool allTransparent = true;
    bool closed = false;
};

}  // namespace brelo
