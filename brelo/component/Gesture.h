#pragma once

#include <cstdint>

#include "brelo/geometry/Vector.h"
#include "brelo/input/PointerButtonType.h"
#include "brelo/input/PointerPosition.h"

namespace brelo {

// The recogniser a component owns: it receives the component's raw touch and pointer
// events, with the component's own arguments, unless the component refused them. Every
// event is ignored unless a recogniser overrides it.
class Gesture {
public:
    Gesture() = default;
    Gesture(const Gesture&) = delete;
    Gesture& operator=(const Gesture&) = delete;
    virtual ~Gesture() = default;

    virtual void handleTwoFingerTouchBegan() {}
    virtual void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {}
    virtual void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {}
    virtual void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {}
    virtual void handleTouchEntered(const PointerPosition& position, double time) {}
    virtual void handleTouchExited(const PointerPosition& position, double time) {}
    virtual void onTap(const PointerPosition& position, double time) {}
    virtual void onDoubleTap(const PointerPosition& position, double time) {}
    virtual void handleTouchMoved(const PointerPosition& position, double time) {}
    virtual void handleMultiTouchMoved(const PointerPosition& position, double time, uint64_t touchCount) {}
    // midpoint: the middle of the two pointers' positions.
    virtual void handleTwoFingerTouchMoved(const PointerPosition& first, const PointerPosition& second,
                                           const Vector& midpoint, double time, bool flag) {}
    virtual void handleTwoFingerRotated(float degrees, const Vector& centre, double time, bool flag) {}
    virtual void handleTwoFingerCenterMoved(const PointerPosition& midpoint, double time, bool flag) {}
    virtual void handleTouchRetargeted(const PointerPosition& position, double time) {}

    virtual void handlePointerPressed(int32_t pointerIndex, const PointerPosition& position, PointerButtonType button,
                                      double time) {}
    virtual void handlePointerMoved(int32_t pointerIndex, const PointerPosition& position, double time) {}
    virtual void handlePointerReleased(int32_t pointerIndex, const PointerPosition& position, PointerButtonType button,
                                       double time) {}
    virtual void handlePointerUpdated(int32_t pointerIndex, const PointerPosition& position, double time) {}
    virtual void handlePointerCancelled(int32_t pointerIndex, const PointerPosition& position,
                                        PointerButtonType button, double time) {}
    virtual void handlePointerEntered(int32_t pointerIndex, const PointerPosition& position, double time) {}
    virtual void handlePointerExited(int32_t pointerIndex, const PointerPosition& position, double time) {}
    virtual void handlePointerClicked(int32_t pointerIndex, const PointerPosition& position, PointerButtonType button,
                                      double time) {}
    virtual void handlePointerDoubleClicked(int32_t pointerIndex, const PointerPosition& position,
                                            PointerButtonType button, double time) {}
    // True when the scroll was not consumed and goes on to the next component.
    virtual bool handlePointerScrolled(int32_t pointerIndex, const PointerPosition& position, const Vector& delta,
                                       double time) {
        return true;
    }
};

}  // namespace brelo
