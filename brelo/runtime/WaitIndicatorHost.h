#pragma once

#include "brelo/engine/String.h"

namespace brelo {

class BreloWaitIndicator;

// What the wait indicator and its scopes need of the engine that owns them: the
// indicator itself, the input re-evaluation, and the platform view that draws it.
class WaitIndicatorHost {
public:
    virtual ~WaitIndicatorHost() = default;

    virtual BreloWaitIndicator* getWaitIndicator() const = 0;
    // Re-evaluates whether input reaches the views; acts on the main thread only.
    virtual void updateInputState() = 0;

    // The view's indicator; any thread (the view replays other threads' calls on the main
    // thread). Nothing when there is no view.
    virtual void setWaitIndicatorVisible(bool visible, double delaySeconds) = 0;
    virtual void setWaitIndicatorMessageVisible(bool visible) = 0;
    virtual void setWaitIndicatorMessage(const String& text) = 0;
    virtual void setWaitIndicatorProgressBarVisible(bool visible) = 0;
    // 0 to 1.
    virtual void setWaitIndicatorProgressValue(float value) = 0;
};

}  // namespace brelo
