#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"
#include "brelo/input/PointerPosition.h"

namespace brelo {
class ViewWindow;
}  // namespace brelo

namespace veskpaint {

class CanvasPaintTool;
class Layer;

// Hears the touches a paint tool handles, on the main thread from its touch handlers; the
// editing screen registers itself for the tool it makes current.
class CanvasPaintToolEventListener {
public:
    virtual ~CanvasPaintToolEventListener() = default;
    virtual void onPaintToolTouchBegan(CanvasPaintTool* tool, const brelo::PointerPosition& event) = 0;
    virtual void onPaintToolTouchMoved(CanvasPaintTool* tool, const brelo::Vector& position,
                                       const brelo::Vector& second) = 0;
    virtual void onPaintToolTouchEnded(CanvasPaintTool* tool, const brelo::PointerPosition& event) = 0;
    virtual void onPaintToolTouchCancelled(CanvasPaintTool* tool) = 0;
};

// What the canvas control and the editing screen need of a paint tool: the touch protocol
// in canvas pixels, the three activation flags with their hooks, and the drawing hooks.
// The tools themselves live with their subsystems; this is the seam they are reached by.
class CanvasPaintTool {
public:
    // Answers of checkDrawable.
    static constexpr int32_t kDrawable = 0;
    static constexpr int32_t kRefusedByTool = 2;

    virtual ~CanvasPaintTool() = default;

    // The CurrentToolType number of the tool (0 brush, 1 eraser, 2 colour picker ...).
    virtual int32_t getToolType() const = 0;

    // Owned jointly by the canvas (set before startTouch, cleared before cancelTouch) and the
    // tool (cleared when it ends a touch itself).
    bool isTouching() const { return touching; }
    void setIsTouching(bool value) { touching = value; }

    // Activation in three steps: A selected, B started, C active; the screen raises them in
    // that order and lowers them in the opposite one.
    bool isSelected() const { return selected; }
    bool isStarted() const { return started; }
    bool isActive() const { return active; }
    void setIsSelected(bool value) { selected = value; }
    void setIsStarted(bool value) { started = value; }
    void setIsActive(bool value) { active = value; }
    virtual void onSelect() {}
    virtual void onDeselect() {}
    virtual void onStart() {}
    virtual void onStop() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}

    virtual void prepareTouch() {}
    virtual void startTouch(const brelo::PointerPosition& p) = 0;
    virtual void moveTouch(const brelo::PointerPosition& p) = 0;
    virtual void endTouch(const brelo::PointerPosition& p) = 0;
    virtual void tapTouch(const brelo::PointerPosition& p) {}
    virtual void cancelTouch() {}
    virtual void flushTouch() {}
    virtual void finishTouch() {}
    virtual bool acceptsLongPress() const { return false; }
    virtual void longPressTouch(const brelo::PointerPosition& p) {}

    // kDrawable, kRefusedByTool, or a layer's reason for refusing.
    virtual int32_t checkDrawable(Layer* layer) { return kDrawable; }
    virtual brelo::String getUnavailableMessage(Layer* layer) { return brelo::String(); }
    virtual bool handlesTouchUnderWindow(const brelo::PointerPosition& p, brelo::ViewWindow* window) { return false; }
    virtual bool isFigureEditing() const { return false; }
    virtual bool canSwitchToEraser() const { return false; }
    virtual bool hasTemporaryEraserMode() const { return false; }
    virtual void setTemporaryEraserMode(bool on) {}

    // The listener its touch handlers report to.
    void setEventListener(CanvasPaintToolEventListener* value) { eventListener = value; }
    CanvasPaintToolEventListener* getEventListener() const { return eventListener; }

    // A brush-kind tool (brush, eraser, smudge, blur, special) with its brush size in canvas
    // pixels, and whether its stroke follows a stabilised position.
    virtual bool isBrushBaseTool() const { return false; }
    virtual float getBrushSize() const { return 0.0f; }
    virtual bool isStabilizing() const { return false; }
    // A colour picker's answer at the end of its touch: false when it is none.
    virtual bool getPickedColors(bool onSelectionLayer, brelo::Color* picked, brelo::Color* toUse) { return false; }
    // The tool type a colour picker gives way to when it was the current tool.
    virtual int32_t getReturnToolType() const { return 0; }

    // Before the canvas draws, and its overlay on the canvas (drawn size, zoom, opacity).
    virtual void preDraw() {}
    virtual void drawCanvasOverlay(const brelo::Vector& size, float zoom, float alpha) {}
    // Its overlay over the whole screen, after the screen's controls.
    virtual void drawOverlay() {}

private:
    CanvasPaintToolEventListener* eventListener = nullptr;
    bool touching = false;
    bool selected = false;
    bool started = false;
    bool active = false;
};

// Builds the paint tool of a CurrentToolType; null when that tool's subsystem is not part
// of the program, and the tool is then not offered.
class CanvasPaintToolFactory {
public:
    virtual ~CanvasPaintToolFactory() = default;
    virtual std::unique_ptr<CanvasPaintTool> createPaintTool(int32_t toolType) = 0;
};

// Told when the pen's eraser end switches the tool for one stroke: the first operation for
// a tool that has an eraser mode of its own, the second for a switch to the eraser and for
// the switch back.
class CanvasTemporaryToolListener {
public:
    virtual ~CanvasTemporaryToolListener() = default;
    virtual void onTemporaryEraserMode() {}
    virtual void onTemporaryToolSwitched() {}
};

}  // namespace veskpaint
