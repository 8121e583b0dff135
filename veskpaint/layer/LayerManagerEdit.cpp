#include <algorithm>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "veskpaint/layer/AdjustmentLayer.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/LayerManagerListener.h"
#include "veskpaint/layer/SelectionLayer.h"
#include "veskpaint/layer/VectorLayer.h"

// The layer manager's factory and its edits of the layer tree.
namespace veskpaint {

namespace {

bool isVectorRecord(const LayerSubChunk& record) {
    return (record.Flag & (LayerSubChunk::kFlagShapeLayer | LayerSubChunk::kFlagTextLayer |
                           LayerSubChunk::kFlagFrameLayer)) != 0;
}

// Pairs of blend operators that older artworks drew the other way: (lower, higher, version).
struct VersionedBlend {
    LayerOperator lower;
    LayerOperator higher;
    int32_t version;
};
constexpr VersionedBlend kVersionedBlends[] = {
    {33, 37, 1220}, {30, 39, 1400}, {31, 40, 1400}, {32, 41, 1400}, {23, 42, 1400}, {26, 43, 1400},
};

}  // namespace

std::unique_ptr<Layer> LayerManager::createLayer(const LayerSubChunk& record, const brelo::Vector& size, float scale,
                                                 bool createFramebuffer, bool boxedFramebuffer) {
    if (!record.getIsFolder() && (record.Flag2 & LayerSubChunk::kFlag2AdjustmentLayer) != 0) {
        std::unique_ptr<Layer> adjustment = std::make_unique<AdjustmentLayer>(this, record, size, scale);
        updateNextLayerId(adjustment->getLayerId());
        return adjustment;
    }
    if (!record.getIsFolder() && isVectorRecord(record)) {
        // Its shapes come from the shape model; until it gives them the layer shows its image.
        std::unique_ptr<Layer> vector = std::make_unique<VectorLayer>(this, record, size, scale);
        updateNextLayerId(vector->getLayerId());
        return vector;
    }
    const bool withFramebuffer = createFramebuffer || boxedFramebuffer;
    std::unique_ptr<Layer> layer;
    if (record.getIsFolder()) {
        layer = std::make_unique<LayerFolder>(this, record, size, scale, withFramebuffer);
    } else {
        layer = std::make_unique<Layer>(this, record, size.x, size.y, scale, withFramebuffer);
    }
    updateNextLayerId(layer->getLayerId());
    return layer;
}

std::unique_ptr<Layer> LayerManager::createLayerWithData(const LayerSubChunk& record, const brelo::Vector& size,
                                                         float scale, const uint8_t* pixels) {
    auto layer = std::make_unique<Layer>(this, record, size.x, size.y, scale, true);
    if (pixels != nullptr) {
        layer->writePixelsTopDown(pixels);
    }
    return layer;
}

std::unique_ptr<Layer> LayerManager::createDetachedLayer(const brelo::Vector& size, float scale,
                                                         const uint8_t* pixels, bool createEmptyFramebuffer) {
    auto layer = std::make_unique<Layer>(this, Layer::kDetachedLayerId, size.x, size.y, scale,
                                         createEmptyFramebuffer || pixels != nullptr);
    if (pixels != nullptr) {
        layer->writePixelsTopDown(pixels);
    }
    return layer;
}

std::unique_ptr<Layer> LayerManager::createSolidColorLayer(const brelo::Color& color) {
    const auto side = static_cast<float>(brelo::GlState::getMinimumTextureSize());
    auto layer = std::make_unique<Layer>(this, Layer::kDetachedLayerId, side, side, -1.0f, true);
    layer->getStoredFramebuffer()->makeUnswappable();
    layer->getStoredFramebuffer()->setClearColor(color, brelo::Framebuffer::kAlphaMask);
    layer->getStoredFramebuffer()->clearWithColor(color);
    return layer;
}

std::unique_ptr<Layer> LayerManager::cloneLayer(const Layer* source, bool asRaster, bool recursive,
                                                const std::unordered_map<int32_t, int32_t>* idMap) {
    LayerSubChunk record(source->getLayerSubChunk());
    const int32_t sourceId = record.LayerID;
    if (idMap != nullptr && sourceId != LAYER_ID_NOT_EXISTS && idMap->count(sourceId) != 0) {
        record.LayerID = idMap->at(sourceId);
    } else {
        record.LayerID = takeNextLayerId();
    }
    if (asRaster) {
        record.setChunkId(LayerSubChunk::kChunkId);
        record.Flag = static_cast<uint8_t>(record.Flag & ~(LayerSubChunk::kFlagTextLayer | LayerSubChunk::kFlagFrameLayer |
                                                           LayerSubChunk::kFlagShapeLayer));
        record.Flag2 &= ~(LayerSubChunk::kFlag2AdjustmentLayer | LayerSubChunk::kFlag2AnimationFrame |
                          LayerSubChunk::kFlag2Bit7);
        record.FrameCurrentLayerId = LAYER_ID_NOT_EXISTS;
        record.FrameDuration = -1;
    }
    std::unique_ptr<Layer> copy = createLayer(record, canvasSize, source->getScale(), true, false);
    copy->getRecord().SourceLayerID = sourceId;
    auto* from = const_cast<Layer*>(source);
    if (!source->isAdjustmentLayer() && (!source->isFolder() || asRaster)) {
        if (source->isFolder()) {
            static_cast<LayerFolder*>(from)->composeWithTextureCoord(kNoStrokeBlend, ClippingsInComposeType::Ordinary);
        }
        from->copyToLayer(copy.get());
    }
    if (source->isFolder() && !asRaster && recursive) {
        auto* folder = static_cast<LayerFolder*>(copy.get());
        for (Layer* child : static_cast<const LayerFolder*>(source)->getChildren()) {
            folder->appendChild(cloneLayer(child, false, true, idMap));
        }
    }
    return copy;
}

Layer* LayerManager::copyLayer(Layer* position, Layer* source, bool asRaster,
                               const std::unordered_map<int32_t, int32_t>* idMap) {
    if (source == nullptr) {
        source = currentLayer;
    }
    if (position == nullptr) {
        position = currentLayer;
    }
    if (source == nullptr || source->isSelectionLayer()) {
        return nullptr;
    }
    std::unique_ptr<Layer> copy = cloneLayer(source, asRaster, true, idMap);
    Layer* raw = copy.get();
    getCanvasLayer()->addLayerAbove(std::move(copy), position);
    return raw;
}

bool LayerManager::composeLayerDown(Layer* layer, int32_t mode) {
    if (layer == nullptr) {
        layer = currentLayer;
    }
    if (layer == nullptr) {
        return false;
    }
    Layer* below = layer->getSiblingLayer(-1);
    if (below == nullptr || below->isFolder()) {
        return false;
    }
    if (getClippingReferenceLayer(layer, ClippingsInComposeType::Ordinary) == below && artVersion > 419) {
        // A clipped layer merges inside its base's alpha.
        const bool lock = below->getIsAlphaLocked();
        const float opacity = below->getAlpha();
        if (mode == 1 || mode == 2) {
            layer->setAlpha(layer->getAlpha() * opacity);
        }
        const uint8_t flag = layer->getLayerSubChunk().Flag;
        below->setIsAlphaLocked(true);
        below->setAlpha(1.0f);
        layer->getRecord().Flag = static_cast<uint8_t>((flag & ~LayerSubChunk::kFlagClipping) | LayerSubChunk::kFlagVisible);
        {
            const brelo::Vector quad[4] = {brelo::Vector(0.0f, 0.0f), brelo::Vector(canvasSize.x, 0.0f),
                                           brelo::Vector(0.0f, canvasSize.y), brelo::Vector(canvasSize.x, canvasSize.y)};
            const brelo::Vector coords[4] = {brelo::Vector(0.0f, 1.0f), brelo::Vector(1.0f, 1.0f),
                                             brelo::Vector(0.0f, 0.0f), brelo::Vector(1.0f, 0.0f)};
            below->decompressFramebuffer(false);
            brelo::FramebufferScope bound(below->getFramebuffer());
            layer->drawTexture(below, quad, coords, nullptr, true, brelo::ComposeBlendType::Normal,
                               ClippingsInComposeType::Ordinary, false, mode == 3 ? opacity : 1.0f);
        }
        below->setIsAlphaLocked(lock);
        below->setAlpha(opacity);
        layer->getRecord().Flag = flag;
    } else {
        layer->composeToLayer(below, below, nullptr, false, mode, layer->getOperator());
    }
    below->addOpacity(layer->getIsAllClear());
    below->setAlpha(1.0f);
    below->markWholeAreaChanged();
    removeLayerById(layer->getLayerId());
    below->decompressFramebuffer(false);
    currentLayer = below;
    return true;
}

int32_t LayerManager::countRasterLayers() const {
    return canvasLayer == nullptr ? 0 : static_cast<int32_t>(canvasLayer->getDescendentLayers().size());
}

Layer* LayerManager::addLayerWithSubChunk(LayerSubChunk& record, bool createEmptyFramebuffer, bool createFramebuffer,
                                          Layer* position) {
    if (position == nullptr) {
        position = currentLayer;
    }
    record.LayerID = takeNextLayerId();
    std::unique_ptr<Layer> layer =
        createLayer(record, canvasSize, 1.0f, createEmptyFramebuffer || createFramebuffer, false);
    layer->getRecord().SourceLayerID = LAYER_ID_NOT_EXISTS;
    Layer* raw = layer.get();
    getCanvasLayer()->addLayerAbove(std::move(layer), position);
    if (LayerFolder* parent = raw->getParentFolder()) {
        parent->markWholeFolderAreaChanged();
    }
    if (raw->hasFramebuffer()) {
        raw->getStoredFramebuffer()->setIsDrawn(false);
    }
    return raw;
}

Layer* LayerManager::addNewLayer(Layer* position) {
    LayerSubChunk record;
    return addLayerWithSubChunk(record, true, true, position);
}

LayerFolder* LayerManager::addNewFolder(Layer* position) {
    LayerSubChunk record;
    record.markAsFolder();
    return static_cast<LayerFolder*>(addLayerWithSubChunk(record, true, true, position));
}

Layer* LayerManager::addLayerFromSubChunk(const LayerSubChunk& record) {
    if (record.LayerID == Layer::kSelectionLayerId) {
        SelectionLayer* selection = getSelectionLayer();
        selection->setIsVisible((record.Flag & LayerSubChunk::kFlagVisible) != 0);
        selection->setAlpha(record.Alpha);
        selection->setOperator(record.Operator);
        selection->getRecord().SourceLayerID = record.SourceLayerID;
        selection->getRecord().Integer0 = record.Integer0;
        selection->getRecord().Integer1 = record.Integer1;
        return selection;
    }
    std::unique_ptr<Layer> layer = createLayer(record, canvasSize, 1.0f, true, false);
    updateNextLayerId(record.LayerID);
    Layer* raw = layer.get();
    getCanvasLayer()->addLayerAbove(std::move(layer), currentLayer);
    return raw;
}

Layer* LayerManager::replaceLayerFromSubChunk(const LayerSubChunk& record) {
    if (record.LayerID == Layer::kSelectionLayerId) {
        SelectionLayer* selection = getSelectionLayer();
        selection->setLayerSubChunk(record);
        selection->markBoundingBoxChanged();
        return selection;
    }
    Layer* layer = getLayerById(record.LayerID);
    if (layer == nullptr) {
        return addLayerFromSubChunk(record);
    }
    if (layer->getLayerSubChunk().getIsFolder() == record.getIsFolder()) {
        layer->markBoundingBoxChanged();
        layer->setLayerSubChunk(record);
        layer->markBoundingBoxChanged();
        if (LayerFolder* parent = layer->getParentFolder()) {
            parent->setIsRegroupNeeded(true);
        }
        return layer;
    }
    // The class changes: a new layer of the record's class takes the old one's place and pixels.
    std::unique_ptr<Layer> replacement = createLayer(record, layer->getSize(), layer->getScale(), true, false);
    if (!layer->isFolder() && !replacement->isFolder()) {
        layer->copyToLayer(replacement.get());
    }
    replacement->setFirstColor(layer->getFirstColor());
    Layer* raw = replacement.get();
    LayerFolder* parent = layer->getRawParentFolder();
    std::unique_ptr<Layer> old = parent->replaceLayer(layer, std::move(replacement));
    return raw;
}

bool LayerManager::removeLayer(int32_t index) {
    if (canvasLayer == nullptr) {
        return false;
    }
    const std::vector<Layer*> all = canvasLayer->getDescendants();
    if (index < 0 || index >= static_cast<int32_t>(all.size())) {
        return false;
    }
    Layer* layer = all[static_cast<size_t>(index)];
    std::vector<Layer*> removed = {layer};
    if (layer->isFolder()) {
        const std::vector<Layer*> inside = static_cast<LayerFolder*>(layer)->getDescendants();
        removed.insert(removed.end(), inside.begin(), inside.end());
    }
    auto isRemoved = [&removed](Layer* l) { return std::find(removed.begin(), removed.end(), l) != removed.end(); };
    const bool frameFolder = (layer->getLayerSubChunk().Flag2 & LayerSubChunk::kFlag2AnimationFrame) != 0;
    if (currentLayer != nullptr && !currentLayer->isSelectionLayer() && !frameFolder) {
        const auto current = static_cast<int32_t>(std::find(all.begin(), all.end(), currentLayer) - all.begin());
        Layer* chosen = nullptr;
        int32_t i = current;
        while (i >= 0 && isRemoved(all[static_cast<size_t>(i)])) {
            --i;
        }
        if (i >= 0 && (all[static_cast<size_t>(i)]->getLayerSubChunk().Flag2 & LayerSubChunk::kFlag2AnimationFrame) == 0) {
            chosen = all[static_cast<size_t>(i)];
        } else {
            i = current;
            while (i < static_cast<int32_t>(all.size()) && isRemoved(all[static_cast<size_t>(i)])) {
                ++i;
            }
            if (i < static_cast<int32_t>(all.size())) {
                chosen = all[static_cast<size_t>(i)];
            }
        }
        if (chosen != nullptr) {
            chosen->decompressFramebuffer(false);
        }
        Layer* previous = currentLayer;
        currentLayer = chosen;
        for (LayerManagerListener* listener : std::vector<LayerManagerListener*>(listeners)) {
            listener->onCurrentLayerChanged(previous, chosen);
        }
    }
    std::unique_ptr<Layer> taken = canvasLayer->removeLayer(layer, true);
    return taken != nullptr;
}

bool LayerManager::removeLayerById(int32_t id) {
    if (id == Layer::kSelectionLayerId || canvasLayer == nullptr) {
        return false;
    }
    const std::vector<Layer*> all = canvasLayer->getDescendants();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i]->getLayerId() == id) {
            return removeLayer(static_cast<int32_t>(i));
        }
    }
    return false;
}

void LayerManager::clearLayers() {
    Layer* previous = currentLayer;
    currentLayer = nullptr;
    if (previous != nullptr) {
        for (LayerManagerListener* listener : std::vector<LayerManagerListener*>(listeners)) {
            listener->onCurrentLayerChanged(previous, nullptr);
        }
    }
    if (canvasLayer != nullptr) {
        canvasLayer->removeAllChildren();
    }
    notifyLayerReplaced(selectionLayer.get(), nullptr);
    selectionLayer.reset();
    nextLayerId = 0;
}

std::vector<std::unique_ptr<LayerSubChunk>> LayerManager::createLayerSubChunkList() const {
    std::vector<std::unique_ptr<LayerSubChunk>> out;
    if (canvasLayer != nullptr) {
        for (Layer* l : canvasLayer->getDescendants()) {
            l->updateParentFolderId();
            out.push_back(std::make_unique<LayerSubChunk>(l->getLayerSubChunk()));
        }
    }
    if (selectionLayer != nullptr) {
        out.push_back(std::make_unique<LayerSubChunk>(selectionLayer->getLayerSubChunk()));
    }
    return out;
}

std::vector<int32_t> LayerManager::getIdListIf(const std::function<bool(const LayerSubChunk&)>& predicate) const {
    std::vector<int32_t> out;
    for (const auto& record : createLayerSubChunkList()) {
        if (predicate(*record)) {
            out.push_back(record->LayerID);
        }
    }
    return out;
}

std::vector<int32_t> LayerManager::getLayerIdList() const {
    return getIdListIf([](const LayerSubChunk& r) { return !r.getIsFolder(); });
}

std::vector<int32_t> LayerManager::getFolderIdList() const {
    return getIdListIf([](const LayerSubChunk& r) { return r.getIsFolder(); });
}

std::vector<int32_t> LayerManager::getNodeIdList() const {
    return getIdListIf([](const LayerSubChunk&) { return true; });
}

std::unordered_map<int32_t, int32_t> LayerManager::getParentIdMap() const {
    std::unordered_map<int32_t, int32_t> out;
    for (const auto& record : createLayerSubChunkList()) {
        out[record->LayerID] = record->ParentId;
    }
    return out;
}

std::vector<Layer*> LayerManager::getLockedLayers(Layer* layer, bool withAncestors, bool withSelection) {
    std::vector<Layer*> out;
    if (layer != nullptr) {
        if (layer->isFolder()) {
            out = static_cast<LayerFolder*>(layer)->getLockedDescendantLayers();
        }
        if (layer->getIsLockedBit()) {
            out.push_back(layer);
        }
        if (withAncestors && layer->isInLockedFolder()) {
            for (LayerFolder* f = layer->getParentFolder(); f != nullptr && f->getIsLockedBit();
                 f = f->getParentFolder()) {
                out.push_back(f);
            }
        }
    }
    if (withSelection && selectionLayer != nullptr && selectionLayer->getIsLockedBit()) {
        out.push_back(selectionLayer.get());
    }
    return out;
}

Layer* LayerManager::getClosedAncestor(Layer* layer) {
    if (layer == nullptr) {
        return nullptr;
    }
    for (LayerFolder* f = layer->getParentFolder(); f != nullptr; f = f->getParentFolder()) {
        if (f->getIsFolderClosed()) {
            return f;
        }
    }
    return layer;
}

Layer* LayerManager::getClosedAncestorOfCurrentLayer() { return getClosedAncestor(currentLayer); }

void LayerManager::openAncestorFolders(Layer* layer) {
    if (layer == nullptr) {
        return;
    }
    for (LayerFolder* f = layer->getParentFolder(); f != nullptr && f->getLayerId() != Layer::kCanvasLayerId;
         f = f->getParentFolder()) {
        f->getRecord().Flag2 &= ~LayerSubChunk::kFlag2Bit7;
    }
}

bool LayerManager::isClippingBaseLayer(Layer* layer) const {
    if (layer == nullptr || layer->isClippingEffective()) {
        return false;
    }
    Layer* above = layer->getSiblingLayer(1);
    return above != nullptr && above->isClippingEffective();
}

void LayerManager::updateIsAllClearOfAllLayers() {
    if (canvasLayer == nullptr) {
        return;
    }
    for (Layer* l : canvasLayer->getDescendentLayers()) {
        if (!l->isAdjustmentLayer()) {
            l->updateIsAllClear();
        }
    }
}

void LayerManager::setLayersLocked(const std::vector<Layer*>& layers, bool locked) {
    for (Layer* l : layers) {
        l->setIsLockedBit(locked);
    }
}

LayerOperator LayerManager::mapBlendTypeForVersion(LayerOperator blendType) const {
    for (const VersionedBlend& pair : kVersionedBlends) {
        if (artVersion < pair.version && blendType == pair.higher) {
            return pair.lower;
        }
        if (artVersion >= pair.version && blendType == pair.lower) {
            return pair.higher;
        }
    }
    return blendType;
}

void LayerManager::composeWithBlendType(bool useWhiteForm, bool maskFlag, bool flag, const brelo::Rectangle* area,
                                        LayerOperator blendType, Layer* backdrop, Layer* target, Layer* carrier,
                                        Layer* second, SelectionLayer* selection) {
    if (carrier == nullptr || target == nullptr) {
        return;
    }
    const LayerOperator mapped = mapBlendTypeForVersion(blendType);
    carrier->setAlpha(1.0f);
    carrier->setOperator(0);
    if (useWhiteForm) {
        carrier->composeWhiteToLayerWithRectangle(backdrop, target, second, area, flag, mapped);
    } else if (selection == nullptr || selection->getIsAllClear()) {
        carrier->composeToLayerWithRectangle(backdrop, target, second, area, flag, 0, mapped);
    } else {
        carrier->composeToLayerWithMaskAndRectangle(maskFlag, backdrop, target, second, selection, area, flag, 0,
                                                    mapped);
    }
    carrier->setOperator(mapped);
    target->addOpacity();
}

LayerManager::TaskParameter::~TaskParameter() = default;

void LayerManager::runTask(int what, void* parameter) {
    auto* task = static_cast<TaskParameter*>(parameter);
    if (what == kTaskCreateLayer) {
        if (task == nullptr) {
            return;
        }
        if (task->appendToCanvas && task->record.LayerID == Layer::kSelectionLayerId) {
            SelectionLayer* selection = getSelectionLayer();
            LayerSubChunk record(task->record);
            record.Flag |= LayerSubChunk::kFlagVisible;
            selection->setLayerSubChunk(record);
            task->appended = selection;
            return;
        }
        task->layer = createLayer(task->record, task->size, task->scale, task->createFramebuffer, false);
        if (task->appendToCanvas) {
            task->appended = task->layer.get();
            getCanvasLayer()->appendChild(std::move(task->layer));
        }
        return;
    }
    std::unique_ptr<TaskParameter> owned(task);
    switch (what) {
        case kTaskReadPixels:
            if (owned != nullptr && owned->source != nullptr) {
                owned->pixels = owned->source->readPixelsTopDown();
            }
            break;
        case kTaskClearLayers: {
            Layer* previous = currentLayer;
            currentLayer = nullptr;
            if (previous != nullptr) {
                for (LayerManagerListener* listener : std::vector<LayerManagerListener*>(listeners)) {
                    listener->onCurrentLayerChanged(previous, nullptr);
                }
            }
            if (canvasLayer != nullptr) {
                canvasLayer->removeAllChildren();
            }
            break;
        }
        case kTaskRestoreCurrentLayer:
            if (owned != nullptr) {
                for (Layer* layer : getCanvasLayer()->getDescendants()) {
                    layer->markWholeAreaChanged();
                }
                getCanvasLayer()->markAllChanged();
                restoreCurrentLayer(owned->meta);
            }
            break;
        case kTaskUpdateTextureMemoryLimits:
            if (owned != nullptr) {
                updateTextureMemoryLimits(owned->textureCacheSize);
            }
            break;
        default: break;
    }
}

}  // namespace veskpaint
