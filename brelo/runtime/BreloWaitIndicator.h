#pragma once

#include <memory>

#include "brelo/engine/Object.h"
#include "brelo/engine/String.h"
#include "brelo/engine/WeakProvider.h"

namespace brelo {

class DataInputStream;
class DataOutputStream;
class Lock;
class WaitIndicatorHost;

// The process-wide busy state: shown (and input blocked) while the engine starts or any
// wait request lives. Requests come from BreloWaitIndicatorScope on any thread; every
// change is passed to the host's view under the indicator's lock.
class BreloWaitIndicator : public Object, public WeakProvider {
public:
    static constexpr char32_t kLockName[] = U"BreloWaitIndicatorLock";

    explicit BreloWaitIndicator(WaitIndicatorHost* engine);
    ~BreloWaitIndicator() override;

    // One request more (add) or less, of the persistent or the temporary kind; the delay
    // is passed to the view with a show.
    void requestWait(bool add, bool persistent, double delay);
    void startInitializationMode();
    void endInitializationMode();
    // Sends the whole state to the view (after a restore).
    void updateCurrentState();

    void setIsShowProgressBar(bool value);
    void setIsShowMessage(bool value);
    void setMessage(const String& text);
    // Keeping minimum <= value <= maximum by moving the others.
    void setProgressBarMinValue(int value);
    void setProgressBarMaxValue(int value);
    // Clamped into the range; the animated flag is the view's business.
    void setProgressBarValue(int value, bool animated);
    void setProgressStep(int value);
    int getProgressStep() const;

    bool isInitializationMode() const;
    // A request of either kind lives.
    bool isWaiting() const;
    bool isVisible() const;
    int getPersistentRequestCount() const;
    int getTemporaryRequestCount() const;
    bool getIsShowMessage() const;
    String getMessage() const;
    bool getIsShowProgressBar() const;
    int getProgressBarMinValue() const;
    int getProgressBarMaxValue() const;
    int getProgressBarValue() const;
    float getProgressFraction() const;

    // The persistent part, inside the engine's saved state; a null stream does nothing.
    // Reading does not reach the view (updateCurrentState does).
    void readState(DataInputStream* in);
    void writeState(DataOutputStream* out);

private:
    // Under the lock.
    bool visibleLocked() const;
    float fractionLocked() const;
    void sendFractionLocked();

    WaitIndicatorHost* engine;
    std::unique_ptr<Lock> lock;
    bool initializationMode = false;
    int persistentRequestCount = 0;
    int temporaryRequestCount = 0;
    bool messageVisible = false;
    String message;
    bool progressBarVisible = false;
    int progressMinimum = 0;
    int progressMaximum = 0;
    int progressValue = 0;
    int progressStep = 0;
};

}  // namespace brelo
