#pragma once

namespace brelo {

class Timer;

// The platform's ticking of framework timers (the platform layer implements it and
// registers it with Timer::setTimerAdapter).
class TimerService {
public:
    virtual ~TimerService() = default;
    // The id of the started platform timer; 0 for a null timer.
    virtual int startTimer(Timer* timer) = 0;
    // Ids of 0 or less and unknown ids do nothing.
    virtual void stopTimer(int timerId) = 0;
};

}  // namespace brelo
