#pragma once

namespace brelo {

class ScreenWindow;

// Lets the code that opened a screen window take its result when it closes, instead of the
// engine.
class ScreenWindowListener {
public:
    virtual ~ScreenWindowListener() = default;
    // True when the result was taken; false makes the frame window ask again later.
    virtual bool onScreenWindowClose(ScreenWindow* window) { return true; }
};

}  // namespace brelo
