#pragma once

#include <cstdint>

#include "brelo/engine/Object.h"

namespace brelo {

class TimerEventListener;
class TimerService;

// A platform-neutral timer: an interval, a repeat flag and a listener. The process-wide
// timer service does the ticking and calls notifyElapsed on the main thread.
class Timer : public Object {
public:
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;

    // The listener is borrowed.
    Timer(TimerEventListener* listener, double intervalSeconds, bool repeats);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer() override;

    static void setTimerAdapter(TimerService* adapter);
    static TimerService* getTimerAdapter();

    // Nothing while running. Throws Exception when no timer service is registered.
    void start();
    void stop();
    void notifyElapsed();

    bool isRunning() const { return timerId > 0; }
    double getInterval() const { return interval; }
    bool getRepeats() const { return repeats; }

private:
    TimerEventListener* listener;
    double interval;
    bool repeats;
    int timerId = 0;
};

}  // namespace brelo
