#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/brush/StrokeStabilization.h"
#include "veskpaint/tool/StabilizationHost.h"

namespace veskpaint {

class CanvasView;
class StabilizationSettingsStore;
class StabilizationTool;

// The screen's stabilization tool behind the brush tools' stroke stabilization: while the
// current brush-kind tool draws freehand with the real-time method, every sample goes through
// the tool's moving average, which starts afresh with each stroke. Where the tool has no
// answer yet (the curve a stroke is fitted with, early curve pieces) the brush keeps its
// pass-through behaviour. It is the tool's host too: the current paint tool is the view's.
class CanvasStrokeStabilization : public StrokeStabilization, public StabilizationHost {
public:
    // store may be null: settings from the records' defaults, kept for this screen only.
    CanvasStrokeStabilization(CanvasView* view, StabilizationSettingsStore* store);
    ~CanvasStrokeStabilization() override;
    CanvasStrokeStabilization(const CanvasStrokeStabilization&) = delete;
    CanvasStrokeStabilization& operator=(const CanvasStrokeStabilization&) = delete;

    StabilizationTool* getStabilizationTool() const { return tool.get(); }

    // StrokeStabilization
    bool maySmooth(int16_t brushKind) const override;
    void reset(int16_t brushKind) override;
    void feed(TouchEvent& event) override;
    bool isRedrawingStabilizedStroke() const override;

    // StabilizationHost
    StabilizationPaintTool* getCurrentPaintTool() const override;
    bool isArtworkOpen() const override;

private:
    CanvasView* view;
    std::unique_ptr<StabilizationTool> tool;
};

}  // namespace veskpaint
