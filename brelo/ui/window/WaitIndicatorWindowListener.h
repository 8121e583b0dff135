#pragma once

namespace brelo {

class WaitIndicatorWindow;

// Hears that the user asked to cancel the wait, on the main thread. The window does not
// close itself: the listener flags its task as cancelled and closes the window when the
// task stops.
class WaitIndicatorWindowListener {
public:
    virtual ~WaitIndicatorWindowListener() = default;
    virtual void onWaitIndicatorWindowCancel(WaitIndicatorWindow* window) {}
};

}  // namespace brelo
