#pragma once

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/engine/WeakProvider.h"

namespace brelo {

class BreloWaitIndicator;
class DataInputStream;
class DataOutputStream;
class WaitIndicatorHost;

// Holds one wait request (when registered) and the message and progress bar it showed,
// and gives them all back when it ends. Usable on any thread; once the engine's
// indicator is gone every operation does nothing.
class BreloWaitIndicatorScope : public WeakProvider {
public:
    // Registers nothing.
    explicit BreloWaitIndicatorScope(WaitIndicatorHost* engine);
    // Registers one request of that kind; the delay applies to its show only.
    BreloWaitIndicatorScope(WaitIndicatorHost* engine, bool persistent, double delay);
    // Takes over everything other holds; other then releases nothing.
    BreloWaitIndicatorScope(BreloWaitIndicatorScope&& other) noexcept;
    BreloWaitIndicatorScope& operator=(BreloWaitIndicatorScope&&) = delete;
    ~BreloWaitIndicatorScope() override;

    void showProgressBar(int minimum, int maximum, int value, int step, bool animated);
    void setProgressRange(int minimum, int maximum);
    void setProgressValue(int value, bool animated);
    // The scope's value plus its step.
    void stepProgress(bool animated);
    void hideProgressBar();
    void setMessage(const String& text);

    // Restores the fields only: a restored registered scope releases a request that came
    // back with the indicator's saved count.
    void readState(DataInputStream* in);
    void writeState(DataOutputStream* out);

    bool getIsRegistered() const { return registered; }
    bool getIsPersistent() const { return persistent; }

private:
    void clearProgress();

    Weak<BreloWaitIndicator> indicator;
    bool registered = false;
    bool persistent = false;
    double delay = 0.0;
    bool messageSet = false;
    String message;
    bool progressSet = false;
    int progressMinimum = 0;
    int progressMaximum = 0;
    int progressValue = 0;
    int progressStep = 0;
};

}  // namespace brelo
