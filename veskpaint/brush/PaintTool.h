#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/input/PointerPosition.h"

namespace veskpaint {

class Layer;
class PaintToolEventListener;

// The base of every canvas tool. The editing screen selects, starts and activates the
// current tool, each step with its flag set just before its hook, and takes them down in
// reverse order; it routes the pointer samples of the canvas to the touch operations and
// calls processPendingWork once per frame. Main thread only.
class PaintTool {
public:
    // Refusal codes of checkLayerDrawable besides the layer's own.
    static constexpr int32_t kLayerDrawable = 0;
    static constexpr int32_t kLayerRefused = 1;
    static constexpr int32_t kToolUnavailable = 2;
    static constexpr int16_t kNoBrushKind = 5;
    static constexpr int32_t kNoDrawingMode = 12;

    PaintTool() = default;
    PaintTool(const PaintTool&) = delete;
    PaintTool& operator=(const PaintTool&) = delete;
    virtual ~PaintTool() = default;

    // --- Lifecycle, driven by the editing screen.
    void select();
    void deselect();
    // An accepted press (layer code 0 while the tool is ready) activates the tool and starts
    // the touch; a refused one deactivates it and cancels the touch. Returns whether accepted.
    bool pressTouch(const brelo::PointerPosition& sample, int32_t layerCode);
    void cancelPressedTouch();
    bool getIsSelected() const { return isSelected; }
    bool getIsStarted() const { return isStarted; }
    bool getIsActive() const { return isActive; }

    virtual void onSelect() {}
    virtual void onDeselect() {}
    virtual void onStart() {}
    virtual void onStop() {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onToolReleased() {}
    virtual bool isReady() const { return isSelected && isStarted && isActive; }

    virtual int32_t getToolType() const = 0;
    brelo::String getToolTypeName() const { return getToolTypeNameOf(getToolType()); }
    // "Brush", "Eraser", "Spuit", ... by tool type; empty for an unknown type.
    static brelo::String getToolTypeNameOf(int32_t toolType);
    virtual int32_t checkLayerDrawable(const Layer* layer) const = 0;
    virtual bool isStrokeTool() const { return false; }
    virtual int16_t getBrushKind() const { return kNoBrushKind; }
    virtual int32_t getDrawingModeType() const { return kNoDrawingMode; }

    // --- Touches, in canvas coordinates.
    virtual void startTouch(const brelo::PointerPosition& sample) = 0;
    virtual void moveTouch(const brelo::PointerPosition& sample) = 0;
    virtual void endTouch(const brelo::PointerPosition& sample) = 0;
    virtual void clickTouch(const brelo::PointerPosition& sample) = 0;
    virtual bool acceptsEnteringTouch() const = 0;
    virtual void enterTouch(const brelo::PointerPosition& sample) = 0;
    virtual void cancelTouch() = 0;
    virtual void processPendingWork() = 0;
    virtual void processQueuedTouchEvents() {}
    virtual void finishPendingStroke() {}
    virtual void update() {}

    void setPaintToolEventListener(PaintToolEventListener* listener) { eventListener = listener; }
    PaintToolEventListener* getPaintToolEventListener() const { return eventListener; }

private:
    bool isSelected = false;
    bool isStarted = false;
    bool isActive = false;
    PaintToolEventListener* eventListener = nullptr;
};

}  // namespace veskpaint
