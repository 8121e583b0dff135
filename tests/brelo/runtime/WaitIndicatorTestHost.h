#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "brelo/runtime/BreloWaitIndicator.h"
#include "brelo/runtime/WaitIndicatorHost.h"

namespace brelo::testing {

// Stands in for the engine and its platform view: owns an indicator and records, in order,
// every call that would reach the view. Thread-safe, as the view is.
class RecordingWaitIndicatorHost : public WaitIndicatorHost {
public:
    RecordingWaitIndicatorHost() : indicator(std::make_unique<BreloWaitIndicator>(this)) {}

    BreloWaitIndicator* getWaitIndicator() const override { return indicator.get(); }
    void updateInputState() override { record("input"); }
    void setWaitIndicatorVisible(bool visible, double delaySeconds) override {
        record((visible ? "show " : "hide ") + std::to_string(delaySeconds));
    }
    void setWaitIndicatorMessageVisible(bool visible) override { record(visible ? "message on" : "message off"); }
    void setWaitIndicatorMessage(const String& text) override { record("message '" + text.toStdString() + "'"); }
    void setWaitIndicatorProgressBarVisible(bool visible) override { record(visible ? "bar on" : "bar off"); }
    void setWaitIndicatorProgressValue(float value) override { record("fraction " + std::to_string(value)); }

    std::vector<std::string> takeCalls() {
        std::lock_guard<std::mutex> guard(mutex);
        return std::move(calls);
    }
    int count(const std::string& prefix) {
        std::lock_guard<std::mutex> guard(mutex);
        int n = 0;
        for (const std::string& call : calls) {
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }

    std::unique_ptr<BreloWaitIndicator> indicator;

private:
    void record(std::string call) {
        std::lock_guard<std::mutex> guard(mutex);
        calls.push_back(std::move(call));
    }

    std::mutex mutex;
    std::vector<std::string> calls;
};

}  // namespace brelo::testing
