#pragma once

#include <cstdint>
#include <memory>

#include "brelo/image/ImageFormat.h"
#include "brelo/stream/FilterInputStream.h"

namespace brelo {

// Delivers the per-pixel difference between a region of a base image (the wrapped stream,
// the whole picture) and the same region in a new state (the region stream): the exclusive
// or of both pixel words after fully transparent pixels are normalised by the mode.
class DifferenceImageInputStream : public FilterInputStream {
public:
    static constexpr int32_t kMaxBufferPixels = 1024;

    // The streams are borrowed; closeStreams says whether close() closes them.
    DifferenceImageInputStream(InputStream* baseStream, int32_t width, int32_t height, InputStream* regionStream,
                               int32_t x, int32_t y, int32_t regionWidth, int32_t regionHeight,
                               TransparentColorType mode, bool closeStreams);
    // The streams are owned.
    DifferenceImageInputStream(std::unique_ptr<InputStream> baseStream, int32_t width, int32_t height,
                               std::unique_ptr<InputStream> regionStream, int32_t x, int32_t y, int32_t regionWidth,
                               int32_t regionHeight, TransparentColorType mode);
    ~DifferenceImageInputStream() override;

    using FilterInputStream::read;
    // length must be a multiple of 4; -1 once the region is delivered.
    int32_t read(uint8_t* buffer, int32_t offset, int32_t length) override;
    int32_t read() override { return -1; }
    void close() override;

private:
    void skipBase(int64_t pixels);

    int32_t width = 0;
    int32_t height = 0;
    InputStream* regionStream = nullptr;
    int32_t x = 0;
    int32_t y = 0;
    int32_t regionWidth = 0;
    int32_t regionHeight = 0;
    TransparentColorType mode = TransparentColorType::TransparentWhite;
    int32_t column = 0;
    int32_t rowsDone = 0;
    int32_t bufferPixels = 0;
    std::unique_ptr<uint32_t[]> buffer;
    bool ownsRegion = false;
    bool closeRegion = false;
};

}  // namespace brelo
