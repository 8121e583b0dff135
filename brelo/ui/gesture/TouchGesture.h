#pragma once

#include <cstdint>

#include "brelo/component/Gesture.h"

namespace brelo {

class Control;

// The gesture base that real gestures derive from: it counts the touches it is told about
// and turns the count's transitions into hooks (first touch began, moved, ended or was
// cancelled; a second touch began; two touches moved, turned or ended). Taps, double taps
// and long presses are decided by the screen and only passed on. Every hook is empty.
class TouchGesture : public Gesture {
public:
    static constexpr int32_t kFlagEnabled = 0x1;
    static constexpr int32_t kFlagCancelled = 0x2;

    explicit TouchGesture(Control* target);

    // Hooks.
    virtual void onDisabled() {}
    virtual void onEnabled() {}
    virtual void onTouchBegan(const PointerPosition& position, double time, uint64_t count) {}
    virtual void onTouchEntered(const PointerPosition& position, double time) {}
    virtual void onTouchMoved(const PointerPosition& position, double time) {}
    virtual void onMultiTouchMoved(const PointerPosition& position, double time, uint64_t count) {}
    virtual void onTouchExited(const PointerPosition& position, double time) {}
    virtual void onTouchEnded(const PointerPosition& position, double time) {}
    virtual void onTouchCancelled(const PointerPosition& position, double time) {}
    virtual void onTap(const Vector& position, double time) {}
    virtual void onDoubleTap(const Vector& position, double time) {}
    virtual void onLongPress(const Vector& position, double time) {}
    virtual void onTwoTouchesBegan(const PointerPosition& position, double time, uint64_t count) {}
    virtual void onTwoTouchesMoving() {}
    virtual void onTwoTouchesMoved(const PointerPosition& first, const PointerPosition& second, const Vector& centre,
                                   double time, bool close) {}
    virtual void onTwoTouchesRotated(float degrees, const Vector& centre, double time, bool close) {}
    virtual void onTwoTouchesCentreMoved(const PointerPosition& centre, double time, bool close) {}
    virtual void onTwoTouchesEnded(const PointerPosition& position, double time) {}
    virtual void onTwoTouchesCancelled(const PointerPosition& position, double time) {}
    virtual void setTarget(Control* value) { target = value; }

    // The component's touch events, dispatched by the touch count.
    void handleTwoFingerTouchBegan() override;
    void handleTouchPressed(const PointerPosition& position, double time, uint64_t count) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t count) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t count) override;
    void handleTouchEntered(const PointerPosition& position, double time) override;
    void handleTouchExited(const PointerPosition& position, double time) override;
    void onTap(const PointerPosition& position, double time) override { onTap(position.position, time); }
    void onDoubleTap(const PointerPosition& position, double time) override { onDoubleTap(position.position, time); }
    void handleTouchMoved(const PointerPosition& position, double time) override;
    void handleMultiTouchMoved(const PointerPosition& position, double time, uint64_t count) override;
    void handleTwoFingerTouchMoved(const PointerPosition& first, const PointerPosition& second, const Vector& centre,
                                   double time, bool close) override;
    void handleTwoFingerRotated(float degrees, const Vector& centre, double time, bool close) override;
    void handleTwoFingerCenterMoved(const PointerPosition& centre, double time, bool close) override;
    // The screen's long press.
    void handleTouchRetargeted(const PointerPosition& position, double time) override;

    void setEnabled(bool enabled);
    bool isEnabled() const { return (flags & kFlagEnabled) != 0; }
    bool isCancelled() const { return (flags & kFlagCancelled) != 0; }
    Control* getTarget() const { return target; }
    int32_t getFlags() const { return flags; }
    int32_t getTouchCount() const { return touchCount; }

protected:
    Control* target = nullptr;
    int32_t flags = kFlagEnabled;
    int32_t touchCount = 0;

private:
    void release(const PointerPosition& position, double time, bool cancelled);
};

}  // namespace brelo
