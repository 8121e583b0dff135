#pragma once

namespace brelo {

class Timer;

// Told about a timer on the main thread; held weakly by the timer, so implementers are
// WeakProviders.
class TimerEventListener {
public:
    virtual ~TimerEventListener() = default;
    virtual void onTimerStart(Timer* timer) = 0;
    virtual void onTimerStop(Timer* timer) = 0;
    virtual void onTimerElapsed(Timer* timer) = 0;
};

}  // namespace brelo
