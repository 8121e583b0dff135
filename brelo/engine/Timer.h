#pragma once

#include <cstdint>

#include "brelo/engine/Weak.h"

namespace brelo {

class RenderRequester;
class TimerEventListener;
class TimerService;

// A one-shot or repeating timer for UI code. It has no thread: the platform's timer
// service delivers every expiry on the main thread through fire(). Main thread only.
class Timer {
public:
    static constexpr uint64_t kErrorInvalidState = 0x0001000200000000ULL;

    Timer() = default;
    explicit Timer(int id) : id(id) {}
    explicit Timer(double intervalSeconds) : interval(intervalSeconds) {}
    Timer(double intervalSeconds, bool repeat) : interval(intervalSeconds), repeat(repeat) {}
    Timer(int id, double intervalSeconds, bool repeat) : id(id), interval(intervalSeconds), repeat(repeat) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    // Stops a running timer (telling the listener).
    virtual ~Timer();

    static void setTimerAdapter(TimerService* adapter);
    static TimerService* getTimerAdapter();
    // Where each expiry asks for a new frame; null asks nobody.
    static void setRenderRequester(RenderRequester* requester);
    static RenderRequester* getRenderRequester();

    // Nothing while running. Throws Exception when no timer service is registered or the
    // service cannot make the timer; the timer then stays stopped.
    void start();
    // Nothing while stopped.
    void stop();
    // One expiry, from the timer service on the main thread.
    void fire();

    bool isRunning() const { return running; }
    int getId() const { return id; }
    double getInterval() const { return interval; }
    bool getIsRepeat() const { return repeat; }
    bool getIsRequestRender() const { return requestRender; }
    // Ignored while running: the service armed the timer with the old values.
    void setInterval(double seconds);
    void setRepeat(bool value);
    // Takes effect at the next expiry.
    void setIsRequestRender(bool value) { requestRender = value; }

    // Assigned by the owner before start.
    Weak<TimerEventListener> listener;

private:
    int id = 0;
    bool requestRender = true;
    int platformTimerId = 0;
    double interval = 0.0;
    bool repeat = false;
    bool running = false;
    int startCount = 0;
};

}  // namespace brelo
