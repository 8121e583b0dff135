#include "veskpaint/image/MosaicBlocks.h"

#include <vector>

#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/image/PlainImageInner.h"

namespace veskpaint {

namespace {

constexpr uint8_t kSelectedAlpha = 128;

using brelo::PixelDataFormat;
using brelo::PlainImageInnerBase;

struct BlockSpan {
    int32_t start = 0;
    int32_t length = 0;
};

// The block starts and lengths along one axis of extent n.
std::vector<BlockSpan> blockSpans(int32_t n, int32_t blockSize) {
    std::vector<BlockSpan> spans;
    const int32_t offset = (n % blockSize) / 2;
    for (int32_t start = 0; start < n;) {
        int32_t length = blockSize;
        if (start + blockSize > n) {
            length = n - start;
        } else if (start == 0 && offset >= 1) {
            length = offset;
        }
        spans.push_back({start, length});
        start += length;
    }
    return spans;
}

void mosaicBlock(PlainImageInnerBase& image, const BlockSpan& column, const BlockSpan& row, bool keepAlpha,
                 bool skipTransparentBlocks) {
    int64_t sums[4] = {0, 0, 0, 0};
    int64_t count = 0;
    for (int32_t y = row.start; y < row.start + row.length; ++y) {
        const uint8_t* line = image.getPixelsWithFormat(PixelDataFormat::RGBA8bit) +
                              (static_cast<size_t>(y) * image.width + column.start) * 4;
        for (int32_t x = 0; x < column.length; ++x) {
            const uint8_t* p = line + x * 4;
            sums[0] += p[0] * p[3] / 255;
            sums[1] += p[1] * p[3] / 255;
            sums[2] += p[2] * p[3] / 255;
            sums[3] += p[3];
        }
        count += column.length;
    }
    uint8_t average[4] = {0, 0, 0, 0};
    if (sums[3] > 0) {
        for (int c = 0; c < 3; ++c) {
            average[c] = static_cast<uint8_t>(
                static_cast<int32_t>(static_cast<float>(sums[c]) * 255.0f / static_cast<float>(sums[3])));
        }
        average[3] = static_cast<uint8_t>(sums[3] / count);
    }
    if (average[3] == 0 && skipTransparentBlocks) {
        return;
    }
    for (int32_t y = row.start; y < row.start + row.length; ++y) {
        uint8_t* line = image.getPixelsWithFormat(PixelDataFormat::RGBA8bit) +
                        (static_cast<size_t>(y) * image.width + column.start) * 4;
        for (int32_t x = 0; x < column.length; ++x) {
            uint8_t* p = line + x * 4;
            p[0] = average[0];
            p[1] = average[1];
            p[2] = average[2];
            if (!keepAlpha) {
                p[3] = average[3];
            }
        }
    }
}

}  // namespace

void applyMosaic(PlainImageInnerBase& image, int32_t blockSize, bool keepAlpha, bool skipTransparentBlocks) {
    if (blockSize <= 1 || image.height < 1 || image.width < 1) {
        return;
    }
    const std::vector<BlockSpan> columns = blockSpans(image.width, blockSize);
    for (const BlockSpan& row : blockSpans(image.height, blockSize)) {
        for (const BlockSpan& column : columns) {
            mosaicBlock(image, column, row, keepAlpha, skipTransparentBlocks);
        }
    }
}

void applyMosaicInMask(PlainImageInnerBase& image, const PlainImageInnerBase& mask, int32_t blockSize,
                       bool keepAlpha, brelo::Rectangle* changedArea, bool skipTransparentBlocks) {
    if (blockSize <= 1) {
        if (changedArea != nullptr) {
            changedArea->width = static_cast<float>(image.width);
            changedArea->height = static_cast<float>(image.height);
            changedArea->state = brelo::Rectangle::kStateNormal;
        }
        return;
    }
    brelo::Rectangle changed;
    if (image.height >= 1 && image.width >= 1) {
        const std::vector<BlockSpan> columns = blockSpans(image.width, blockSize);
        for (const BlockSpan& row : blockSpans(image.height, blockSize)) {
            for (const BlockSpan& column : columns) {
                const int32_t centerX = column.start + column.length / 2;
                const int32_t centerY = row.start + row.length / 2;
                const uint8_t* maskPixels = mask.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
                if (maskPixels[(static_cast<size_t>(centerY) * image.width + centerX) * 4 + 3] < kSelectedAlpha) {
                    continue;
                }
                changed.unionWithPoint(brelo::Vector(static_cast<float>(column.start), static_cast<float>(row.start)));
                changed.unionWithPoint(brelo::Vector(static_cast<float>(column.start + column.length - 1),
                                                     static_cast<float>(row.start + row.length - 1)));
                mosaicBlock(image, column, row, keepAlpha, skipTransparentBlocks);
            }
        }
    }
    if (changedArea != nullptr) {
        *changedArea = changed;
    }
}

}  // namespace veskpaint
