// The layers a stroke saves while it may still be drawn again, and small tests around passes.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Rectangle.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/StrokeStabilization.h"

namespace veskpaint {

bool BrushTool::isStabilizationModeAllowed() const {
    if (!canvasViewPresent || stabilization == nullptr || replayDrawing) {
        return true;
    }
    // Freehand drawing always allows stabilization.
    return isFreehandDrawingMode(drawingModeType) || stabilization->allowsDrawingMode(drawingModeType);
}

bool BrushTool::needsDrawingLayerCopy() const {
    return passKind != 2 && !replayDrawing && stabilizationTool().isDeferredStrokeMode(brushKind) &&
           isStabilizationModeAllowed() && drawingParameter.isComposeAtTouchUp();
}

bool BrushTool::needsTemporaryLayerCopy() const {
    return (passKind == 3 || brushKind == kKindEraser) && !replayDrawing &&
           stabilizationTool().isDeferredStrokeMode(brushKind) && isStabilizationModeAllowed() &&
           drawingParameter.isComposeAtTouchUp();
}

void BrushTool::copyLayersIntoWorkingLayers(const SavedLayers& layers) {
    copyDrawingLayer = needsDrawingLayerCopy();
    copyTemporaryLayer = needsTemporaryLayerCopy();
    if (copyDrawingLayer) {
        copyLayerContent(layers.drawing, copyTemporaryLayer ? layers.working2 : layers.temporary);
    }
    if (copyTemporaryLayer) {
        copyLayerContent(layers.temporary, layers.working3);
    }
}

void BrushTool::restoreLayersFromWorkingLayers(const SavedLayers& layers) {
    if (copyDrawingLayer) {
        if (copyTemporaryLayer) {
            if (layers.working2 == nullptr) {
                return;
            }
            copyLayerContent(layers.working2, layers.drawing);
        } else {
            copyLayerContent(layers.temporary, layers.drawing);
        }
    }
    if (copyTemporaryLayer && layers.working3 != nullptr) {
        copyLayerContent(layers.working3, layers.temporary);
    }
}

void BrushTool::cancelIfEventsPending() {
    if (!eventQueue.empty()) {
        cancelTouch();
    }
}

bool BrushTool::isBrushToolType(int32_t toolType) {
    return toolType == 0 || toolType == 1 || toolType == 6 || toolType == 7;
}

bool BrushTool::isRectangleOutsideCanvas(const brelo::Rectangle& rectangle) const {
    if (rectangle.state == brelo::Rectangle::kStateInfinite) {
        return false;
    }
    if (rectangle.state == brelo::Rectangle::kStateEmpty) {
        return true;
    }
    if (!std::isfinite(rectangle.width) || !std::isfinite(rectangle.height) || !std::isfinite(rectangle.x) ||
        !std::isfinite(rectangle.y)) {
        return false;
    }
    float x = rectangle.x;
    float y = rectangle.y;
    float w = rectangle.width;
    float h = rectangle.height;
    if (w < 0.0f) {
        x += w;
        w = -w;
    }
    if (h < 0.0f) {
        y += h;
        h = -h;
    }
    const float left = std::max(x, 0.0f);
    const float top = std::max(y, 0.0f);
    const float right = std::min(x + w, static_cast<float>(canvasWidth));
    const float bottom = std::min(y + h, static_cast<float>(canvasHeight));
    return right <= left || bottom <= top;
}

int32_t BrushTool::getColorBrightnessClass(const brelo::Color& colour) {
    const int64_t weighted = 19436LL * colour.r + 38144LL * colour.g + 7443LL * colour.b;
    return static_cast<int32_t>(1 + weighted / 8323200LL);
}

}  // namespace veskpaint
