#include "veskpaint/vectorfile/LayerImageEndEditHandler.h"

#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/image/ImageIO.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "veskpaint/chunk/ImageChunk.h"
#include "veskpaint/chunk/VectorInfoChunk.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/vectorfile/PaintVectorFile.h"

namespace veskpaint {

namespace {

std::unique_ptr<ImageChunk> pngChunkOf(Layer* layer, int32_t layerId, int32_t type) {
    auto chunk = std::make_unique<ImageChunk>();
    chunk->LayerID = layerId;
    chunk->Type = type;
    chunk->Format = static_cast<int32_t>(brelo::ImageFormat::Png);
    const std::vector<uint8_t> pixels = layer->readPixelsTopDown();
    brelo::ByteArrayOutputStream bytes;
    if (!brelo::ImageIO::saveImage(bytes, brelo::ImageFormat::Png, static_cast<int32_t>(layer->getWidth()),
                                   static_cast<int32_t>(layer->getHeight()), pixels.data(), 0, 0.0f)) {
        throw brelo::Exception(0x0001000200000000ULL, brelo::String(U"Failed to read layer pixels."));
    }
    chunk->Image = Binary::copyOf(bytes.getBuffer(), bytes.getLength());
    return chunk;
}

}  // namespace

std::unique_ptr<VectorInfoChunk> LayerImageEndEditHandler::createVectorInfoChunk(int32_t layerId) {
    auto chunk = std::make_unique<VectorInfoChunk>();
    chunk->LayerID = layerId;
    return chunk;
}

std::unique_ptr<ImageChunk> LayerImageEndEditHandler::createLayerImageChunk(int32_t layerId) {
    Layer* layer = manager->getLayerById(layerId);
    if (layer == nullptr) {
        throw brelo::Exception(0x0001000100000000ULL, brelo::String(U"The layer of the final image is missing."));
    }
    return pngChunkOf(layer, layerId, PaintVectorFile::kImageTypeLayer);
}

std::unique_ptr<ImageChunk> LayerImageEndEditHandler::createCompleteImageChunk() {
    manager->composeCanvasWithDrawingLayerBlend();
    return pngChunkOf(manager->getCanvasLayer(), -1, PaintVectorFile::kImageTypeLastComplete);
}

}  // namespace veskpaint
