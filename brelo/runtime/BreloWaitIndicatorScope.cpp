#include "brelo/runtime/BreloWaitIndicatorScope.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "brelo/runtime/BreloWaitIndicator.h"
#include "brelo/runtime/WaitIndicatorHost.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"

namespace brelo {

namespace {

// The indicator's progress bar back at rest, as a scope that showed it leaves it.
void resetProgressBar(BreloWaitIndicator* target) {
    target->setIsShowProgressBar(false);
    target->setProgressBarMinValue(0);
    target->setProgressBarMaxValue(0);
    target->setProgressBarValue(0, false);
    target->setProgressStep(0);
}

Weak<BreloWaitIndicator> indicatorOf(WaitIndicatorHost* engine) {
    BreloWaitIndicator* target = engine != nullptr ? engine->getWaitIndicator() : nullptr;
    return target != nullptr ? target->getWeak<BreloWaitIndicator>() : Weak<BreloWaitIndicator>();
}

}  // namespace

BreloWaitIndicatorScope::BreloWaitIndicatorScope(WaitIndicatorHost* engine) : indicator(indicatorOf(engine)) {}

BreloWaitIndicatorScope::BreloWaitIndicatorScope(WaitIndicatorHost* engine, bool persistent, double delay)
    : indicator(indicatorOf(engine)), registered(true), persistent(persistent) {
    if (WeakLock<BreloWaitIndicator> target = indicator.lock()) {
        target->requestWait(true, persistent, delay);
    }
}

BreloWaitIndicatorScope::BreloWaitIndicatorScope(BreloWaitIndicatorScope&& other) noexcept
    : indicator(other.indicator),
      registered(std::exchange(other.registered, false)),
      persistent(std::exchange(other.persistent, false)),
      delay(std::exchange(other.delay, 0.0)),
      messageSet(std::exchange(other.messageSet, false)),
      message(std::exchange(other.message, String())),
      progressSet(std::exchange(other.progressSet, false)),
      progressMinimum(std::exchange(other.progressMinimum, 0)),
      progressMaximum(std::exchange(other.progressMaximum, 0)),
      progressValue(std::exchange(other.progressValue, 0)),
      progressStep(std::exchange(other.progressStep, 0)) {}

BreloWaitIndicatorScope::~BreloWaitIndicatorScope() {
    WeakLock<BreloWaitIndicator> target = indicator.lock();
    if (!target) {
        return;
    }
    if (messageSet) {
        target->setMessage(String());
        target->setIsShowMessage(false);
    }
    if (progressSet) {
        resetProgressBar(target.get());
        clearProgress();
    }
    if (registered) {
        target->requestWait(false, persistent, delay);
    }
}

void BreloWaitIndicatorScope::clearProgress() {
    progressSet = false;
    progressMinimum = 0;
    progressMaximum = 0;
    progressValue = 0;
    progressStep = 0;
}

void BreloWaitIndicatorScope::showProgressBar(int minimum, int maximum, int value, int step, bool animated) {
    WeakLock<BreloWaitIndicator> target = indicator.lock();
    if (!target) {
        return;
    }
    progressSet = true;
    progressMinimum = minimum;
    progressMaximum = maximum;
    progressValue = value;
    progressStep = step;
    target->setProgressBarMinValue(minimum);
    target->setProgressBarMaxValue(maximum);
    target->setProgressBarValue(value, animated);
    target->setProgressStep(step);
    target->setIsShowProgressBar(true);
}

void BreloWaitIndicatorScope::setProgressRange(int minimum, int maximum) {
    WeakLock<BreloWaitIndicator> target = indicator.lock();
    if (!target) {
        return;
    }
    progressMinimum = minimum;
    progressMaximum = maximum;
    target->setProgressBarMinValue(minimum);
    target->setProgressBarMaxValue(maximum);
}

void BreloWaitIndicatorScope::setProgressValue(int value, bool animated) {
    WeakLock<BreloWaitIndicator> target = indicator.lock();
    if (!target) {
        return;
    }
    progressValue = value;
    target->setProgressBarValue(value, animated);
}

void BreloWaitIndicatorScope::stepProgress(bool animated) {
    WeakLock<BreloWaitIndicator> target = indicator.lock();
    if (!target) {
        return;
    }
    // Saturating: a long run of steps (or a restored value) must not wrap around.
    const int64_t next = static_cast<int64_t>(progressValue) + progressStep;
    progressValue = static_cast<int>(std::clamp<int64_t>(next, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    target->setProgressBarValue(progressValue, animated);
}

void BreloWaitIndicatorScope::hideProgressBar() {
    WeakLock<BreloWaitIndicator> target = indicator.lock();
    if (!target) {
        return;
    }
    resetProgressBar(target.get());
    clearProgress();
}

void BreloWaitIndicatorScope::setMessage(const String& text) {
    WeakLock<BreloWaitIndicator> target = indicator.lock();
    if (!target) {
        return;
    }
    messageSet = true;
    message = text;
    target->setMessage(text);
}

void BreloWaitIndicatorScope::readState(DataInputStream* in) {
    if (in == nullptr || !indicator.get()) {
        return;
    }
    // Read whole before anything changes: a short record leaves the scope as it was.
    const bool readRegistered = in->readBoolean();
    const bool readPersistent = in->readBoolean();
    const double readDelay = in->readDouble();
    const bool readMessageSet = in->readBoolean();
    const String readMessage = readMessageSet ? in->readUTF() : String();
    const bool readProgressSet = in->readBoolean();
    int values[4] = {0, 0, 0, 0};
    if (readProgressSet) {
        for (int& value : values) {
            value = in->readInt();
        }
    }
    registered = readRegistered;
    persistent = readPersistent;
    delay = readDelay;
    messageSet = readMessageSet;
    message = readMessage;
    progressSet = readProgressSet;
    progressMinimum = values[0];
    progressMaximum = values[1];
    progressValue = values[2];
    progressStep = values[3];
}

void BreloWaitIndicatorScope::writeState(DataOutputStream* out) {
    if (out == nullptr || !indicator.get()) {
        return;
    }
    out->writeBoolean(registered);
    out->writeBoolean(persistent);
    out->writeDouble(delay);
    out->writeBoolean(messageSet);
    if (messageSet) {
        out->writeUTF(message);
    }
    out->writeBoolean(progressSet);
    if (progressSet) {
        out->writeInt(progressMinimum);
        out->writeInt(progressMaximum);
        out->writeInt(progressValue);
        out->writeInt(progressStep);
    }
}

}  // namespace brelo
