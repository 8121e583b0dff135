#include "veskpaint/vectorfile/LayerUndoPixels.h"

#include <cstring>

namespace veskpaint {

namespace {

uint32_t undoPixelWordAt(const uint8_t* p) {
    uint32_t value = 0;
    std::memcpy(&value, p, 4);
    return value;
}

// Little-endian RGBA words: alpha is the top byte.
uint32_t normalizedUndoPixel(uint32_t word) {
    return (word >> 24) == 0 ? LayerUndoPixels::kTransparentWhite : word;
}

}  // namespace

void LayerUndoPixels::makeDifference(brelo::PlainImageInner<true>& now, const brelo::PlainImageInner<true>& before) {
    uint8_t* to = now.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    const uint8_t* from = before.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    const size_t count = static_cast<size_t>(now.width) * static_cast<size_t>(now.height);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t word = normalizedUndoPixel(undoPixelWordAt(to + i * 4)) ^ normalizedUndoPixel(undoPixelWordAt(from + i * 4));
        std::memcpy(to + i * 4, &word, 4);
    }
}

}  // namespace veskpaint
