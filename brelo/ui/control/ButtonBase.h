#pragma once

#include <cstdint>

#include "brelo/ui/control/Control.h"

namespace brelo {

class ButtonBaseEventListener;

// A control that reports every touch it receives to one listener, after its own pressed
// state has followed the touch.
class ButtonBase : public Control {
public:
    // A drag that starts on a button goes to a scrolling ancestor moving the same way.
    static constexpr uint8_t kButtonDragHandOff = 1;

    ButtonBase();
    explicit ButtonBase(int32_t id);
    ButtonBase(int32_t id, float x, float y, float width, float height);
    ButtonBase(float x, float y, float width, float height);

    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchEntered(const PointerPosition& position, double time) override;
    void handleTouchExited(const PointerPosition& position, double time) override;
    void onTap(const PointerPosition& position, double time) override;
    void onDoubleTap(const PointerPosition& position, double time) override;
    void handleTouchMoved(const PointerPosition& position, double time) override;
    // The screen's press handling delivers a press held past the hold time this way.
    void handleTouchRetargeted(const PointerPosition& position, double time) override;
    // A press held past the hold time, from the screen's press handling.
    virtual void onLongPress(const PointerPosition& position, double time);
    void clearEventListeners() override { listener = nullptr; }

    void setEventListener(ButtonBaseEventListener* value) { listener = value; }
    ButtonBaseEventListener* getEventListener() const { return listener; }

private:
    ButtonBaseEventListener* listener = nullptr;
};

}  // namespace brelo
