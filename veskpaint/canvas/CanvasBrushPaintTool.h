#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Rectangle.h"
#include "veskpaint/canvas/CanvasPaintTool.h"
#include "veskpaint/tool/StabilizationPaintTool.h"

namespace brelo {
class Texture;
}  // namespace brelo

namespace veskpaint {

class BrushParameterSubChunk;
class BrushTool;
class CanvasBrushSource;
class CanvasEditHistory;
class CanvasView;
class StrokeStabilization;

// A brush-kind tool (brush, eraser, smudge, blur) as the canvas's paint tool: the canvas's
// samples go to the brush stroke engine, whose new stamps are drawn into the current layer
// once they are placed; a finished stroke's record goes to the edit history after its last
// stamps are on the layer. It is also the stabilization tool's view of the current tool.
// Main thread, with the GL context current.
class CanvasBrushPaintTool : public CanvasPaintTool, public StabilizationPaintTool {
public:
    // history may be null: strokes are drawn then, and nothing is recorded.
    CanvasBrushPaintTool(std::unique_ptr<BrushTool> brush, CanvasView* view, CanvasEditHistory* history);
    ~CanvasBrushPaintTool() override;
    CanvasBrushPaintTool(const CanvasBrushPaintTool&) = delete;
    CanvasBrushPaintTool& operator=(const CanvasBrushPaintTool&) = delete;

    BrushTool* getBrushTool() const { return brush.get(); }
    // The stabilization the stroke engine asks; null gives back the pass-through one.
    void setStabilization(StrokeStabilization* stabilization);
    void setColor(const brelo::Color& color);
    // Where each stroke takes the brush chosen for the tool's kind as it begins (not owned;
    // null keeps the brush set last).
    void setBrushSource(CanvasBrushSource* source) { brushSource = source; }
    // The brush the next stroke draws with, and its pattern texture (not owned; null draws
    // the round tip). Sizes are taken in pixels.
    void setBrush(const BrushParameterSubChunk& brush, brelo::Texture* pattern);

    int32_t getToolType() const override;
    void startTouch(const brelo::PointerPosition& p) override;
    void moveTouch(const brelo::PointerPosition& p) override;
    void endTouch(const brelo::PointerPosition& p) override;
    void tapTouch(const brelo::PointerPosition& p) override;
    void cancelTouch() override;
    void flushTouch() override;
    void finishTouch() override;
    int32_t checkDrawable(Layer* layer) override;
    bool isBrushBaseTool() const override { return true; }
    float getBrushSize() const override;
    bool canSwitchToEraser() const override;
    void preDraw() override;

    // StabilizationPaintTool
    Kind getKind() const override;
    int32_t getDrawingModeType() const override;
    brelo::Color getCurrentColor() const override { return color; }

    // Drains the queued samples: places and draws the stamps, and completes an ended stroke.
    void processPendingWork();

private:
    Layer* currentLayer() const;
    void drawNewStamps();
    brelo::Texture* ensureTip();

    std::unique_ptr<BrushTool> brush;
    CanvasView* view;
    CanvasEditHistory* history;
    // The texture reads its pixels when it is first bound: they live as long as it.
    std::vector<uint8_t> tipPixels;
    std::unique_ptr<brelo::Texture> tip;
    brelo::Texture* patternTip = nullptr;
    CanvasBrushSource* brushSource = nullptr;
    // Centre points of the stroke in progress already drawn.
    int32_t drawnStamps = 0;
    Layer* strokeLayer = nullptr;
    brelo::Color color{0, 0, 0, 255};
};

}  // namespace veskpaint
