#include "veskpaint/vectorfile/LayerUndoPixels.h"

#include <cstring>
#include <utility>
#include <vector>

#include "brelo/gl/Framebuffer.h"
#include "veskpaint/layer/Layer.h"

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

brelo::Rectangle wholeLayerArea(Layer* layer) {
    return brelo::Rectangle(0.0f, 0.0f, layer->getWidth(), layer->getHeight());
}

}  // namespace

std::unique_ptr<brelo::PlainImageInner<true>> LayerUndoPixels::readArea(Layer* layer, const brelo::Rectangle& area) {
    const int32_t width = static_cast<int32_t>(area.width);
    const int32_t height = static_cast<int32_t>(area.height);
    auto image = std::make_unique<brelo::PlainImageInner<true>>(width, height, brelo::PixelDataFormat::RGBA8bit);
    if (width <= 0 || height <= 0) {
        return image;
    }
    if (layer->isCompressed()) {
        layer->decompressFramebuffer(false);
    }
    brelo::Framebuffer* framebuffer = layer->getFramebuffer();
    const bool wasDrawn = framebuffer->getIsDrawn();
    framebuffer->readPixels(area, image->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit), image->getByteLength(), false,
                            nullptr, true, true);
    framebuffer->setIsDrawn(wasDrawn);
    return image;
}

void LayerUndoPixels::writeArea(Layer* layer, int32_t x, int32_t y, const brelo::PlainImageInner<true>& image) {
    if (image.width <= 0 || image.height <= 0) {
        return;
    }
    if (layer->isCompressed()) {
        layer->decompressFramebuffer(false);
    }
    const brelo::Rectangle area(static_cast<float>(x), static_cast<float>(y), static_cast<float>(image.width),
                                static_cast<float>(image.height));
    layer->getFramebuffer()->writePixels(area, image.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit));
    afterWrite(layer, area);
}

void LayerUndoPixels::applyDifference(Layer* layer, int32_t x, int32_t y, const brelo::PlainImageInner<true>& difference) {
    const brelo::Rectangle area(static_cast<float>(x), static_cast<float>(y), static_cast<float>(difference.width),
                                static_cast<float>(difference.height));
    std::unique_ptr<brelo::PlainImageInner<true>> now = readArea(layer, area);
    uint8_t* to = now->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    const uint8_t* from = difference.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    const size_t count = static_cast<size_t>(difference.width) * static_cast<size_t>(difference.height);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t result = normalizedUndoPixel(undoPixelWordAt(to + i * 4)) ^ undoPixelWordAt(from + i * 4);
        std::memcpy(to + i * 4, &result, 4);
    }
    writeArea(layer, x, y, *now);
}

void LayerUndoPixels::makeDifference(brelo::PlainImageInner<true>& now, const brelo::PlainImageInner<true>& before) {
    uint8_t* to = now.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    const uint8_t* from = before.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    const size_t count = static_cast<size_t>(now.width) * static_cast<size_t>(now.height);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t word = normalizedUndoPixel(undoPixelWordAt(to + i * 4)) ^ normalizedUndoPixel(undoPixelWordAt(from + i * 4));
        std::memcpy(to + i * 4, &word, 4);
    }
}

void LayerUndoPixels::mirror(Layer* layer, bool horizontal) {
    const brelo::Rectangle whole = wholeLayerArea(layer);
    std::unique_ptr<brelo::PlainImageInner<true>> image = readArea(layer, whole);
    if (horizontal) {
        uint8_t* pixels = image->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
        for (int32_t row = 0; row < image->height; ++row) {
            uint8_t* line = pixels + static_cast<size_t>(row) * image->width * 4;
            for (int32_t left = 0, right = image->width - 1; left < right; ++left, --right) {
                uint8_t swap[4];
                std::memcpy(swap, line + left * 4, 4);
                std::memcpy(line + left * 4, line + right * 4, 4);
                std::memcpy(line + right * 4, swap, 4);
            }
        }
    } else {
        reverseRows(*image);
    }
    writeArea(layer, 0, 0, *image);
}

void LayerUndoPixels::invertColor(Layer* layer) {
    const brelo::Rectangle whole = wholeLayerArea(layer);
    std::unique_ptr<brelo::PlainImageInner<true>> image = readArea(layer, whole);
    uint8_t* pixels = image->getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    const size_t count = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
    const bool mask = layer->isSelectionLayer();
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        if (mask) {
            p[3] = static_cast<uint8_t>(255 - p[3]);
        } else if (p[3] != 0) {
            // Transparent pixels keep their colour, so that inverting twice restores them.
            p[0] = static_cast<uint8_t>(255 - p[0]);
            p[1] = static_cast<uint8_t>(255 - p[1]);
            p[2] = static_cast<uint8_t>(255 - p[2]);
        }
    }
    writeArea(layer, 0, 0, *image);
}

void LayerUndoPixels::reverseRows(brelo::PlainImageInner<true>& image) {
    const size_t stride = static_cast<size_t>(image.width) * 4;
    uint8_t* pixels = image.getPixelsWithFormat(brelo::PixelDataFormat::RGBA8bit);
    std::vector<uint8_t> swap(stride);
    for (int32_t top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom) {
        std::memcpy(swap.data(), pixels + top * stride, stride);
        std::memcpy(pixels + top * stride, pixels + bottom * stride, stride);
        std::memcpy(pixels + bottom * stride, swap.data(), stride);
    }
}

void LayerUndoPixels::afterWrite(Layer* layer, const brelo::Rectangle& area) {
    layer->markBoundingBoxChanged();
    layer->updateIsAllClear();
    layer->markAreaChanged(area);
}

}  // namespace veskpaint
