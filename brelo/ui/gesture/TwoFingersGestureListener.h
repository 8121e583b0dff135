#pragma once

namespace brelo {

class TwoFingersGesture;
class Vector;

// Hears what a two-finger gesture did to its target and from which input: source 0 two
// fingers, 1 one finger or a key-modified drag, 2 the wheel.
class TwoFingersGestureListener {
public:
    virtual ~TwoFingersGestureListener() = default;
    virtual void onTwoFingersGestureBegan(TwoFingersGesture* gesture, int count, int source) {}
    virtual void onTwoFingersGestureMoved(TwoFingersGesture* gesture, const Vector& oldPosition,
                                          const Vector& newPosition, int count, int source) {}
    virtual void onTwoFingersGestureScaled(TwoFingersGesture* gesture, float oldScale, float newScale, int count,
                                           int source) {}
    virtual void onTwoFingersGestureRotated(TwoFingersGesture* gesture, float oldDegrees, float newDegrees, int count,
                                            int source) {}
    virtual void onTwoFingersGestureEnded(TwoFingersGesture* gesture, int count, int source) {}
    virtual void onTwoFingersGestureCancelled(TwoFingersGesture* gesture, int count, int source) {}
};

}  // namespace brelo
