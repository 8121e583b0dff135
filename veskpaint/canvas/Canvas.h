#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/gesture/TwoFingersGestureListener.h"
#include "veskpaint/canvas/LinearTransform.h"

namespace brelo {
class ViewWindow;
}  // namespace brelo

namespace veskpaint {

class CanvasGesture;
class CanvasPaintTool;
class CanvasTemporaryToolListener;
class CanvasView;
class PanZoomChunk;

// The control the artwork is shown, painted and navigated on. It is itself the moving
// picture: its position, rotation and size are the view transform and its zoom the scale,
// so panning, zooming and turning the view move, turn and resize this control. Drawing it
// draws the composed layers and the tools' overlays; pointer input becomes touch calls of
// the current paint tool in canvas pixels. Main thread only.
class Canvas : public brelo::Control, public brelo::TwoFingersGestureListener {
public:
    static constexpr int32_t kControlId = 512;
    static constexpr float kMinScaleFactor = 0.3f;
    static constexpr float kRulerMinScaleFactor = 1.0f / 13.0f;
    static constexpr float kZoomInFactor = 1.5f;
    static constexpr float kZoomOutFactor = 0.6666667f;
    // Palm rejection type that keeps fingers away while a pen is down.
    static constexpr int32_t kPalmRejectionPen = 2;

    Canvas(int32_t id, float artworkWidth, float artworkHeight, CanvasView* view);
    ~Canvas() override;

    CanvasView* getCanvasView() const { return canvasView; }
    CanvasGesture* getCanvasGesture() const { return gesture; }

    // View state.
    LinearTransform getCurrentTransform() const;
    LinearTransform getFitTransform() const { return fitTransform; }
    LinearTransform getLinearTransform(bool live) const;
    void setRelativeTransform(const LinearTransformInfo& transform, bool notify);
    void setDisplaySize(const brelo::Vector& size, bool animate);
    float getZoom() const { return zoom; }
    void setZoom(float value);
    void setZoom(float value, bool notify, bool synchronise);
    float getFitScale() const { return fitScale; }
    const brelo::Vector& getArtworkSize() const { return artworkSize; }
    void setArtworkSize(const brelo::Vector& size);
    virtual void setArtworkSizeOrdered(const brelo::Vector& size);
    float getMaxZoom() const;
    static float getMaxZoom(float viewMinSide, float artworkMinSide);
    void fitToView(bool notify, bool record);
    void resetTransform(int32_t quarterTurns, bool notify);
    void fitToViewRect(const brelo::Rectangle& rect, const brelo::Vector& size, int32_t turns, bool remember);
    void fitToViewRect(const brelo::Rectangle& rect, const brelo::Vector& size, int32_t turns, int32_t defaultTurns,
                       bool remember);
    // The fit alone, for a given primary monitor size in layout points (the monitor decides
    // which way round the artwork is measured).
    void fitToViewRectForMonitor(const brelo::Rectangle& rect, const brelo::Vector& size, int32_t turns,
                                 int32_t defaultTurns, bool remember, const brelo::Vector& monitor);
    void zoomBy(float factor);
    void rotateBy(float degrees);
    void toggleSavedView();
    bool hasSavedView() const { return savedRelativeTransform != nullptr; }
    void onRotationSettingChanged();
    void updateGestureBounds();
    brelo::Vector clampTranslation(const brelo::Vector& translation, float zoomValue, float rotationValue) const;
    LinearTransform clampRelativeTransform(const brelo::Vector& translation, float scale, float rotationValue) const;
    brelo::Vector transformPointWithRelative(const LinearTransformInfo& relative, const brelo::Vector& p) const;
    brelo::Vector inverseTransformPointWithRelative(const LinearTransformInfo& relative, const brelo::Vector& q) const;
    brelo::Vector canvasToView(const brelo::Vector& p) const;
    brelo::Vector viewToCanvas(const brelo::Vector& q) const;
    brelo::Vector canvasToPixels(const brelo::Vector& p) const;
    void startPanZoomRecord();
    void commitPanZoomRecord();
    PanZoomChunk* getPanZoomRecord() const { return panZoomChunk.get(); }
    void setLongPressSetting(int32_t value);
    double getLongPressDuration() const { return longPressDuration; }
    bool isGestureActive() const { return gestureActive; }
    bool isRotationEnabled() const;

    // Quarter turns.
    int32_t getQuarterTurnIndex() const;
    int32_t getRelativeQuarterTurnIndex() const;
    float getRightAngleRotationDegrees() const { return static_cast<float>(artworkQuarterTurns) * 90.0f; }
    brelo::Vector getRotationOriginOffset() const;
    float getRelativeRotation(bool live) const;
    float getRelativeScale(bool live) const;
    static float addQuarterTurnOffset(int32_t type, const brelo::Vector& offset, brelo::Vector* point);
    int32_t getArtworkQuarterTurns() const { return artworkQuarterTurns; }
    void setArtworkQuarterTurns(int32_t value) { artworkQuarterTurns = value; }
    int32_t getFitQuarterTurns() const { return fitQuarterTurns; }
    int32_t getFitOrientation() const { return fitOrientation; }
    bool isFitTurnedOdd() const { return fitTurnedOdd; }

    // Drawing.
    void drawContent() override;
    bool isDrawingEnabled() const { return drawingEnabled; }
    void setIsDrawingEnabled(bool value) { drawingEnabled = value; }
    bool isFirstDrawPending() const { return firstDrawPending; }
    bool isLayerInitializationStarted() const { return layerInitializationStarted; }
    bool getShouldDrawCanvasElements() const { return shouldDrawCanvasElements; }
    void setShouldDrawCanvasElements(bool value) { shouldDrawCanvasElements = value; }

    // Layers: the first draw starts their initialisation; the screen is told when ready.
    void startLayerInitialization();

    void handleTouchRetargeted(const brelo::PointerPosition& p, double time) override { handleLongPress(p, time); }

    // Input routing.
    void handleTouchPressed(const brelo::PointerPosition& p, double time, uint64_t touchCount) override;
    void handleTouchMoved(const brelo::PointerPosition& p, double time) override;
    void handleTouchReleased(const brelo::PointerPosition& p, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const brelo::PointerPosition& p, double time, uint64_t touchCount) override;
    void onTap(const brelo::PointerPosition& p, double time) override;
    virtual void handleLongPress(const brelo::PointerPosition& p, double time);
    virtual bool handlePenTakeover(const brelo::PointerPosition& p, double time);
    void handleTwoFingerTouchMoved(const brelo::PointerPosition& first, const brelo::PointerPosition& second,
                                   double time, bool close) override;
    void handleTwoFingerRotated(float degrees, const brelo::Vector& centre, double time, bool close) override;
    void handleTwoFingerCenterMoved(const brelo::PointerPosition& midpoint, double time, bool close) override;
    void handlePointerPressed(int32_t index, const brelo::PointerPosition& p, brelo::PointerButtonType button,
                              double time) override;
    bool handlePointerScrolled(int32_t index, const brelo::PointerPosition& p, const brelo::Vector& delta,
                               double time) override;
    bool isInputBlocked(int32_t kind) const;
    virtual bool isBusy() const;
    virtual CanvasPaintTool* getCurrentPaintTool() const;
    virtual brelo::ViewWindow* getFrontWindow() const;
    virtual brelo::PointerPosition makeLocalPointerPosition(const brelo::PointerPosition& p) const;
    virtual brelo::PointerPosition toCanvasPointerPosition(const brelo::PointerPosition& local, double time) const;
    virtual brelo::PointerPosition viewToCanvasPointerPosition(const brelo::PointerPosition& p) const;
    virtual bool isPositionAcceptedByTool(const brelo::PointerPosition& p) const;
    bool isActiveTouchPosition(const brelo::PointerPosition& p) const;
    bool isWithinTapSlop(const brelo::PointerPosition& local) const;
    bool canUseTemporarySpuit(const brelo::PointerPosition& p) const;
    void startTemporarySpuit(const brelo::PointerPosition& p, int32_t button);
    void moveTemporarySpuit(const brelo::PointerPosition& p);
    void endTemporarySpuit(const brelo::PointerPosition& p, int32_t button);
    void cancelTemporarySpuit();
    void cancelTemporarySpuitIfPointer(const brelo::PointerPosition& p, int32_t button);
    CanvasPaintTool* ensureTemporarySpuitTool();
    CanvasPaintTool* getTemporarySpuitTool() const { return temporarySpuitTool.get(); }
    bool isTemporarySpuitActive() const { return temporarySpuitActive; }
    void cancelAll(bool redraw);
    void restoreTemporaryTool();
    void setTemporaryToolListener(CanvasTemporaryToolListener* value) { temporaryToolListener = value; }
    bool isTouchActive() const { return touchActive; }
    bool isToolTouchActive() const { return toolTouchActive; }
    bool isToolTemporarilySwitched() const { return toolTemporarilySwitched; }
    int32_t getFingerCount() const { return fingerCount; }
    bool getShowRefusalOnRelease() const { return showRefusalOnRelease; }
    void clearShowRefusalOnRelease() { showRefusalOnRelease = false; }

    // Two-finger gesture.
    void onTwoFingersGestureBegan(brelo::TwoFingersGesture* g, int count, int source) override;
    void onTwoFingersGestureMoved(brelo::TwoFingersGesture* g, const brelo::Vector& oldPosition,
                                  const brelo::Vector& newPosition, int count, int source) override;
    void onTwoFingersGestureScaled(brelo::TwoFingersGesture* g, float oldScale, float newScale, int count,
                                   int source) override;
    void onTwoFingersGestureRotated(brelo::TwoFingersGesture* g, float oldDegrees, float newDegrees, int count,
                                    int source) override;
    void onTwoFingersGestureEnded(brelo::TwoFingersGesture* g, int count, int source) override;
    void onTwoFingersGestureCancelled(brelo::TwoFingersGesture* g, int count, int source) override;
    brelo::Vector getGestureDragOrigin() const;

private:
    void createInitialLayer();
    void initializeLayerFinish();
    void synchroniseGestureScale();
    void fitAndCenter(bool applyZoom);
    LinearTransform computeFitTransform(const brelo::Rectangle& rect, const brelo::Vector& size, int32_t turns,
                                        int32_t defaultTurns, bool remember);
    brelo::Rectangle getCanvasArea() const;
    brelo::Rectangle getClampArea() const;
    void writeSizeDirectly();
    bool isPalmCompatible(const brelo::PointerPosition& p, const brelo::PointerPosition& first) const;
    bool isTouchLikePointer(const brelo::PointerPosition& p) const;
    void addFinger(const brelo::PointerPosition& p);
    void removeFinger(const brelo::PointerPosition& p);
    void setGestureTouchMode();
    void abandonToolTouch(CanvasPaintTool* tool, bool finish);
    void finishRelease();
    void switchTemporaryEraser(CanvasPaintTool* tool, const brelo::PointerPosition& p);

    CanvasView* canvasView = nullptr;
    CanvasGesture* gesture = nullptr;
    bool drawingEnabled = true;
    bool firstDrawPending = true;
    bool layerInitializationStarted = false;
    float zoom = 1.0f;
    brelo::Vector artworkSize;
    std::unique_ptr<PanZoomChunk> panZoomChunk;
    int32_t artworkQuarterTurns = 0;
    LinearTransform fitTransform;
    LinearTransform relativeTransform;
    std::unique_ptr<LinearTransform> savedRelativeTransform;

    // Input state.
    bool touchActive = false;
    bool touchRejected = false;
    int32_t fingerCount = 0;
    std::set<int32_t> fingerIds;
    brelo::Vector pressPosition;
    brelo::Vector lastPosition;
    brelo::PointerPosition firstPointer;
    double pressTime = 0.0;
    float movementSum = 0.0f;
    bool showRefusalOnRelease = false;
    bool toolTouchActive = false;
    bool toolTemporarilySwitched = false;
    int32_t temporarilyReplacedToolType = 0;
    CanvasTemporaryToolListener* temporaryToolListener = nullptr;
    bool temporarySpuitActive = false;
    std::unique_ptr<CanvasPaintTool> temporarySpuitTool;
    int32_t temporarySpuitPointerId = -1;
    int32_t temporarySpuitButton = 0;

    bool pressureSensitive = true;
    bool shouldDrawCanvasElements = true;
    bool hasInitialImage = false;
    int32_t fitQuarterTurns = 0;
    int32_t rememberedQuarterTurns = 0;
    bool hasRememberedQuarterTurns = false;
    float fitScale = 1.0f;
    int32_t fitOrientation = 0;
    float fitOrientationAngle = 0.0f;
    bool fitOrientationOdd = false;
    bool fitTurnedOdd = false;
    bool gestureActive = false;
    int32_t gestureQuarterTurnIndex = 0;
    double longPressDuration = 0.5;
};

}  // namespace veskpaint
