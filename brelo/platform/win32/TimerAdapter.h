#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "brelo/engine/Object.h"
#include "brelo/engine/TimerService.h"
#include "brelo/thread/TaskObject.h"

namespace brelo {

class Lock;

// Runs framework timers as timers of one Win32 timer queue. Expiries arrive on a thread
// of the queue and reach the timer on the main thread as main-thread tasks; intervals
// below 16 ms raise the system timer resolution to 1 ms while they run.
class TimerAdapter : public Object, public TaskObject, public TimerService {
public:
    static constexpr uint64_t kErrorFailedInitialize = 0x0001001000000000ULL;
    static constexpr double kHighResolutionInterval = 0.016;
    static constexpr int kTaskTimerElapsed = 100;

    struct CallbackParameter {
        TimerAdapter* adapter;
        int timerId;
    };

    struct Entry {
        Timer* timer = nullptr;
        void* platformTimer = nullptr;
        bool highResolution = false;
        std::unique_ptr<CallbackParameter> callbackParameter;
    };

    // Throws Exception when the timer queue cannot be made.
    TimerAdapter();
    ~TimerAdapter() override;

    int startTimer(Timer* timer) override;
    void stopTimer(int timerId) override;
    void runTask(int what, void* parameter) override;

    static void timerCallback(void* parameter, uint8_t timerOrWaitFired);

private:
    void releaseResolution(bool highResolution);

    std::unordered_map<int, Entry> timers;
    void* timerQueue = nullptr;
    std::unique_ptr<Lock> timersLock;
    int highResolutionCount = 0;
    int lastTimerId = 0;
};

}  // namespace brelo
