#pragma once

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "PsdTestSupport.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/psd/PsdExporter.h"
#include "tests/brelo/image/ImageTestSupport.h"

namespace brelo::psdtest {

class TemporaryFolder : public test::TemporaryFolder {
public:
    TemporaryFolder() : test::TemporaryFolder("brelo-psd") {}
};

inline std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A canvas-sized image whose pixel (x, y from the top) is given by a function.
template <typename Pixel>
std::unique_ptr<PlainImageInner<1>> drawImage(int32_t width, int32_t height, Pixel pixel) {
    auto image = std::make_unique<PlainImageInner<1>>(width, height, PixelDataFormat::RGBA8bit);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const std::vector<uint8_t> rgba = pixel(x, y);
            // Rows are stored bottom-up.
            std::memcpy(image->pixels + (static_cast<size_t>(height - 1 - y) * width + x) * 4, rgba.data(), 4);
        }
    }
    return image;
}

inline std::unique_ptr<PlainImageInner<1>> copyImage(const PlainImageInner<1>& source) {
    auto copy = std::make_unique<PlainImageInner<1>>();
    source.copyTo(copy.get());
    return copy;
}

// Top-down RGBA bytes of an image, the order the files use.
inline std::vector<uint8_t> topDown(const PlainImageInnerBase& image) {
    std::vector<uint8_t> bytes(static_cast<size_t>(image.width) * image.height * 4);
    const size_t row = static_cast<size_t>(image.width) * 4;
    for (int32_t y = 0; y < image.height; ++y) {
        std::memcpy(bytes.data() + y * row, image.pixels + (image.height - 1 - y) * row, row);
    }
    return bytes;
}

// What a file holds, read back through the codec.
struct ReadLayer {
    std::u16string name;
    std::string plainName;
    uint32_t blendKey = 0;
    uint8_t opacity = 0;
    bool clipped = false;
    bool visible = false;
    bool protectedAlpha = false;
    bool groupStart = false;
    bool groupOpen = false;
    bool groupEnd = false;
    bool invert = false;
    PsdRect rect{};
    std::vector<int32_t> channelIds;
    std::vector<uint64_t> channelLengths;
    // The layer spread onto a top-down canvas; untouched pixels are 0.
    std::vector<uint8_t> canvas;
    int32_t decodeCode = -1;
};

struct ReadBack {
    int32_t code = -1;
    uint32_t width = 0, height = 0;
    int32_t colorMode = -1;
    std::vector<ReadLayer> layers;  // top of the stack first
    std::vector<uint8_t> merged;    // top-down RGBA
    int32_t mergedCode = -1;
    std::vector<uint8_t> straightMerged;  // the merged image with any white matte taken out
    bool mergedAlphaFlag = false;
    std::vector<uint8_t> iccProfile;
    int32_t targetLayer = -1;
    uint32_t dpi = 0;
};

inline ReadBack readBack(const std::vector<uint8_t>& bytes) {
    ReadBack result;
    PsdDocument* document = PsdCodec::newDocument();
    PsdReadBuffer* buffer = PsdCodec::newReadBuffer(bytes.data(), bytes.size());
    result.code = PsdCodec::parseDocument(document, buffer);
    if (result.code == 0) {
        result.width = PsdCodec::getWidth(document);
        result.height = PsdCodec::getHeight(document);
        result.colorMode = PsdCodec::getColorMode(document->header);
        if (PsdImageResource* icc = PsdCodec::findImageResource(document->imageResources, 1039)) {
            result.iccProfile.assign(icc->data, icc->data + icc->dataLength);
        }
        if (PsdImageResource* state = PsdCodec::findImageResource(document->imageResources, 1024)) {
            result.targetLayer = state->data[0] << 8 | state->data[1];
        }
        if (PsdImageResource* resolution = PsdCodec::findImageResource(document->imageResources, 1005)) {
            result.dpi =
                (static_cast<const PsdResolutionInfo*>(resolution->payload)->horizontalResolution + 32768) >> 16;
        }
        int32_t count = 0;
        PsdLayerRecord** records = PsdCodec::getLayerRecords(document->layerAndMask, &count, false);
        for (int32_t i = 0; i < count; ++i) {
            PsdLayerRecord* record = records[i];
            ReadLayer layer;
            bool unicode = false;
            const uint8_t* name = PsdCodec::getLayerName(record, &unicode);
            if (unicode) {
                for (size_t u = 0; name[u * 2] != 0 || name[u * 2 + 1] != 0; ++u) {
                    layer.name.push_back(static_cast<char16_t>(name[u * 2] << 8 | name[u * 2 + 1]));
                }
            }
            layer.plainName = reinterpret_cast<const char*>(record->name);
            const PsdBlendInfo* blend = PsdCodec::getBlendInfo(record);
            layer.blendKey = PsdCodec::getBlendKey(blend);
            layer.opacity = PsdCodec::getOpacity(blend);
            layer.clipped = PsdCodec::isClipped(blend);
            layer.visible = PsdCodec::isVisible(blend);
            layer.protectedAlpha = PsdCodec::isTransparencyProtected(blend);
            layer.groupStart = PsdCodec::isGroupStart(record, &layer.groupOpen);
            layer.groupEnd = PsdCodec::isGroupEnd(record);
            layer.invert = PsdCodec::findTaggedBlock(record, PsdCodec::key("nvrt")) != nullptr;
            PsdCodec::getLayerRect(&layer.rect, record);
            for (int32_t c = 0; c < record->channelCount; ++c) {
                layer.channelIds.push_back(record->channels[c]->id);
                layer.channelLengths.push_back(record->channels[c]->dataLength);
            }
            layer.decodeCode = PsdCodec::decodeLayer(record, false);
            if (layer.decodeCode == 0) {
                layer.canvas.assign(static_cast<size_t>(result.width) * result.height * 4, 0);
                const int64_t w = PsdCodec::rectWidth(&layer.rect);
                const int64_t h = PsdCodec::rectHeight(&layer.rect);
                const auto* pixels = reinterpret_cast<const uint8_t*>(PsdCodec::getLayerPixels(record));
                for (int64_t y = 0; y < h; ++y) {
                    for (int64_t x = 0; x < w; ++x) {
                        const int64_t cx = layer.rect.left + x;
                        const int64_t cy = layer.rect.top + y;
                        if (cx >= 0 && cy >= 0 && cx < result.width && cy < result.height) {
                            std::memcpy(layer.canvas.data() + (cy * result.width + cx) * 4, pixels + (y * w + x) * 4,
                                        4);
                        }
                    }
                }
            }
            result.layers.push_back(std::move(layer));
        }
        PsdCodec::allocator.release(records);
        result.mergedAlphaFlag = document->layerAndMask->mergedAlphaFlag;
        result.mergedCode = PsdCodec::decodeMergedImage(document, false);
        if (result.mergedCode == 0) {
            const auto* pixels = reinterpret_cast<const uint8_t*>(PsdCodec::getMergedPixels(document->imageData));
            result.merged.assign(pixels, pixels + static_cast<size_t>(result.width) * result.height * 4);
        }
        if (PsdCodec::decodeMergedImage(document, false, true) == 0) {
            const auto* pixels = reinterpret_cast<const uint8_t*>(PsdCodec::getMergedPixels(document->imageData));
            result.straightMerged.assign(pixels, pixels + static_cast<size_t>(result.width) * result.height * 4);
        }
    }
    PsdCodec::freeDocument(document);
    PsdCodec::freeReadBuffer(buffer);
    return result;
}

}  // namespace brelo::psdtest
