#pragma once

namespace brelo {

class Win32Window;

// Receives the ticks of a window timer.
class WindowTimerListener {
public:
    virtual ~WindowTimerListener() = default;
    virtual void onWindowTimer(Win32Window* window, int parameter) {}
};

}  // namespace brelo
