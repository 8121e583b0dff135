#include "veskpaint/layer/WorkingLayerScope.h"

#include <utility>

#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerManager.h"

namespace veskpaint {

WorkingLayerScope::WorkingLayerScope(Layer* borrowed, LayerManager* owner) : layer(borrowed), manager(owner) {
    if (layer == nullptr) {
        return;
    }
    // A borrowed layer starts plain; its pixels are left for the borrower to clear.
    layer->setOperator(Layer::kOperatorNormal);
    layer->setAlpha(1.0f);
    layer->setIsAlphaLocked(false);
    layer->getRecord().Flag2 &= ~LayerSubChunk::kFlag2ArtDirectionMask;
}

WorkingLayerScope::WorkingLayerScope(WorkingLayerScope&& other) noexcept
    : layer(std::exchange(other.layer, nullptr)), manager(std::exchange(other.manager, nullptr)) {}

WorkingLayerScope& WorkingLayerScope::operator=(WorkingLayerScope&& other) noexcept {
    if (this != &other) {
        release();
        layer = std::exchange(other.layer, nullptr);
        manager = std::exchange(other.manager, nullptr);
    }
    return *this;
}

WorkingLayerScope::~WorkingLayerScope() { release(); }

void WorkingLayerScope::release() {
    if (layer != nullptr && manager != nullptr) {
        manager->releaseWorkingLayer(layer);
    }
    layer = nullptr;
    manager = nullptr;
}

}  // namespace veskpaint
