#pragma once

#include "brelo/ui/gesture/TouchGesture.h"

namespace brelo {

class TapGestureListener;

// Reports the taps the screen recognised on its component to a listener, while enabled.
class TapGesture : public TouchGesture {
public:
    explicit TapGesture(Control* target) : TouchGesture(target) {}

    using TouchGesture::onTap;
    void onTap(const Vector& position, double time) override;

    // Not owned; whoever sets it clears it before the listener goes.
    void setListener(TapGestureListener* value) { listener = value; }
    TapGestureListener* getListener() const { return listener; }

private:
    TapGestureListener* listener = nullptr;
};

}  // namespace brelo
