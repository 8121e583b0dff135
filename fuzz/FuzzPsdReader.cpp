// Whole-file parse of a layered-image document, then decoding of the merged image and of every
// layer, as the import does.
#include <cstddef>
#include <cstdint>

#include "brelo/psd/PsdCodec.h"

namespace {

// A header may legally claim far more than the fuzzer's memory limit; such documents still
// parse, only their pixels are not decoded here.
constexpr uint64_t kMaxDecodedBytes = 256ULL << 20;

uint64_t decodeCost(uint64_t planeSize, uint64_t channels) {
    return planeSize * (channels + 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using brelo::PsdCodec;
    brelo::PsdDocument* document = PsdCodec::newDocument();
    brelo::PsdReadBuffer* buffer = PsdCodec::newReadBuffer(data, size);
    if (document != nullptr && buffer != nullptr && PsdCodec::parseDocument(document, buffer) == PsdCodec::kOk) {
        const brelo::PsdHeader* header = document->header;
        if (decodeCost(PsdCodec::planeSize(header->height, header->width, header->depth), header->channelCount) <=
            kMaxDecodedBytes) {
            // Odd-sized inputs also take the white matte out.
            PsdCodec::decodeMergedImage(document, false, (size & 1) != 0);
        }
        int32_t count = 0;
        brelo::PsdLayerRecord** layers = PsdCodec::getLayerRecords(document->layerAndMask, &count, true);
        for (int32_t i = 0; i < count; ++i) {
            brelo::PsdRect rect;
            PsdCodec::getLayerRect(&rect, layers[i]);
            const int64_t height = PsdCodec::rectHeight(&rect);
            const int64_t width = PsdCodec::rectWidth(&rect);
            if (height >= 0 && width >= 0 &&
                decodeCost(PsdCodec::planeSize(height, width, header->depth), layers[i]->channelCount) <=
                    kMaxDecodedBytes) {
                PsdCodec::decodeLayer(layers[i], true);
            }
            bool open = false;
            PsdCodec::isGroupStart(layers[i], &open);
            PsdCodec::isGroupEnd(layers[i]);
            PsdCodec::getLayerName(layers[i], nullptr);
            PsdCodec::freeAndClear(&layers[i]->pixels);
        }
        PsdCodec::allocator.release(layers);
    }
    PsdCodec::freeDocument(document);
    PsdCodec::freeReadBuffer(buffer);
    return 0;
}
