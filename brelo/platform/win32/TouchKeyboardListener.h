#pragma once

namespace brelo {

class Rectangle;

// Told where the touch keyboard moves over the view, on the main thread. The defaults do
// nothing.
class TouchKeyboardListener {
public:
    virtual ~TouchKeyboardListener() = default;
    virtual void onTouchKeyboardShow(const Rectangle& from, const Rectangle& to) {}
    virtual void onTouchKeyboardHide(const Rectangle& from, const Rectangle& to) {}
    virtual void onTouchKeyboardChange(const Rectangle& from, const Rectangle& to) {}
};

}  // namespace brelo
