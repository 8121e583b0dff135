#include "brelo/image/ResizeImageToSmallOutputStream.h"

#include <algorithm>
#include <cstring>

namespace brelo {

ResizeImageToSmallOutputStream::ResizeImageToSmallOutputStream(std::unique_ptr<OutputStream> target,
                                                               int32_t sourceWidth, int32_t sourceHeight,
                                                               int32_t targetWidth, int32_t targetHeight)
    : FilterOutputStream(std::move(target)),
      sourceWidth(sourceWidth),
      sourceHeight(sourceHeight),
      targetWidth(targetWidth),
      targetHeight(targetHeight),
      ringRows(this->sourceHeight / this->targetHeight + 1),
      ring(std::make_unique<uint8_t[]>(static_cast<size_t>(ringRows) * sourceWidth * 4)),
      scaleX(static_cast<float>(sourceWidth) / static_cast<float>(targetWidth)),
      scaleY(static_cast<float>(sourceHeight) / static_cast<float>(targetHeight)) {}

void ResizeImageToSmallOutputStream::write(int32_t b) {
    const auto byte = static_cast<uint8_t>(b);
    write(&byte, 0, 1);
}

void ResizeImageToSmallOutputStream::write(const uint8_t* data, int32_t offset, int32_t length) {
    const int32_t rowBytes = sourceWidth * 4;
    const uint8_t* input = data + offset;
    while (length > 0 && rowBytesFilled + length >= rowBytes) {
        const int32_t taken = rowBytes - rowBytesFilled;
        uint8_t* row = ring.get() + static_cast<size_t>(rowsReceived % ringRows) * rowBytes;
        std::memcpy(row + rowBytesFilled, input, static_cast<size_t>(taken));
        rowsReceived += 1;
        rowBytesFilled = 0;
        writeCompleteRows();
        input += taken;
        length -= taken;
    }
    if (length > 0) {
        uint8_t* row = ring.get() + static_cast<size_t>(rowsReceived % ringRows) * rowBytes;
        std::memcpy(row + rowBytesFilled, input, static_cast<size_t>(length));
        rowBytesFilled += length;
    }
}

void ResizeImageToSmallOutputStream::writeCompleteRows() {
    const size_t rowBytes = static_cast<size_t>(sourceWidth) * 4;
    while (rowsWritten < targetHeight) {
        const auto end = static_cast<int32_t>(static_cast<float>(rowsWritten + 1) * scaleY);
        if (end > rowsReceived) {
            return;
        }
        const auto first = static_cast<int32_t>(static_cast<float>(rowsWritten) * scaleY);
        const int32_t rowCount = end - first;
        auto output = std::make_unique<uint8_t[]>(static_cast<size_t>(targetWidth) * 4);
        float position = 0.0f;
        int32_t start = 0;
        for (int32_t x = 0; x < targetWidth; ++x) {
            position = std::min(position + scaleX, static_cast<float>(sourceWidth - 1));
            const auto columnEnd = static_cast<int32_t>(position);
            const int32_t columnCount = columnEnd - start;
            uint8_t* target = output.get() + static_cast<size_t>(x) * 4;
            if (columnCount <= 0 || rowCount <= 0) {
                const uint8_t* row = ring.get() + static_cast<size_t>(first % ringRows) * rowBytes;
                std::memcpy(target, row + static_cast<size_t>(start) * 4, 4);
            } else {
                uint64_t sums[4] = {};
                for (int32_t r = first; r < end; ++r) {
                    const uint8_t* row = ring.get() + static_cast<size_t>(r % ringRows) * rowBytes;
                    for (int32_t c = start; c < columnEnd; ++c) {
                        for (int k = 0; k < 4; ++k) {
                            sums[k] += row[c * 4 + k];
                        }
                    }
                }
                const auto count = static_cast<uint64_t>(columnCount) * static_cast<uint64_t>(rowCount);
                for (int k = 0; k < 4; ++k) {
                    target[k] = static_cast<uint8_t>(sums[k] / count);
                }
            }
            start = std::max(start, columnEnd);
        }
        target().write(output.get(), 0, targetWidth * 4);
        rowsWritten += 1;
    }
}

}  // namespace brelo
