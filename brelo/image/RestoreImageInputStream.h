#pragma once

#include <cstdint>
#include <memory>

#include "brelo/image/ImageFormat.h"
#include "brelo/stream/FilterInputStream.h"

namespace brelo {

// Applies difference words read from the wrapped stream to the pixels already in the
// caller's buffer, turning one state of an image into the other.
class RestoreImageInputStream : public FilterInputStream {
public:
    static constexpr int32_t kBufferPixels = 1024;

    RestoreImageInputStream(InputStream* differenceStream, TransparentColorType mode, bool closeStream);

    using FilterInputStream::read;
    // The caller's bytes hold the pixels to change; length must be a multiple of 4.
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override;
    int32_t read() override { return -1; }

private:
    TransparentColorType mode = TransparentColorType::TransparentWhite;
    std::unique_ptr<uint32_t[]> buffer;
};

}  // namespace brelo
