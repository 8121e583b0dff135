#pragma once

namespace brelo {

class TapGesture;
class Vector;

// Hears the taps of a tap gesture.
class TapGestureListener {
public:
    virtual ~TapGestureListener() = default;
    virtual void onTap(TapGesture* gesture, const Vector& position) {}
};

}  // namespace brelo
