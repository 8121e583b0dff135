#pragma once

namespace brelo {

class ScrollableControl;
class Vector;

// Every phase of a scroll. Held as a plain pointer: whoever sets it clears it before dying.
class ScrollableControlListener {
public:
    virtual ~ScrollableControlListener() = default;
    virtual void onScrollStarted(ScrollableControl* control) {}
    virtual void onScrollInteractionStarted(ScrollableControl* control) {}
    virtual void onScrollInteractionEnded(ScrollableControl* control, bool cancelled) {}
    virtual void onScrollEnded(ScrollableControl* control, bool animated) {}
    virtual void onScrollOffsetChanged(ScrollableControl* control, const Vector& oldOffset,
                                       const Vector& newOffset) {}
    virtual void onScrollPageChanged(ScrollableControl* control, int oldX, int oldY, int newX, int newY) {}
};

}  // namespace brelo
