#include "brelo/ui/gesture/TouchGesture.h"

#include <algorithm>

namespace brelo {

TouchGesture::TouchGesture(Control* target) : target(target) {}

void TouchGesture::setEnabled(bool enabled) {
    if (isEnabled() == enabled) {
        return;
    }
    flags = enabled ? (flags | kFlagEnabled) : (flags & ~kFlagEnabled);
    if (enabled) {
        onEnabled();
    } else {
        onDisabled();
    }
}

void TouchGesture::handleTwoFingerTouchBegan() {
    if (touchCount == 2) {
        onTwoTouchesMoving();
    }
}

void TouchGesture::handleTouchPressed(const PointerPosition& position, double time, uint64_t count) {
    // A first touch while touches are still counted means a release was lost.
    if (count == 1 && touchCount != 0) {
        touchCount = 0;
    }
    ++touchCount;
    if (touchCount == 1) {
        flags &= ~kFlagCancelled;
        onTouchBegan(position, time, count);
    } else if (touchCount == 2) {
        onTwoTouchesBegan(position, time, count);
    }
}

void TouchGesture::release(const PointerPosition& position, double time, bool cancelled) {
    const int32_t before = touchCount;
    touchCount = std::max(touchCount - 1, 0);
    if (before == 2) {
        if (cancelled) {
            onTwoTouchesCancelled(position, time);
        } else {
            onTwoTouchesEnded(position, time);
        }
    } else if (touchCount == 0) {
        if (cancelled) {
            onTouchCancelled(position, time);
        } else {
            onTouchEnded(position, time);
        }
    }
}

void TouchGesture::handleTouchReleased(const PointerPosition& position, double time, uint64_t count) {
    release(position, time, false);
}

void TouchGesture::handleTouchCancelled(const PointerPosition& position, double time, uint64_t count) {
    flags |= kFlagCancelled;
    release(position, time, true);
}

void TouchGesture::handleTouchEntered(const PointerPosition& position, double time) {
    if (touchCount == 1) {
        onTouchEntered(position, time);
    }
}

void TouchGesture::handleTouchExited(const PointerPosition& position, double time) {
    if (touchCount == 1) {
        onTouchExited(position, time);
    }
}

void TouchGesture::handleTouchMoved(const PointerPosition& position, double time) {
    if (touchCount == 1) {
        onTouchMoved(position, time);
    } else if (touchCount == 0) {
        handleTouchPressed(position, time, 1);
    }
}

void TouchGesture::handleMultiTouchMoved(const PointerPosition& position, double time, uint64_t count) {
    if (touchCount < 1) {
        handleTouchPressed(position, time, count);
    } else {
        onMultiTouchMoved(position, time, count);
    }
}

void TouchGesture::handleTwoFingerTouchMoved(const PointerPosition& first, const PointerPosition& second,
                                             const Vector& centre, double time, bool close) {
    if (touchCount == 2) {
        onTwoTouchesMoved(first, second, centre, time, close);
    }
}

void TouchGesture::handleTwoFingerRotated(float degrees, const Vector& centre, double time, bool close) {
    if (touchCount == 2) {
        onTwoTouchesRotated(degrees, centre, time, close);
    }
}

void TouchGesture::handleTwoFingerCenterMoved(const PointerPosition& centre, double time, bool close) {
    if (touchCount == 2) {
        onTwoTouchesCentreMoved(centre, time, close);
    }
}

void TouchGesture::handleTouchRetargeted(const PointerPosition& position, double time) {
    if (touchCount == 1) {
        onLongPress(position.position, time);
    }
}

}  // namespace brelo
