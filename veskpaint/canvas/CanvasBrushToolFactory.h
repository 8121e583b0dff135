#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/canvas/CanvasPaintTool.h"

namespace veskpaint {

class CanvasBrushSource;
class CanvasEditHistory;
class CanvasView;
class StrokeStabilization;

// Makes the brush-kind tools the program has (brush, eraser, smudge, blur) as canvas paint
// tools; other tool types are not offered by it. Each tool draws into the view's current
// layer, records into the history and asks the stabilization given here (all may be null).
class CanvasBrushToolFactory : public CanvasPaintToolFactory {
public:
    static constexpr int32_t kToolBrush = 0;
    static constexpr int32_t kToolEraser = 1;
    static constexpr int32_t kToolSmudge = 6;
    static constexpr int32_t kToolBlur = 7;

    CanvasBrushToolFactory(CanvasView* view, CanvasEditHistory* history, StrokeStabilization* stabilization);

    std::unique_ptr<CanvasPaintTool> createPaintTool(int32_t toolType) override;
    // Where the tools made from now on take the chosen brush (not owned); without one they
    // draw with a round brush of medium size.
    void setBrushSource(CanvasBrushSource* source) { brushSource = source; }

    // The brush kind of a tool type; -1 for a type that is no brush-kind tool.
    static int16_t brushKindOfToolType(int32_t toolType);

private:
    CanvasView* view;
    CanvasEditHistory* history;
    StrokeStabilization* stabilization;
    CanvasBrushSource* brushSource = nullptr;
};

}  // namespace veskpaint
