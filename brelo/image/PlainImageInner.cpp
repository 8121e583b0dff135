#include "brelo/image/PlainImageInner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "brelo/engine/Exception.h"

namespace brelo {

namespace {

constexpr const char32_t* kFormatMismatch = U"The pixel data format does not match the expected format.";
constexpr const char32_t* kFormatNot4Plane8bit = U"The pixel data format must be 4Plane8bit.";

}  // namespace

uint8_t* PlainImageInnerBase::newPixelBlock(int32_t width, int32_t height) {
    const int64_t byteCount = static_cast<int64_t>(width) * height * kBytesPerPixel;
    if (width < 0 || height < 0 || byteCount > std::numeric_limits<int32_t>::max()) {
        throw std::bad_alloc();
    }
    return new uint8_t[static_cast<size_t>(byteCount)]();
}

uint8_t* PlainImageInnerBase::getPixelsWithFormat(PixelDataFormat expected) const {
    if (format != expected) {
        throw Exception(kErrorInvalidParameter, kFormatMismatch);
    }
    return pixels;
}

void PlainImageInnerBase::allocatePixels(int32_t width, int32_t height) {
    pixels = newPixelBlock(width, height);
    this->width = width;
    this->height = height;
}

void PlainImageInnerBase::reverseRows() {
    if (format != PixelDataFormat::RGBA8bit && format != PixelDataFormat::CMYK8bit) {
        throw Exception(kErrorInvalidParameter, kFormatNot4Plane8bit);
    }
    if (pixels == nullptr) {
        return;
    }
    const size_t rowLength = static_cast<size_t>(width) * kBytesPerPixel;
    std::vector<uint8_t> row(rowLength);
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* upper = pixels + static_cast<size_t>(top) * rowLength;
        uint8_t* lower = pixels + static_cast<size_t>(bottom) * rowLength;
        std::memcpy(row.data(), upper, rowLength);
        std::memcpy(upper, lower, rowLength);
        std::memcpy(lower, row.data(), rowLength);
    }
}

bool PlainImageInnerBase::shrinkFrom(const PlainImageInnerBase& source, int32_t width, int32_t height) {
    const int32_t sourceWidth = source.width;
    const int32_t sourceHeight = source.height;
    if (width > sourceWidth || height > sourceHeight || width <= 0 || height <= 0 || source.pixels == nullptr) {
        return false;
    }
    const uint8_t* from = source.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    allocatePixels(width, height);
    uint8_t* to = getPixelsWithFormat(PixelDataFormat::RGBA8bit);

    const float rowStep = static_cast<float>(sourceHeight) / static_cast<float>(height);
    const float columnStep = static_cast<float>(sourceWidth) / static_cast<float>(width);
    // Running positions clamped to the last row and column: those take part only through
    // the single-pixel copy of an empty range.
    float rowPosition = 0.0f;
    int32_t rowStart = 0;
    for (int32_t y = 0; y < height; ++y) {
        rowPosition = std::min(rowPosition + rowStep, static_cast<float>(sourceHeight - 1));
        const auto rowEnd = static_cast<int32_t>(std::floor(rowPosition));
        float columnPosition = 0.0f;
        int32_t columnStart = 0;
        for (int32_t x = 0; x < width; ++x) {
            columnPosition = std::min(columnPosition + columnStep, static_cast<float>(sourceWidth - 1));
            const auto columnEnd = static_cast<int32_t>(std::floor(columnPosition));
            uint8_t* target = to + (static_cast<size_t>(y) * width + x) * kBytesPerPixel;
            if (rowEnd > rowStart && columnEnd > columnStart) {
                uint64_t sums[kBytesPerPixel] = {};
                for (int32_t sy = rowStart; sy < rowEnd; ++sy) {
                    const uint8_t* pixel =
                        from + (static_cast<size_t>(sy) * sourceWidth + columnStart) * kBytesPerPixel;
                    for (int32_t sx = columnStart; sx < columnEnd; ++sx, pixel += kBytesPerPixel) {
                        for (int c = 0; c < kBytesPerPixel; ++c) {
                            sums[c] += pixel[c];
                        }
                    }
                }
                const uint64_t count = static_cast<uint64_t>(rowEnd - rowStart) * (columnEnd - columnStart);
                for (int c = 0; c < kBytesPerPixel; ++c) {
                    target[c] = static_cast<uint8_t>(sums[c] / count);
                }
            } else {
                std::memcpy(target,
                            from + (static_cast<size_t>(rowStart) * sourceWidth + columnStart) * kBytesPerPixel,
                            kBytesPerPixel);
            }
            columnStart = columnEnd;
        }
        rowStart = rowEnd;
    }
    return true;
}

bool PlainImageInnerBase::enlargeNearestFrom(const PlainImageInnerBase& source, int32_t width, int32_t height) {
    const int32_t sourceWidth = source.width;
    const int32_t sourceHeight = source.height;
    if (width < sourceWidth || height < sourceHeight || source.pixels == nullptr || sourceWidth <= 0 ||
        sourceHeight <= 0) {
        return false;
    }
    const uint8_t* from = source.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    allocatePixels(width, height);
    uint8_t* to = getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    std::vector<int32_t> sourceColumns(static_cast<size_t>(width));
    for (int32_t x = 0; x < width; ++x) {
        sourceColumns[static_cast<size_t>(x)] = static_cast<int32_t>(static_cast<int64_t>(x) * sourceWidth / width);
    }
    for (int32_t y = 0; y < height; ++y) {
        const auto sourceRow = static_cast<int32_t>(static_cast<int64_t>(y) * sourceHeight / height);
        const uint8_t* rowPixels = from + static_cast<size_t>(sourceRow) * sourceWidth * kBytesPerPixel;
        uint8_t* target = to + static_cast<size_t>(y) * width * kBytesPerPixel;
        for (int32_t x = 0; x < width; ++x, target += kBytesPerPixel) {
            std::memcpy(target, rowPixels + static_cast<size_t>(sourceColumns[static_cast<size_t>(x)]) * kBytesPerPixel,
                        kBytesPerPixel);
        }
    }
    return true;
}

}  // namespace brelo
