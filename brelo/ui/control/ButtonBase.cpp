#include "brelo/ui/control/ButtonBase.h"

#include "brelo/ui/control/ButtonBaseEventListener.h"

namespace brelo {

ButtonBase::ButtonBase() {
    setDragHandOffMode(kButtonDragHandOff);
}

ButtonBase::ButtonBase(int32_t id) : Control(id) {
    setDragHandOffMode(kButtonDragHandOff);
}

ButtonBase::ButtonBase(int32_t id, float x, float y, float width, float height) : Control(id, x, y, width, height) {
    setDragHandOffMode(kButtonDragHandOff);
}

ButtonBase::ButtonBase(float x, float y, float width, float height) : Control(x, y, width, height) {
    setDragHandOffMode(kButtonDragHandOff);
}

void ButtonBase::handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {
    Control::handleTouchPressed(position, time, touchCount);
    if (listener != nullptr && !isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        listener->onButtonPress(this, position, touchCount);
    }
}

void ButtonBase::handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {
    Control::handleTouchReleased(position, time, touchCount);
    if (listener != nullptr && !isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        listener->onButtonRelease(this, position, touchCount);
    }
}

void ButtonBase::handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {
    Control::handleTouchCancelled(position, time, touchCount);
    if (listener != nullptr && !isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        listener->onButtonCancel(this, position, touchCount);
    }
}

void ButtonBase::handleTouchEntered(const PointerPosition& position, double time) {
    Control::handleTouchEntered(position, time);
    if (listener != nullptr && !isTouchEventRefused(1)) {
        listener->onButtonTouchEnter(this, position);
    }
}

void ButtonBase::handleTouchExited(const PointerPosition& position, double time) {
    Control::handleTouchExited(position, time);
    if (listener != nullptr && !isTouchEventRefused(1)) {
        listener->onButtonTouchLeave(this, position);
    }
}

void ButtonBase::onTap(const PointerPosition& position, double time) {
    Control::onTap(position, time);
    if (listener != nullptr && !isTouchEventRefused(1)) {
        listener->onButtonTap(this, position);
    }
}

void ButtonBase::onDoubleTap(const PointerPosition& position, double time) {
    Control::onDoubleTap(position, time);
    if (listener != nullptr && !isTouchEventRefused(1)) {
        listener->onButtonDoubleTap(this, position);
    }
}

void ButtonBase::handleTouchMoved(const PointerPosition& position, double time) {
    Control::handleTouchMoved(position, time);
    if (listener != nullptr && !isTouchEventRefused(1)) {
        listener->onButtonMove(this, position);
    }
}

void ButtonBase::handleTouchRetargeted(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Control::handleTouchRetargeted(position, time);
    onLongPress(position, time);
}

void ButtonBase::onLongPress(const PointerPosition& position, double time) {
    if (listener != nullptr && !isTouchEventRefused(1)) {
        listener->onButtonLongPress(this, position);
    }
}

}  // namespace brelo
