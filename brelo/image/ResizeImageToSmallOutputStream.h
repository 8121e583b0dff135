#pragma once

#include <cstdint>
#include <memory>

#include "brelo/stream/FilterOutputStream.h"

namespace brelo {

// Receives the rows of an RGBA8bit image and passes on the rows of a smaller one, averaged
// by area, holding only the source rows that one output row needs.
class ResizeImageToSmallOutputStream : public FilterOutputStream {
public:
    ResizeImageToSmallOutputStream(std::unique_ptr<OutputStream> target, int32_t sourceWidth, int32_t sourceHeight,
                                   int32_t targetWidth, int32_t targetHeight);

    using FilterOutputStream::write;
    void write(int32_t b) override;
    void write(const uint8_t* data, int32_t offset, int32_t length) override;

private:
    void writeCompleteRows();

    int32_t sourceWidth = 0;
    int32_t sourceHeight = 0;
    int32_t targetWidth = 0;
    int32_t targetHeight = 0;
    int32_t rowBytesFilled = 0;
    int32_t rowsReceived = 0;
    int32_t rowsWritten = 0;
    int32_t ringRows = 0;
    std::unique_ptr<uint8_t[]> ring;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
};

}  // namespace brelo
