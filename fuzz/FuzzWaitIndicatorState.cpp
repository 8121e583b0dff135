#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "brelo/engine/Exception.h"
#include "brelo/runtime/BreloWaitIndicator.h"
#include "brelo/runtime/BreloWaitIndicatorScope.h"
#include "brelo/runtime/WaitIndicatorHost.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"

using namespace brelo;

namespace {

// An engine without a view: the indicator's state is all there is to check.
class SilentHost : public WaitIndicatorHost {
public:
    SilentHost() : indicator(this) {}
    BreloWaitIndicator* getWaitIndicator() const override { return const_cast<BreloWaitIndicator*>(&indicator); }
    void updateInputState() override {}
    void setWaitIndicatorVisible(bool, double) override {}
    void setWaitIndicatorMessageVisible(bool) override {}
    void setWaitIndicatorMessage(const String&) override {}
    void setWaitIndicatorProgressBarVisible(bool) override {}
    void setWaitIndicatorProgressValue(float value) override {
        if (!(value >= 0.0f && value <= 1.0f)) {
            std::abort();
        }
    }

    BreloWaitIndicator indicator;
};

}  // namespace

// Arbitrary bytes as a saved indicator followed by a saved scope: whatever is read must
// leave counts that requests can still balance and a progress value inside its range.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilentHost host;
    ByteArrayInputStream bytes(data, static_cast<int32_t>(size));
    DataInputStream in(&bytes, false);
    try {
        host.indicator.readState(&in);
        BreloWaitIndicatorScope scope(&host);
        scope.readState(&in);
        scope.stepProgress(false);
    } catch (const Exception&) {
        // A short or malformed record is the framework exception.
    }
    BreloWaitIndicator& indicator = host.indicator;
    if (indicator.getPersistentRequestCount() < 0 || indicator.getProgressBarValue() < indicator.getProgressBarMinValue() ||
        indicator.getProgressBarValue() > indicator.getProgressBarMaxValue()) {
        std::abort();
    }
    indicator.updateCurrentState();
    ByteArrayOutputStream saved;
    DataOutputStream out(&saved, false);
    indicator.writeState(&out);
    return 0;
}
