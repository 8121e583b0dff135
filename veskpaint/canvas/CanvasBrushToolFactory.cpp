#include "veskpaint/canvas/CanvasBrushToolFactory.h"

#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/canvas/CanvasBrushPaintTool.h"

namespace veskpaint {

CanvasBrushToolFactory::CanvasBrushToolFactory(CanvasView* canvasView, CanvasEditHistory* editHistory,
                                               StrokeStabilization* strokeStabilization)
    : view(canvasView), history(editHistory), stabilization(strokeStabilization) {}

int16_t CanvasBrushToolFactory::brushKindOfToolType(int32_t toolType) {
    switch (toolType) {
        case kToolBrush: return BrushTool::kKindBrush;
        case kToolEraser: return BrushTool::kKindEraser;
        case kToolSmudge: return BrushTool::kKindSmudge;
        case kToolBlur: return BrushTool::kKindBlur;
        default: return -1;
    }
}

std::unique_ptr<CanvasPaintTool> CanvasBrushToolFactory::createPaintTool(int32_t toolType) {
    const int16_t kind = brushKindOfToolType(toolType);
    if (kind < 0) {
        return nullptr;
    }
    auto tool = std::make_unique<CanvasBrushPaintTool>(BrushTool::create(kind), view, history);
    tool->setStabilization(stabilization);
    tool->setBrushSource(brushSource);
    return tool;
}

}  // namespace veskpaint
