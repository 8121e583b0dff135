#include "veskpaint/layer/LayerSelectionTool.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "brelo/image/PlainImageInner.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/LayerSelectionToolView.h"

namespace veskpaint {

namespace {

constexpr int32_t kButtonId = 150;
const brelo::Vector kNoPoint(std::numeric_limits<float>::infinity(), std::numeric_limits<float>::infinity());

bool isFinitePoint(const brelo::Vector& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

LayerSelectionTool::LayerSelectionTool(LayerManager* owner, LayerSelectionToolView* toolView)
    : manager(owner), view(toolView), searchPoint(0.0f, 0.0f), latestPoint(kNoPoint) {
    if (manager != nullptr) {
        manager->addListener(this);
    }
}

Layer* LayerSelectionTool::getFoundLayer() const { return foundLayer.get(); }

LayerSelectionTool::~LayerSelectionTool() {
    if (view != nullptr) {
        view->stopTimer(LayerSelectionToolView::kHideTimerId);
        view->stopTimer(LayerSelectionToolView::kSearchTimerId);
    }
    if (manager != nullptr) {
        manager->removeListener(this);
    }
}

void LayerSelectionTool::startSelection(int32_t newMode) {
    if (view != nullptr && view->isInputBlocked()) {
        return;
    }
    mode = newMode;
    prepareCandidateLayers();
    searching = false;
    if (view != nullptr) {
        view->showSelectionButton(true);
    }
}

void LayerSelectionTool::prepareCandidateLayers() {
    candidates.clear();
    if (manager == nullptr) {
        return;
    }
    LayerFolder* reference = manager->getCanvasLayer();
    std::vector<Layer*> layers = reference->getDescendentLayers();
    std::reverse(layers.begin(), layers.end());
    for (Layer* layer : layers) {
        if (layer->isAdjustmentLayer() || !layer->isVisibleUpTo(reference) || !layer->isOpaqueUpTo(reference) ||
            layer->getIsAllClear() || layer->getIsLockedBit() || layer->isInLockedFolder()) {
            continue;
        }
        candidates.push_back(layer->getWeak<Layer>());
    }
}

bool LayerSelectionTool::isLayerOpaqueAt(Layer* layer, const brelo::Vector& point) {
    if (layer == nullptr || !isFinitePoint(point) || layer->isAdjustmentLayer()) {
        return false;
    }
    auto cached = opacityCache.find(layer);
    if (cached != opacityCache.end()) {
        return cached->second;
    }
    bool opaque = false;
    if (point.x >= 0.0f && point.y >= 0.0f && point.x < layer->getWidth() && point.y < layer->getHeight() &&
        layer->hasPixels()) {
        uint8_t pixel[4] = {};
        layer->readSubPixelsToBuffer(brelo::Rectangle(std::floor(point.x), std::floor(point.y), 1.0f, 1.0f), pixel,
                                     sizeof(pixel));
        ++pixelReads;
        opaque = pixel[3] != 0;
        if (opaque && layer->isClippingEffective()) {
            opaque = isLayerOpaqueAt(layer->getClippingBaseLayer(), point);
        }
    }
    opacityCache[layer] = opaque;
    return opaque;
}

bool LayerSelectionTool::useNextCandidate() {
    ++candidateIndex;
    if (candidateIndex >= 0 && static_cast<size_t>(candidateIndex) < candidates.size()) {
        candidate = candidates[static_cast<size_t>(candidateIndex)];
        return true;
    }
    candidate = brelo::Weak<Layer>();
    return false;
}

void LayerSelectionTool::resetCandidate() {
    candidate = brelo::Weak<Layer>();
    candidateIndex = -1;
}

double LayerSelectionTool::stepSearch(double timeLimit) {
    if (!searching) {
        if (!isFinitePoint(latestPoint) || (latestPoint.x == searchPoint.x && latestPoint.y == searchPoint.y)) {
            return 0.0;
        }
        searching = true;
        searchPoint = latestPoint;
        resetCandidate();
        useNextCandidate();
    }
    const double start = view != nullptr ? view->getCurrentTime() : 0.0;
    Layer* found = nullptr;
    bool more = candidateIndex >= 0 && static_cast<size_t>(candidateIndex) < candidates.size();
    while (more) {
        // A layer deleted since the list was made is simply not found.
        Layer* layer = candidate.get();
        if (layer != nullptr && isLayerOpaqueAt(layer, searchPoint)) {
            found = layer;
            break;
        }
        more = useNextCandidate();
        if (!more) {
            break;
        }
        const double used = view != nullptr ? view->getCurrentTime() - start : 0.0;
        if (timeLimit > 0.0 && used > timeLimit) {
            return used;
        }
    }
    foundLayer = found != nullptr ? found->getWeak<Layer>() : brelo::Weak<Layer>();
    searching = false;
    resetCandidate();
    opacityCache.clear();
    if (view != nullptr && searchTimerRunning) {
        view->stopTimer(LayerSelectionToolView::kSearchTimerId);
    }
    searchTimerRunning = false;
    return 0.0;
}

void LayerSelectionTool::receivePoint(const brelo::Vector& point) {
    if (view != nullptr && view->isInputBlocked()) {
        return;
    }
    latestPoint = point;
    if (view != nullptr && hideTimerRunning) {
        view->stopTimer(LayerSelectionToolView::kHideTimerId);
        hideTimerRunning = false;
    }
    if (!searching && !searchTimerRunning && view != nullptr) {
        view->startTimer(LayerSelectionToolView::kSearchTimerId);
        searchTimerRunning = true;
    }
}

bool LayerSelectionTool::moveSelection(const brelo::Vector& point, int32_t callerMode) {
    if (callerMode != mode) {
        return false;
    }
    receivePoint(point);
    return true;
}

void LayerSelectionTool::flushSearch() {
    foundLayer = brelo::Weak<Layer>();
    searchPoint = kNoPoint;
    searching = false;
    resetCandidate();
    opacityCache.clear();
    if (view != nullptr && searchTimerRunning) {
        view->stopTimer(LayerSelectionToolView::kSearchTimerId);
    }
    searchTimerRunning = false;
}

bool LayerSelectionTool::completeTouch(const brelo::Vector& point, int32_t callerMode) {
    if (callerMode != mode) {
        return false;
    }
    flushSearch();
    receivePoint(point);
    stepSearch(-1.0);
    updateButton();
    if (view != nullptr) {
        view->stopTimer(LayerSelectionToolView::kHideTimerId);
        view->startTimer(LayerSelectionToolView::kHideTimerId);
        hideTimerRunning = true;
    }
    return true;
}

void LayerSelectionTool::endMode(bool animated) {
    searching = false;
    if (view != nullptr) {
        if (searchTimerRunning) {
            view->stopTimer(LayerSelectionToolView::kSearchTimerId);
        }
        if (hideTimerRunning) {
            view->stopTimer(LayerSelectionToolView::kHideTimerId);
        }
        view->hideSelectionButton(animated);
    }
    searchTimerRunning = false;
    hideTimerRunning = false;
    mode = 0;
}

bool LayerSelectionTool::endSelection(int32_t callerMode) {
    if (callerMode != mode) {
        return false;
    }
    submitSelection();
    endMode(true);
    return true;
}

bool LayerSelectionTool::cancelSelection(int32_t callerMode) {
    if (callerMode != mode) {
        return false;
    }
    flushSearch();
    endMode(true);
    return true;
}

void LayerSelectionTool::dismiss(bool animated) { endMode(animated); }

void LayerSelectionTool::submitSelection() {
    if (manager == nullptr) {
        return;
    }
    Layer* found = foundLayer.get();
    if (found != nullptr && found != manager->getCurrentLayer() && view != nullptr) {
        view->selectLayer(found);
        view->showMessage(U"Canvas_LayerSelection_Layer_Changed_Message");
    }
    foundLayer = brelo::Weak<Layer>();
    searching = false;
}

void LayerSelectionTool::updateButton() {
    if (manager == nullptr || view == nullptr) {
        return;
    }
    Layer* found = foundLayer.get();
    if (found == nullptr) {
        view->setButtonText(U"Canvas_Layer_BackgroundColor", true, 0);
    } else if (found->getName().empty()) {
        view->setButtonText(U"Layer", true, manager->getLayerIndex(found) + 1);
    } else {
        view->setButtonText(found->getName(), false, 0);
    }
    view->setButtonEnabled(found != nullptr);
}

void LayerSelectionTool::onButtonTapped(int32_t buttonId) {
    if (buttonId != kButtonId || mode == 0) {
        return;
    }
    submitSelection();
    endMode(false);
}

void LayerSelectionTool::onTimerElapsed(int timerId) {
    if (timerId == LayerSelectionToolView::kHideTimerId) {
        hideTimerRunning = false;
        endMode(true);
    } else if (timerId == LayerSelectionToolView::kSearchTimerId && (mode != 0 || searching)) {
        stepSearch(kTickBudget);
        updateButton();
    }
}

void LayerSelectionTool::onLayerReplaced(Layer*, Layer* replacement) {
    // A layer leaving the tree ends the selection; its candidates may be gone.
    if (replacement == nullptr && mode != 0) {
        endMode(true);
    }
}

}  // namespace veskpaint
