#pragma once

#include <cstdint>

namespace brelo {

class ButtonBase;
struct PointerPosition;

// Every touch a button receives, with the button first. Held as a plain pointer: whoever
// sets it clears it before dying.
class ButtonBaseEventListener {
public:
    virtual ~ButtonBaseEventListener() = default;
    virtual void onButtonPress(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) {}
    virtual void onButtonRelease(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) {}
    virtual void onButtonCancel(ButtonBase* button, const PointerPosition& position, uint64_t touchCount) {}
    virtual void onButtonTouchEnter(ButtonBase* button, const PointerPosition& position) {}
    virtual void onButtonTouchLeave(ButtonBase* button, const PointerPosition& position) {}
    virtual void onButtonTap(ButtonBase* button, const PointerPosition& position) {}
    virtual void onButtonDoubleTap(ButtonBase* button, const PointerPosition& position) {}
    virtual void onButtonMove(ButtonBase* button, const PointerPosition& position) {}
    virtual void onButtonLongPress(ButtonBase* button, const PointerPosition& position) {}
};

}  // namespace brelo
