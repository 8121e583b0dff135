#pragma once

namespace brelo {

// Gesture notifications passed from the screen to its windows and lists: 1 and 2 come from
// two- and three-finger taps, 3 asks a scrolling list to go to its top.
class GestureTouchEventListener {
public:
    static constexpr int kTwoFingerTap = 1;
    static constexpr int kThreeFingerTap = 2;
    static constexpr int kScrollToTop = 3;

    virtual ~GestureTouchEventListener() = default;
    // True when the notification was taken.
    virtual bool onGestureTouch(int gesture) { return false; }
};

}  // namespace brelo
