#pragma once

namespace brelo {

class Timer;

// Told about a timer on the main thread. The defaults do nothing.
class TimerEventListener {
public:
    virtual ~TimerEventListener() = default;
    virtual void onTimerStart(Timer* timer) {}
    virtual void onTimerStop(Timer* timer) {}
    virtual void onTimerElapsed(Timer* timer) {}
};

}  // namespace brelo
