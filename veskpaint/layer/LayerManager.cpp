#include "veskpaint/layer/LayerManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "brelo/engine/Exception.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "veskpaint/layer/CanvasPaperTable.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManagerListener.h"
#include "veskpaint/layer/MemoryLayerImageStore.h"
#include "veskpaint/layer/SelectionLayer.h"
#include "veskpaint/layer/WorkingLayerScope.h"

namespace veskpaint {

LayerManager::LayerManager(bool watchTextureMemory) : watchesTextureMemory(watchTextureMemory) {
    if (watchTextureMemory) {
        brelo::GlState::getInstance()->getTextureManager()->setNeedCompressionListener(this);
    }
}

LayerManager::~LayerManager() {
    isTearingDown = true;
    if (watchesTextureMemory) {
        brelo::GlState::getInstance()->getTextureManager()->setNeedCompressionListener(nullptr);
    }
    if (canvasLayer != nullptr) {
        canvasLayer->removeAllChildren();
    }
    notifyLayerReplaced(canvasLayer.get(), nullptr);
    notifyLayerReplaced(selectionLayer.get(), nullptr);
    notifyLayerReplaced(drawingLayer.get(), nullptr);
    notifyLayerReplaced(temporaryLayer.get(), nullptr);
    for (const WorkingEntry& entry : workingLayers) {
        notifyLayerReplaced(entry.layer.get(), nullptr);
    }
    currentLayer = nullptr;
    // Layers tell the manager when they go: they go while it is still whole.
    workingLayers.clear();
    temporaryLayer.reset();
    drawingLayer.reset();
    selectionLayer.reset();
    canvasLayer.reset();
}

LayerFolder* LayerManager::initialize(float width, float height) {
    if (width == 0.0f && height == 0.0f) {
        throw brelo::Exception(kInvalidSizeCode, U"Invalid layer manager size: (0,0)");
    }
    canvasSize = brelo::Vector(width, height);
    return getCanvasLayer();
}

brelo::Vector LayerManager::getSize(bool swapped) const {
    return swapped ? brelo::Vector(canvasSize.y, canvasSize.x) : canvasSize;
}

void LayerManager::setCanvasSize(const brelo::Vector& size) {
    const brelo::Vector old = canvasSize;
    canvasSize = size;
    if (old.x != size.x || old.y != size.y) {
        for (LayerManagerListener* listener : std::vector<LayerManagerListener*>(listeners)) {
            listener->onCanvasSizeChanged(size, old);
        }
    }
}

LayerFolder* LayerManager::getCanvasLayer() {
    if (canvasLayer == nullptr) {
        canvasLayer = LayerFolder::create(this, Layer::kCanvasLayerId, canvasSize, 1.0f, true);
    }
    return canvasLayer.get();
}

SelectionLayer* LayerManager::getSelectionLayer() {
    if (selectionLayer == nullptr) {
        selectionLayer = std::make_unique<SelectionLayer>(this, Layer::kSelectionLayerId, canvasSize.x, canvasSize.y, 1.0f);
    }
    return selectionLayer.get();
}

SelectionLayer* LayerManager::getSelectionLayerIfAny() const { return selectionLayer.get(); }

Layer* LayerManager::getDrawingLayer() {
    if (drawingLayer == nullptr) {
        prepareDrawingLayer(true, true, false);
    }
    return drawingLayer.get();
}

Layer* LayerManager::getTemporaryLayer() {
    if (temporaryLayer == nullptr) {
        temporaryLayer =
            std::make_unique<Layer>(this, Layer::kTemporaryLayerId, canvasSize.x, canvasSize.y, 1.0f, true);
        temporaryLayer->setIsVisible(false);
    }
    return temporaryLayer.get();
}

Layer* LayerManager::prepareDrawingLayer(bool, bool forceRecreate, bool discard) {
    const bool noShrink = drawingLayer != nullptr && drawingLayer->getNoShrink();
    auto make = [this] {
        return std::make_unique<Layer>(this, Layer::kDrawingLayerId, canvasSize.x, canvasSize.y, 1.0f, true);
    };
    if (discard || drawingLayer == nullptr) {
        std::unique_ptr<Layer> old = std::move(drawingLayer);
        drawingLayer = make();
        if (old != nullptr) {
            notifyLayerReplaced(old.get(), drawingLayer.get());
        }
    } else if (drawingLayer->getWidth() != canvasSize.x || drawingLayer->getHeight() != canvasSize.y ||
               drawingLayer->getScale() != 1.0f || forceRecreate) {
        std::unique_ptr<Layer> old = std::move(drawingLayer);
        drawingLayer = make();
        // The stroke's colour settings carry over to the new layer.
        LayerSubChunk& to = drawingLayer->getRecord();
        const LayerSubChunk& from = old->getLayerSubChunk();
        to.Flag2 = (to.Flag2 & ~LayerSubChunk::kFlag2ColorModeMask) | (from.Flag2 & LayerSubChunk::kFlag2ColorModeMask);
        to.Flag = static_cast<uint8_t>((to.Flag & ~(LayerSubChunk::kFlagPlacedBlack | LayerSubChunk::kFlagPlacedWhite)) |
                                       (from.Flag & (LayerSubChunk::kFlagPlacedBlack | LayerSubChunk::kFlagPlacedWhite)));
        to.Operator = from.Operator;
        drawingLayer->setFirstColor(old->getFirstColor());
        drawingLayer->setSecondColor(old->getSecondColor());
        notifyLayerReplaced(old.get(), drawingLayer.get());
    }
    drawingLayer->setNoShrink(noShrink);
    return drawingLayer.get();
}

void LayerManager::deleteDrawingLayer() {
    std::unique_ptr<Layer> old = std::move(drawingLayer);
    if (old != nullptr) {
        notifyLayerReplaced(old.get(), nullptr);
    }
}

Layer* LayerManager::setCurrentLayer(Layer* layer, bool notify) {
    Layer* previous = currentLayer;
    if (layer == previous) {
        return previous;
    }
    if (layer != nullptr && layer->isCompressed()) {
        layer->decompressFramebuffer(false);
    }
    currentLayer = layer;
    if (layer != nullptr) {
        layer->setCompressionPriority(0);
    }
    if (notify) {
        for (LayerManagerListener* listener : std::vector<LayerManagerListener*>(listeners)) {
            listener->onCurrentLayerChanged(previous, layer);
        }
    }
    flagRegroupBetween(previous, layer);
    return previous;
}

void LayerManager::flagRegroupBetween(Layer* previous, Layer* layer) {
    auto depthOf = [](Layer* l) {
        int32_t depth = -1;
        for (Layer* walk = l; walk != nullptr; walk = walk->getParentFolder()) {
            ++depth;
        }
        return depth;
    };
    auto flagAll = [](Layer* l) {
        for (LayerFolder* f = l != nullptr ? l->getParentFolder() : nullptr; f != nullptr; f = f->getParentFolder()) {
            f->setIsRegroupNeeded(true);
            f->markComposeNeededUpward();
        }
    };
    if (layer == nullptr) {
        return;
    }
    if (previous == nullptr) {
        flagAll(layer);
        return;
    }
    // Both current layers' folders up to their common ancestor regroup: their runs changed.
    Layer* a = previous->getParentFolder();
    Layer* b = layer->getParentFolder();
    int32_t da = depthOf(a);
    int32_t db = depthOf(b);
    auto flag = [](Layer* f) {
        auto* folder = static_cast<LayerFolder*>(f);
        folder->setIsRegroupNeeded(true);
        folder->markComposeNeededUpward();
    };
    while (da > db && a != nullptr) {
        flag(a);
        a = a->getParentFolder();
        --da;
    }
    while (db > da && b != nullptr) {
        flag(b);
        b = b->getParentFolder();
        --db;
    }
    while (a != nullptr && b != nullptr) {
        flag(a);
        if (a == b) {
            break;
        }
        flag(b);
        a = a->getParentFolder();
        b = b->getParentFolder();
    }
}

void LayerManager::markCurrentLayerAreaChanged(const brelo::Rectangle& area) {
    if (currentLayer != nullptr) {
        currentLayer->markAreaChanged(area);
    }
}

void LayerManager::markCurrentLayerAllChanged() {
    if (currentLayer != nullptr) {
        currentLayer->markWholeAreaChanged();
    }
}

bool LayerManager::isCurrentLayerRasterDrawable() const {
    return currentLayer == nullptr || currentLayer->getLayerKind() != LayerKind::Shape;
}

void LayerManager::updateNextLayerId(int32_t id) { nextLayerId = std::max(nextLayerId, id + 1); }

Layer* LayerManager::getLayerById(int32_t id) const {
    switch (id) {
        case Layer::kSelectionLayerId: return selectionLayer.get();
        case Layer::kDrawingLayerId: return drawingLayer.get();
        case Layer::kTemporaryLayerId: return temporaryLayer.get();
        case Layer::kCanvasLayerId: return canvasLayer.get();
        default: break;
    }
    if (id < 0 || canvasLayer == nullptr) {
        return nullptr;
    }
    for (Layer* layer : canvasLayer->getDescendants()) {
        if (layer->getLayerId() == id) {
            return layer;
        }
    }
    return nullptr;
}

LayerFolder* LayerManager::getFolderById(int32_t id) const {
    Layer* layer = getLayerById(id);
    return layer != nullptr && layer->isFolder() ? static_cast<LayerFolder*>(layer) : nullptr;
}

Layer* LayerManager::getLayerByIndex(int32_t index) const {
    if (index == -1) return selectionLayer.get();
    if (index == -2) return drawingLayer.get();
    if (canvasLayer == nullptr || index < 0) return nullptr;
    const std::vector<Layer*> all = canvasLayer->getDescendants();
    return index < static_cast<int32_t>(all.size()) ? all[static_cast<size_t>(index)] : nullptr;
}

int32_t LayerManager::getLayerIndex(const Layer* layer) const {
    if (canvasLayer == nullptr) {
        return -1;
    }
    const std::vector<Layer*> all = canvasLayer->getDescendants();
    const auto it = std::find(all.begin(), all.end(), layer);
    return it == all.end() ? -1 : static_cast<int32_t>(it - all.begin());
}

int32_t LayerManager::getLayerCount() const {
    return canvasLayer == nullptr ? 0 : static_cast<int32_t>(canvasLayer->getDescendants().size());
}

void LayerManager::setCanvasBackgroundColor(const brelo::Color& color) {
    getCanvasLayer()->setBackgroundColor(color, true);
    for (LayerManagerListener* listener : std::vector<LayerManagerListener*>(listeners)) {
        listener->onCanvasBackgroundColorChanged();
    }
}

void LayerManager::setCanvasPaperType(int32_t type) { getCanvasLayer()->setPaperType(type, true); }

int32_t LayerManager::getCanvasPaperType() const {
    return canvasLayer == nullptr ? 0 : canvasLayer->getPaperType();
}

brelo::Texture* LayerManager::getPaperTexture(int32_t paperType) const {
    if (paperTextureSource != nullptr) {
        return paperTextureSource->getPaperTexture(paperType);
    }
    return brelo::GlState::getInstance()->getTextureManager()->getTexture(CanvasPaperTable::getTextureIndex(paperType));
}

bool LayerManager::isBackgroundTransparent() const {
    return canvasLayer != nullptr && canvasLayer->getBackgroundColor().a == 0;
}

LayerImageStore* LayerManager::getImageStore() const {
    return imageStore != nullptr ? imageStore : MemoryLayerImageStore::getShared();
}

void LayerManager::addListener(LayerManagerListener* listener) {
    if (listener != nullptr && std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void LayerManager::removeListener(LayerManagerListener* listener) {
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void LayerManager::notifyLayerReplaced(Layer* old, Layer* replacement) {
    if (old != nullptr && old == currentLayer && replacement == nullptr) {
        currentLayer = nullptr;
    }
    for (LayerManagerListener* listener : std::vector<LayerManagerListener*>(listeners)) {
        listener->onLayerReplaced(old, replacement);
    }
}

void LayerManager::forgetLayer(Layer* layer) {
    if (currentLayer == layer) {
        currentLayer = nullptr;
    }
}

WorkingLayerScope* LayerManager::getWorkingLayer(WorkingLayerScope* out) {
    for (WorkingEntry& entry : workingLayers) {
        if (!entry.inUse) {
            entry.inUse = true;
            *out = WorkingLayerScope(entry.layer.get(), this);
            return out;
        }
    }
    WorkingEntry entry;
    entry.layer = std::make_unique<Layer>(this, Layer::kDetachedLayerId, canvasSize.x, canvasSize.y, 1.0f, true);
    entry.inUse = true;
    Layer* layer = entry.layer.get();
    workingLayers.push_back(std::move(entry));
    *out = WorkingLayerScope(layer, this);
    return out;
}

void LayerManager::releaseWorkingLayer(Layer* layer) {
    if (layer == nullptr || isTearingDown) {
        return;
    }
    for (auto it = workingLayers.begin(); it != workingLayers.end(); ++it) {
        if (it->layer.get() == layer) {
            it->inUse = false;
            if (it->discardOnRelease) {
                workingLayers.erase(it);
            }
            break;
        }
    }
    while (workingLayers.size() > kIdleWorkingLayers) {
        auto idle = std::find_if(workingLayers.begin(), workingLayers.end(),
                                 [](const WorkingEntry& entry) { return !entry.inUse; });
        if (idle == workingLayers.end()) {
            break;
        }
        workingLayers.erase(idle);
    }
}

void LayerManager::updateTextureMemoryLimits(uint64_t textureCacheSize) {
    brelo::TextureManager* textures = brelo::GlState::getInstance()->getTextureManager();
    textures->setMemoryLimit(textureCacheSize);
    const auto canvasBytes = static_cast<uint64_t>(static_cast<double>(canvasSize.x) * canvasSize.y * 4.0);
    const uint64_t threshold = textureCacheSize > canvasBytes ? textureCacheSize - canvasBytes : 0;
    textures->setCompressionRange(threshold, textureCacheSize);
}

void LayerManager::onTextureNeedCompression(uint64_t bytesOverThreshold) {
    onExceedNeedCompressionSize(bytesOverThreshold);
}

void LayerManager::updateLayerCompressionPriority() {
    if (currentLayer == nullptr) {
        return;
    }
    auto set = [](Layer* layer, int32_t value) {
        if (layer->getCompressionPriority() != 3) {
            layer->setCompressionPriority(value);
        }
    };
    set(currentLayer, 2);
    for (Layer* node = currentLayer; node->getRawParentFolder() != nullptr; node = node->getRawParentFolder()) {
        LayerFolder* parent = node->getRawParentFolder();
        set(parent, 2);
        for (Layer* c : parent->getRawChildren()) {
            if (c == node) {
                continue;
            }
            set(c, 1);
            if (c->isFolder()) {
                for (Layer* d : static_cast<LayerFolder*>(c)->getDescendantsWithImplicit()) {
                    set(d, 0);
                }
            }
        }
    }
}

void LayerManager::onExceedNeedCompressionSize(uint64_t excess) {
    updateLayerCompressionPriority();
    if (canvasLayer == nullptr) {
        return;
    }
    std::vector<Layer*> candidates = canvasLayer->getDescendantsIf(
        [](Layer* l) {
            return !l->isAdjustmentLayer() && l->hasFramebuffer() && !l->getKeepCurrentCompressionState() &&
                   l->getCompressionPriority() != 2 && l->getCompressionPriority() != 3;
        },
        true);
    auto depthOf = [](Layer* l) {
        int32_t depth = 0;
        for (LayerFolder* f = l->getRawParentFolder(); f != nullptr; f = f->getRawParentFolder()) {
            ++depth;
        }
        return depth;
    };
    auto saving = [](Layer* l) {
        const brelo::Rectangle box = l->getRealBoundingBoxIndirect();
        double area = 0.0;
        if (box.state == brelo::Rectangle::kStateInfinite) {
            area = std::numeric_limits<double>::infinity();
        } else if (box.state == brelo::Rectangle::kStateNormal) {
            area = static_cast<double>(box.width) * box.height;
        }
        return (1.0 - l->getCompressionRatio()) * area;
    };
    std::vector<double> savings;
    savings.reserve(candidates.size());
    for (Layer* l : candidates) {
        savings.push_back(saving(l));
    }
    std::vector<size_t> order(candidates.size());
    for (size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(), [&](size_t ia, size_t ib) {
        Layer* a = candidates[ia];
        Layer* b = candidates[ib];
        if (a->getCompressionPriority() != b->getCompressionPriority()) {
            return a->getCompressionPriority() < b->getCompressionPriority();
        }
        if (a->isFolder() != b->isFolder()) {
            return !a->isFolder();
        }
        if (a->isFolder() && depthOf(a) != depthOf(b)) {
            return depthOf(a) > depthOf(b);
        }
        return savings[ia] > savings[ib];
    });
    for (size_t index : order) {
        Layer* layer = candidates[index];
        if (layer->isAdjustmentLayer() || !layer->hasFramebuffer()) {
            continue;
        }
        const brelo::Vector size = layer->getStoredFramebuffer()->getTextureSize();
        const auto before = static_cast<uint64_t>(size.x) * static_cast<uint64_t>(size.y) * 4;
        if (!layer->compress() || !layer->isCompressed()) {
            continue;
        }
        const brelo::Vector p = layer->getPositionBuffer()->getTextureSize();
        const brelo::Vector q = layer->getBlockImageBuffer()->getTextureSize();
        const auto after = (static_cast<uint64_t>(p.x) * static_cast<uint64_t>(p.y) +
                            static_cast<uint64_t>(q.x) * static_cast<uint64_t>(q.y)) *
                           4;
        if (before >= after + excess) {
            return;
        }
        excess = excess + after - before;
    }
}

brelo::FinallyScope<std::function<void()>> LayerManager::setTemporaryState(Layer* layer, bool visible,
                                                                           LayerOperator op,
                                                                           const brelo::Color& color, float opacity,
                                                                           bool alphaLocked) {
    if (layer == nullptr) {
        return brelo::FinallyScope<std::function<void()>>();
    }
    const bool oldVisible = layer->getIsVisible();
    const LayerOperator oldOperator = layer->getOperator();
    const brelo::Color oldColor = layer->getFirstColor();
    const float oldOpacity = layer->getAlpha();
    const bool oldLocked = layer->getIsAlphaLocked();
    layer->setIsVisible(visible);
    layer->setOperator(op);
    layer->setFirstColor(color);
    layer->setAlpha(opacity);
    layer->setIsAlphaLocked(alphaLocked);
    return brelo::FinallyScope<std::function<void()>>([=] {
        layer->setIsVisible(oldVisible);
        layer->setOperator(oldOperator);
        layer->setFirstColor(oldColor);
        layer->setAlpha(oldOpacity);
        layer->setIsAlphaLocked(oldLocked);
    });
}

}  // namespace veskpaint
