#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/SelectionLayer.h"

// Folder merge, layer move and questions about the canvas background.
namespace veskpaint {

namespace {

LayerSubChunk plainRecordOf(const LayerSubChunk& folderRecord) {
    LayerSubChunk record(folderRecord);
    record.setChunkId(LayerSubChunk::kChunkId);
    record.setKindNormal();
    record.Flag2 &= ~LayerSubChunk::kFlag2Bit7;
    record.FrameCurrentLayerId = LayerSubChunk::kNoLayer;
    return record;
}

}  // namespace

void Layer::createCopyLayerWithSelection(Layer* target, Layer* selection) {
    if (target == nullptr || selection == nullptr) {
        return;
    }
    const brelo::Rectangle whole(0.0f, 0.0f, target->getWidth(), target->getHeight());
    std::unique_ptr<brelo::PlainImageInner<true>> image = readSubPixels(whole);
    std::unique_ptr<brelo::PlainImageInner<true>> mask = selection->readSubPixels(whole);
    const size_t count = static_cast<size_t>(image->width) * static_cast<size_t>(image->height);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* pixel = image->pixels + i * 4;
        const uint32_t coverage = mask->pixels[i * 4 + 3];
        const auto alpha = static_cast<uint8_t>((pixel[3] * coverage + 127) / 255);
        if (alpha == 0) {
            pixel[0] = pixel[1] = pixel[2] = 255;
        }
        pixel[3] = alpha;
    }
    target->writeSubPixels(whole, image->pixels);
    target->updateIsAllClear();
}

Layer* LayerManager::mergeFolder(LayerFolder* folder) {
    if (folder == nullptr || canvasLayer == nullptr) {
        return nullptr;
    }
    const std::vector<Layer*> layers = folder->getDescendentLayers();
    if (layers.empty()) {
        return nullptr;
    }
    // Vector layers merge into one vector layer only once vector layers can be made here;
    // until then every folder merges into a raster layer.
    folder->composeWithTextureCoord(brelo::ComposeBlendType(63), ClippingsInComposeType(0));
    LayerSubChunk record = plainRecordOf(folder->getLayerSubChunk());
    std::unique_ptr<Layer> result = createLayer(record, canvasSize, folder->getScale(), true, false);
    if (result == nullptr) {
        return nullptr;
    }
    SelectionLayer* selection = selectionLayer.get();
    if (selection == nullptr || selection->getIsAllClear()) {
        folder->copyToLayer(result.get());
        result->updateIsAllClear();
    } else {
        folder->createCopyLayerWithSelection(result.get(), selection);
    }
    Layer* raw = result.get();
    std::unique_ptr<Layer> old = canvasLayer->replaceLayer(folder, std::move(result));
    if (old == nullptr) {
        return nullptr;
    }
    old.reset();
    raw->markWholeAreaChanged();
    return raw;
}

void LayerManager::moveLayer(Layer* layer, Layer* below, LayerFolder* folder) {
    if (layer == nullptr || folder == nullptr || canvasLayer == nullptr || layer == folder) {
        return;
    }
    // A folder cannot move into itself or its own descendants.
    if (layer->isFolder()) {
        const std::vector<Layer*> inside = static_cast<LayerFolder*>(layer)->getDescendantsWithImplicit();
        if (std::find(inside.begin(), inside.end(), folder) != inside.end()) {
            return;
        }
    }
    std::unique_ptr<Layer> taken = canvasLayer->removeLayer(layer, false);
    if (taken == nullptr) {
        return;
    }
    folder->markWholeFolderAreaChanged();
    const std::vector<Layer*> children = folder->getRawChildren();
    const bool isChild = std::find(children.begin(), children.end(), below) != children.end();
    folder->insertChildAbove(std::move(taken), isChild ? below : nullptr);
}

bool LayerManager::hasCanvasPaper(bool enabled) const {
    return enabled && canvasLayer != nullptr && canvasLayer->getPaperType() != 0;
}

bool LayerManager::hasOpaqueCanvasBackground(bool enabled) const {
    if (!enabled) {
        return false;
    }
    return canvasLayer == nullptr || canvasLayer->getBackgroundColor().a != 0 || canvasLayer->getPaperType() != 0;
}

}  // namespace veskpaint
