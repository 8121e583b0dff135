#include "veskpaint/canvas/CanvasStrokeStabilization.h"

#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/canvas/CanvasBrushPaintTool.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {

CanvasStrokeStabilization::CanvasStrokeStabilization(CanvasView* canvasView, StabilizationSettingsStore* store)
    : view(canvasView), tool(std::make_unique<StabilizationTool>(this, store)) {}

CanvasStrokeStabilization::~CanvasStrokeStabilization() = default;

bool CanvasStrokeStabilization::maySmooth(int16_t brushKind) const {
    if (brushKind < BrushTool::kKindBrush || brushKind > BrushTool::kKindBlur) {
        return false;
    }
    // Figure modes take their own points; the after-stroke method smooths once the stroke ends.
    return StabilizationTool::isFreehandDrawingMode(tool->getDrawingModeOfIndex(brushKind)) &&
           tool->isRealTimeStabilization();
}

void CanvasStrokeStabilization::reset(int16_t brushKind) { tool->resetMovingAverage(brushKind); }

void CanvasStrokeStabilization::feed(TouchEvent& event) {
    StabilizedTouch touch;
    touch.x = event.position.x;
    touch.y = event.position.y;
    touch.pressure = event.pressure;
    touch.altitude = event.altitude;
    touch.azimuth = event.orientation;
    touch.roll = event.spareValue;
    touch.time = event.time;
    tool->smoothTouchPoint(&touch);
    // The sample as the pen gave it stays with the event.
    event.secondPosition = event.position;
    event.position = brelo::Vector(touch.x, touch.y);
    event.pressure = touch.pressure;
    event.altitude = touch.altitude;
    event.orientation = touch.azimuth;
    event.spareValue = touch.roll;
    event.time = touch.time;
}

bool CanvasStrokeStabilization::isRedrawingStabilizedStroke() const { return tool->getIsFinalStabilizePass(); }

StabilizationPaintTool* CanvasStrokeStabilization::getCurrentPaintTool() const {
    return view != nullptr ? dynamic_cast<CanvasBrushPaintTool*>(view->getCurrentPaintTool()) : nullptr;
}

bool CanvasStrokeStabilization::isArtworkOpen() const { return view != nullptr && view->getLayerManager() != nullptr; }

}  // namespace veskpaint
