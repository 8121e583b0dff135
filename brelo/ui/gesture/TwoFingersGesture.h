#pragma once

#include <cstdint>
#include <memory>

#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/gesture/TouchGesture.h"
#include "brelo/ui/gesture/ViewGestureTranslatorListener.h"

namespace brelo {

class TwoFingersGestureListener;
class View;
class ViewGestureTranslator;

// Moves, zooms and turns its target directly: two fingers pan with their centre, pinch to
// scale and turn to rotate; optionally one finger pans; through its translator key-modified
// drags and the wheel do the same. The scale snaps to 1 or a fit scale, the position to the
// fit position and the rotation to quarter turns; a snap holds for half a second. The
// target's size is always scale x base size. Main thread only.
class TwoFingersGesture : public TouchGesture, public ViewGestureTranslatorListener {
public:
    static constexpr int32_t kFlagFitSnap = 0x8;
    static constexpr int32_t kFlagSnapScaleOne = 0x10;
    static constexpr int32_t kFlagSnapFitWidth = 0x20;
    static constexpr int32_t kFlagSnapFitHeight = 0x40;
    static constexpr int32_t kFlagRotationSnap = 0x80;
    static constexpr int32_t kFlagFitLock = 0x100;
    static constexpr int32_t kFlagScaleOneLock = 0x200;
    static constexpr int32_t kFlagFitWidthLock = 0x400;
    static constexpr int32_t kFlagFitHeightLock = 0x800;
    static constexpr int32_t kFlagScaleOneArmed = 0x1000;
    static constexpr int32_t kFlagFitWidthArmed = 0x2000;
    static constexpr int32_t kFlagFitHeightArmed = 0x4000;
    static constexpr int32_t kFlagOneFingerPan = 0x8000;
    static constexpr int32_t kFlagRotationEnabled = 0x10000;
    static constexpr int32_t kFlagKeepInArea = 0x20000;
    static constexpr int32_t kFlagCompensateOffset = 0x40000;
    static constexpr int32_t kScaleLocks = kFlagScaleOneLock | kFlagFitWidthLock | kFlagFitHeightLock;
    static constexpr int32_t kArmedSnaps = kFlagScaleOneArmed | kFlagFitWidthArmed | kFlagFitHeightArmed;

    static constexpr int kSourceTwoFingers = 0;
    static constexpr int kSourceOneFinger = 1;
    static constexpr int kSourceWheel = 2;
    // Fingers closer than this never pinch or turn the target.
    static constexpr float kCloseDistance = 100.0f;

    explicit TwoFingersGesture(Control* target);
    ~TwoFingersGesture() override;

    void setListener(TwoFingersGestureListener* value) { listener = value; }
    void setFlags(int32_t value) { flags = value; }
    void setFitSize(const Vector& value) { fitSize = value; }
    void setBaseSize(const Vector& value) { baseSize = value; }
    void setRotationSnapStep(float value) { rotationSnapStep = value; }
    void setScale(float value, bool clamp, bool notify);
    void setMinScale(float value, bool clamp);
    void setMaxScale(float value, bool clamp);
    void setRotationEnabled(bool value);
    void setFitRectangle(const Rectangle& value);
    void setMovableArea(const Rectangle& area, bool constrainNow);
    void setWheelZoomStopFactor(float value);
    void setView(View* view);
    void syncWithTarget();
    void commitPendingTranslation();
    float getScale() const { return scale; }
    float getMinScale() const { return minScale; }
    float getMaxScale() const { return maxScale; }
    const Vector& getAccumulatedPosition() const { return position; }
    float getAccumulatedRotation() const { return rotation; }
    ViewGestureTranslator* getTranslator() const { return translator.get(); }
    float getFitWidthScale() const;
    float getFitHeightScale() const;
    static Vector constrainToArea(const Vector& position, const Vector& size, float degrees, const Rectangle& area);

    virtual void onPanBegan(const PointerPosition& p, double time);
    virtual void onPanEnded(const PointerPosition& p, double time);
    virtual void onPanCancelled(const PointerPosition& p, double time);
    virtual void onPinchBegan(const PointerPosition& p, double time);
    virtual void onPinchEnded(const PointerPosition& p, double time);
    virtual void onPinchCancelled(const PointerPosition& p, double time);
    virtual void translate(const Vector& delta, double time, int count, int source);
    virtual void scaleAround(float value, const Vector& centre, double time);
    virtual void applyTransform(const Vector& centre, double time, int count, int source);
    virtual void onTranslationComputed() {}
    virtual void onRotationComputed() {}
    virtual void onScaleComputed() {}

    // Hooks of the touch count.
    void onDisabled() override;
    void onEnabled() override;
    void onTouchBegan(const PointerPosition& p, double time, uint64_t count) override;
    void onTouchMoved(const PointerPosition& p, double time) override;
    void onTouchEnded(const PointerPosition& p, double time) override;
    void onTouchCancelled(const PointerPosition& p, double time) override;
    void onTwoTouchesBegan(const PointerPosition& p, double time, uint64_t count) override;
    void onTwoTouchesMoving() override;
    void onTwoTouchesMoved(const PointerPosition& first, const PointerPosition& second, const Vector& centre,
                           double time, bool close) override;
    void onTwoTouchesRotated(float degrees, const Vector& centre, double time, bool close) override;
    void onTwoTouchesCentreMoved(const PointerPosition& centre, double time, bool close) override;
    void onTwoTouchesEnded(const PointerPosition& p, double time) override;
    void onTwoTouchesCancelled(const PointerPosition& p, double time) override;
    void setTarget(Control* value) override;

    // Events from the component.
    void handleTouchPressed(const PointerPosition& p, double time, uint64_t count) override;
    void handleTouchReleased(const PointerPosition& p, double time, uint64_t count) override;
    void handleTouchCancelled(const PointerPosition& p, double time, uint64_t count) override;
    void handleTouchMoved(const PointerPosition& p, double time) override;
    void handleTwoFingerTouchMoved(const PointerPosition& first, const PointerPosition& second, const Vector& centre,
                                   double time, bool close) override;
    void handleTwoFingerRotated(float degrees, const Vector& centre, double time, bool close) override;
    void handleTwoFingerCenterMoved(const PointerPosition& centre, double time, bool close) override;
    void handlePointerPressed(int32_t slot, const PointerPosition& p, PointerButtonType button, double time) override;
    void handlePointerMoved(int32_t slot, const PointerPosition& p, double time) override;
    void handlePointerReleased(int32_t slot, const PointerPosition& p, PointerButtonType button, double time) override;
    void handlePointerUpdated(int32_t slot, const PointerPosition& p, double time) override;
    void handlePointerCancelled(int32_t slot, const PointerPosition& p, PointerButtonType button, double time) override;
    void handlePointerEntered(int32_t slot, const PointerPosition& p, double time) override;
    void handlePointerExited(int32_t slot, const PointerPosition& p, double time) override;
    bool handlePointerScrolled(int32_t slot, const PointerPosition& p, const Vector& delta, double time) override;

    // The translator's gestures.
    void onViewGestureBegan(ViewGestureTranslator* source, const PointerPosition& p) override;
    void onViewGesturePanned(ViewGestureTranslator* source, const Vector& delta, double time) override;
    void onViewGestureZoomed(ViewGestureTranslator* source, float newScale, float oldScale, const Vector& centre,
                             bool byWheel, double time) override;
    void onViewGestureRotated(ViewGestureTranslator* source, float newDegrees, float oldDegrees, const Vector& centre,
                              bool byWheel, double time) override;
    void onViewGestureEnded(ViewGestureTranslator* source, const PointerPosition& p) override;

private:
    void announce(int source);
    void endAnnounced(bool cancelled);
    PointerPosition compensated(const PointerPosition& p) const;
    Vector compensation() const;
    bool isApproachingFitScale(float current, float next, float fit, float limit) const;
    Vector getFitPosition(const Vector& size, float degrees) const;
    bool isNearFitPosition() const;
    void snapToFit(double time);
    void armFitSnap();
    void resetGestureState();
    void clampScale();
    void applySize();
    void expireFitLock(double time);
    bool has(int32_t bit) const { return (flags & bit) != 0; }
    void set(int32_t bit, bool on) { flags = on ? (flags | bit) : (flags & ~bit); }
    int countFor() const;

    TwoFingersGestureListener* listener = nullptr;
    Vector fitSize;
    float rotationSnapStep = 90.0f;
    float scaleSnapTolerance = 0.1f;
    float rotationSnapTolerance = 5.0f;
    double fitLockTime = 0.0;
    double scaleLockTime = 0.0;
    double lockDuration = 0.5;
    Vector baseSize;
    float scale = 1.0f;
    float minScale = 0.0f;
    float maxScale;
    float wheelZoomStopFactor = 1.0f;
    Rectangle fitRectangle;
    Rectangle movableArea;
    Vector pendingTranslation;
    Vector position;
    float pendingRotation = 0.0f;
    float rotation = 0.0f;
    float pendingScale = 0.0f;
    std::unique_ptr<ViewGestureTranslator> translator;
    bool touchGestureActive = false;
    bool translatorGestureActive = false;
    Vector anchorPosition;
    float anchorRotation = 0.0f;
    int lastSource = 0;
};

}  // namespace brelo
