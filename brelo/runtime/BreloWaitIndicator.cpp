#include "brelo/runtime/BreloWaitIndicator.h"

#include <algorithm>
#include <cstdint>

#include "brelo/runtime/WaitIndicatorHost.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/thread/Lock.h"
#include "brelo/thread/LockScope.h"

namespace brelo {

BreloWaitIndicator::BreloWaitIndicator(WaitIndicatorHost* engine)
    : engine(engine), lock(std::make_unique<Lock>(true, String(kLockName))) {}

BreloWaitIndicator::~BreloWaitIndicator() {
    // Scopes on other threads must find the indicator gone before its lock goes.
    setDestroyed<BreloWaitIndicator>();
}

bool BreloWaitIndicator::visibleLocked() const {
    return initializationMode || persistentRequestCount > 0 || temporaryRequestCount > 0;
}

float BreloWaitIndicator::fractionLocked() const {
    // In 64 bits: a range across the whole int span must not overflow.
    const int64_t range = static_cast<int64_t>(progressMaximum) - progressMinimum;
    if (range <= 0) {
        return 0.0f;
    }
    return static_cast<float>(static_cast<int64_t>(progressValue) - progressMinimum) / static_cast<float>(range);
}

void BreloWaitIndicator::sendFractionLocked() {
    engine->setWaitIndicatorProgressValue(fractionLocked());
}

void BreloWaitIndicator::requestWait(bool add, bool persistent, double delay) {
    LockScope scope(lock.get());
    const bool before = visibleLocked();
    int& counter = persistent ? persistentRequestCount : temporaryRequestCount;
    if (add) {
        ++counter;
        if (!before && visibleLocked()) {
            engine->updateInputState();
            engine->setWaitIndicatorVisible(true, delay);
        }
        return;
    }
    counter = std::max(counter - 1, 0);
    if (before && !visibleLocked()) {
        engine->updateInputState();
        engine->setWaitIndicatorVisible(false, delay);
    }
}

void BreloWaitIndicator::startInitializationMode() {
    LockScope scope(lock.get());
    if (initializationMode) {
        return;
    }
    initializationMode = true;
    if (persistentRequestCount <= 0 && temporaryRequestCount <= 0) {
        engine->updateInputState();
        engine->setWaitIndicatorVisible(true, 0.0);
    }
}

void BreloWaitIndicator::endInitializationMode() {
    LockScope scope(lock.get());
    if (!initializationMode) {
        return;
    }
    initializationMode = false;
    if (persistentRequestCount <= 0 && temporaryRequestCount <= 0) {
        engine->updateInputState();
        engine->setWaitIndicatorVisible(false, 0.0);
    }
}

void BreloWaitIndicator::updateCurrentState() {
    LockScope scope(lock.get());
    engine->setWaitIndicatorVisible(visibleLocked(), 0.0);
    engine->setWaitIndicatorMessageVisible(messageVisible);
    engine->setWaitIndicatorMessage(message);
    engine->setWaitIndicatorProgressValue(fractionLocked());
    engine->setWaitIndicatorProgressBarVisible(progressBarVisible);
}

void BreloWaitIndicator::setIsShowProgressBar(bool value) {
    LockScope scope(lock.get());
    if (progressBarVisible != value) {
        progressBarVisible = value;
        engine->setWaitIndicatorProgressBarVisible(value);
    }
}

void BreloWaitIndicator::setIsShowMessage(bool value) {
    LockScope scope(lock.get());
    if (messageVisible != value) {
        messageVisible = value;
        engine->setWaitIndicatorMessageVisible(value);
    }
}

void BreloWaitIndicator::setMessage(const String& text) {
    LockScope scope(lock.get());
    if (message != text) {
        message = text;
        engine->setWaitIndicatorMessage(message);
    }
}

void BreloWaitIndicator::setProgressBarMinValue(int value) {
    LockScope scope(lock.get());
    if (progressMinimum == value) {
        return;
    }
    progressMinimum = value;
    progressMaximum = std::max(progressMaximum, value);
    progressValue = std::max(progressValue, value);
    sendFractionLocked();
}

void BreloWaitIndicator::setProgressBarMaxValue(int value) {
    LockScope scope(lock.get());
    if (progressMaximum == value) {
        return;
    }
    progressMaximum = value;
    progressMinimum = std::min(progressMinimum, value);
    progressValue = std::min(progressValue, value);
    sendFractionLocked();
}

void BreloWaitIndicator::setProgressBarValue(int value, bool animated) {
    LockScope scope(lock.get());
    // Compared as asked for: an out-of-range value asked for again is sent again.
    if (progressValue == value) {
        return;
    }
    progressValue = std::max(progressMinimum, std::min(value, progressMaximum));
    sendFractionLocked();
}

void BreloWaitIndicator::setProgressStep(int value) {
    LockScope scope(lock.get());
    progressStep = value;
}

int BreloWaitIndicator::getProgressStep() const {
    LockScope scope(lock.get());
    return progressStep;
}

bool BreloWaitIndicator::isInitializationMode() const {
    LockScope scope(lock.get());
    return initializationMode;
}

bool BreloWaitIndicator::isWaiting() const {
    LockScope scope(lock.get());
    return persistentRequestCount > 0 || temporaryRequestCount > 0;
}

bool BreloWaitIndicator::isVisible() const {
    LockScope scope(lock.get());
    return visibleLocked();
}

int BreloWaitIndicator::getPersistentRequestCount() const {
    LockScope scope(lock.get());
    return persistentRequestCount;
}

int BreloWaitIndicator::getTemporaryRequestCount() const {
    LockScope scope(lock.get());
    return temporaryRequestCount;
}

bool BreloWaitIndicator::getIsShowMessage() const {
    LockScope scope(lock.get());
    return messageVisible;
}

String BreloWaitIndicator::getMessage() const {
    LockScope scope(lock.get());
    return message;
}

bool BreloWaitIndicator::getIsShowProgressBar() const {
    LockScope scope(lock.get());
    return progressBarVisible;
}

int BreloWaitIndicator::getProgressBarMinValue() const {
    LockScope scope(lock.get());
    return progressMinimum;
}

int BreloWaitIndicator::getProgressBarMaxValue() const {
    LockScope scope(lock.get());
    return progressMaximum;
}

int BreloWaitIndicator::getProgressBarValue() const {
    LockScope scope(lock.get());
    return progressValue;
}

float BreloWaitIndicator::getProgressFraction() const {
    LockScope scope(lock.get());
    return fractionLocked();
}

void BreloWaitIndicator::readState(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    // Read whole before anything changes: a short record leaves the indicator as it was.
    const int persistent = in->readInt();
    const bool progressVisible = in->readBoolean();
    const int minimum = in->readInt();
    const int maximum = in->readInt();
    const int value = in->readInt();
    const int step = in->readInt();
    const bool showMessage = in->readBoolean();
    const String text = in->readUTF();
    LockScope scope(lock.get());
    // A damaged record must not leave a count that a later request cannot lift above 0,
    // nor a value outside its range.
    persistentRequestCount = std::max(persistent, 0);
    progressBarVisible = progressVisible;
    progressMinimum = minimum;
    progressMaximum = std::max(maximum, minimum);
    progressValue = std::max(progressMinimum, std::min(value, progressMaximum));
    progressStep = step;
    messageVisible = showMessage;
    message = text;
}

void BreloWaitIndicator::writeState(DataOutputStream* out) {
    if (out == nullptr) {
        return;
    }
    LockScope scope(lock.get());
    out->writeInt(persistentRequestCount);
    out->writeBoolean(progressBarVisible);
    out->writeInt(progressMinimum);
    out->writeInt(progressMaximum);
    out->writeInt(progressValue);
    out->writeInt(progressStep);
    out->writeBoolean(messageVisible);
    out->writeUTF(message);
}

}  // namespace brelo
