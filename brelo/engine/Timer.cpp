#include "brelo/engine/Timer.h"

#include <atomic>

#include "brelo/engine/Exception.h"
#include "brelo/engine/RenderRequester.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/engine/TimerService.h"

namespace brelo {

namespace {

constexpr int32_t kFramesPerExpiry = 1;

std::atomic<TimerService*> timerAdapter{nullptr};
std::atomic<RenderRequester*> timerRenderRequester{nullptr};

}  // namespace

Timer::~Timer() {
    if (running) {
        stop();
    }
}

void Timer::setTimerAdapter(TimerService* adapter) {
    timerAdapter.store(adapter);
}

TimerService* Timer::getTimerAdapter() {
    return timerAdapter.load();
}

void Timer::setRenderRequester(RenderRequester* requester) {
    timerRenderRequester.store(requester);
}

RenderRequester* Timer::getRenderRequester() {
    return timerRenderRequester.load();
}

void Timer::setInterval(double seconds) {
    if (!running) {
        interval = seconds;
    }
}

void Timer::setRepeat(bool value) {
    if (!running) {
        repeat = value;
    }
}

void Timer::start() {
    if (running) {
        return;
    }
    TimerService* adapter = timerAdapter.load();
    if (adapter == nullptr) {
        throw Exception(kErrorInvalidState, U"The timer adapter is not set.");
    }
    platformTimerId = adapter->startTimer(this);
    running = true;
    ++startCount;
    if (WeakLock<TimerEventListener> target = listener.lock()) {
        target->onTimerStart(this);
    }
}

void Timer::stop() {
    if (!running) {
        return;
    }
    TimerService* adapter = timerAdapter.load();
    if (adapter != nullptr && platformTimerId > 0) {
        adapter->stopTimer(platformTimerId);
        platformTimerId = 0;
    }
    running = false;
    if (WeakLock<TimerEventListener> target = listener.lock()) {
        target->onTimerStop(this);
    }
}

void Timer::fire() {
    const int startsBefore = startCount;
    if (WeakLock<TimerEventListener> target = listener.lock()) {
        target->onTimerElapsed(this);
    }
    // Read after the listener: it may have changed them.
    const bool repeating = repeat;
    const bool render = requestRender;
    // A one-shot timer that the listener stopped and started again is a new timer:
    // stopping it here would lose the re-arming.
    if (!repeating && startCount == startsBefore) {
        stop();
    }
    if (render) {
        if (RenderRequester* requester = timerRenderRequester.load()) {
            requester->requestRender(kFramesPerExpiry);
        }
    }
}

}  // namespace brelo
