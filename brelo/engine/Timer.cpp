#include "brelo/engine/Timer.h"

#include <atomic>

#include "brelo/engine/Exception.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/engine/TimerService.h"

namespace brelo {

namespace {

std::atomic<TimerService*> timerAdapter{nullptr};

}  // namespace

Timer::Timer(TimerEventListener* listener, double intervalSeconds, bool repeats)
    : listener(listener), interval(intervalSeconds), repeats(repeats) {}

Timer::~Timer() {
    TimerService* adapter = timerAdapter.load();
    if (timerId > 0 && adapter != nullptr) {
        adapter->stopTimer(timerId);
    }
}

void Timer::setTimerAdapter(TimerService* adapter) {
    timerAdapter.store(adapter);
}

TimerService* Timer::getTimerAdapter() {
    return timerAdapter.load();
}

void Timer::start() {
    if (timerId > 0) {
        return;
    }
    TimerService* adapter = timerAdapter.load();
    if (adapter == nullptr) {
        throw Exception(kErrorInvalidState, U"The timer adapter is not set.");
    }
    timerId = adapter->startTimer(this);
    if (listener != nullptr) {
        listener->onTimerStart(this);
    }
}

void Timer::stop() {
    if (timerId <= 0) {
        return;
    }
    int id = timerId;
    timerId = 0;
    if (TimerService* adapter = timerAdapter.load()) {
        adapter->stopTimer(id);
    }
    if (listener != nullptr) {
        listener->onTimerStop(this);
    }
}

void Timer::notifyElapsed() {
    if (listener != nullptr) {
        listener->onTimerElapsed(this);
    }
    if (!repeats) {
        stop();
    }
}

}  // namespace brelo
