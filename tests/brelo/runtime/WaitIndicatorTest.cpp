#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/runtime/BreloWaitIndicator.h"
#include "brelo/runtime/BreloWaitIndicatorScope.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "tests/brelo/runtime/WaitIndicatorTestHost.h"
#include "tests/support/WaitSupport.h"

namespace brelo {
namespace {

using Calls = std::vector<std::string>;

class WaitIndicatorTest : public ::testing::Test {
protected:
    BreloWaitIndicator& indicator() { return *host.indicator; }

    std::vector<uint8_t> savedIndicator() {
        ByteArrayOutputStream bytes;
        DataOutputStream out(&bytes, false);
        indicator().writeState(&out);
        return std::vector<uint8_t>(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
    }

    testing::RecordingWaitIndicatorHost host;
};

TEST_F(WaitIndicatorTest, OverlappingScopesShowOnceAndHideWithTheLast) {
    auto first = std::make_unique<BreloWaitIndicatorScope>(&host, false, 0.25);
    auto second = std::make_unique<BreloWaitIndicatorScope>(&host, false, 0.0);
    EXPECT_EQ(host.takeCalls(), (Calls{"input", "show 0.250000"}));
    first.reset();
    EXPECT_TRUE(indicator().isVisible());
    EXPECT_TRUE(host.takeCalls().empty());
    second.reset();
    EXPECT_EQ(host.takeCalls(), (Calls{"input", "hide 0.000000"}));
    EXPECT_FALSE(indicator().isWaiting());
}

TEST_F(WaitIndicatorTest, InitializationModeHidesOnlyWhenNoRequestRemains) {
    indicator().startInitializationMode();
    indicator().startInitializationMode();
    EXPECT_EQ(host.takeCalls(), (Calls{"input", "show 0.000000"}));
    {
        BreloWaitIndicatorScope scope(&host, true, 0.5);
        EXPECT_TRUE(host.takeCalls().empty());
        indicator().endInitializationMode();
        EXPECT_TRUE(host.takeCalls().empty());
        EXPECT_TRUE(indicator().isVisible());
        EXPECT_EQ(indicator().getPersistentRequestCount(), 1);
    }
    EXPECT_EQ(host.takeCalls(), (Calls{"input", "hide 0.000000"}));
    indicator().endInitializationMode();
    EXPECT_TRUE(host.takeCalls().empty());
}

TEST_F(WaitIndicatorTest, RemovingWithoutARequestChangesNothing) {
    indicator().requestWait(false, false, 0.0);
    indicator().requestWait(false, true, 0.0);
    EXPECT_EQ(indicator().getTemporaryRequestCount(), 0);
    EXPECT_EQ(indicator().getPersistentRequestCount(), 0);
    EXPECT_TRUE(host.takeCalls().empty());
    // The next request still shows the indicator: the count did not go below 0.
    indicator().requestWait(true, false, 0.0);
    EXPECT_EQ(host.takeCalls(), (Calls{"input", "show 0.000000"}));
}

TEST_F(WaitIndicatorTest, ProgressRangeMovesTheOtherValues) {
    indicator().setProgressBarMaxValue(5);
    indicator().setProgressBarValue(3, false);
    host.takeCalls();
    indicator().setProgressBarMinValue(10);
    EXPECT_EQ(indicator().getProgressBarMinValue(), 10);
    EXPECT_EQ(indicator().getProgressBarMaxValue(), 10);
    EXPECT_EQ(indicator().getProgressBarValue(), 10);
    EXPECT_EQ(host.takeCalls(), (Calls{"fraction 0.000000"}));

    indicator().setProgressBarMaxValue(20);
    indicator().setProgressBarValue(15, true);
    EXPECT_FLOAT_EQ(indicator().getProgressFraction(), 0.5f);
    // Out of range: clamped, and sent again when asked for again.
    indicator().setProgressBarValue(99, false);
    indicator().setProgressBarValue(99, false);
    indicator().setProgressBarValue(20, false);
    EXPECT_EQ(host.takeCalls(), (Calls{"fraction 0.000000", "fraction 0.500000", "fraction 1.000000",
                                       "fraction 1.000000"}));
    indicator().setMessage(String(U"Saving"));
    indicator().setMessage(String(U"Saving"));
    indicator().setIsShowMessage(false);
    EXPECT_EQ(host.takeCalls(), (Calls{"message 'Saving'"}));
}

TEST_F(WaitIndicatorTest, ExtremeProgressValuesNeitherOverflowNorWrap) {
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    BreloWaitIndicatorScope scope(&host, false, 0.0);
    scope.showProgressBar(kMin, kMax, kMax - 1, kMax, false);
    EXPECT_FLOAT_EQ(indicator().getProgressFraction(), 1.0f);
    scope.stepProgress(false);
    EXPECT_EQ(indicator().getProgressBarValue(), kMax);
    scope.setProgressValue(0, false);
    EXPECT_NEAR(indicator().getProgressFraction(), 0.5f, 1e-6f);
}

TEST_F(WaitIndicatorTest, ScopeGivesBackItsMessageAndBarWhileOthersStillWait) {
    BreloWaitIndicatorScope keeper(&host, false, 0.0);
    {
        BreloWaitIndicatorScope worker(&host, true, 0.0);
        worker.setMessage(String(U"Exporting"));
        indicator().setIsShowMessage(true);
        worker.showProgressBar(0, 4, 1, 1, false);
        worker.stepProgress(true);
        EXPECT_EQ(indicator().getProgressBarValue(), 2);
        EXPECT_TRUE(indicator().getIsShowProgressBar());
        host.takeCalls();
    }
    EXPECT_EQ(host.takeCalls(), (Calls{"message ''", "message off", "bar off", "fraction 0.000000"}));
    EXPECT_EQ(indicator().getMessage(), String());
    EXPECT_FALSE(indicator().getIsShowProgressBar());
    EXPECT_EQ(indicator().getProgressBarMaxValue(), 0);
    EXPECT_EQ(indicator().getProgressStep(), 0);
    EXPECT_TRUE(indicator().isVisible());
}

TEST_F(WaitIndicatorTest, AMovedFromScopeReleasesNothing) {
    std::optional<BreloWaitIndicatorScope> taker;
    {
        BreloWaitIndicatorScope original(&host, false, 0.0);
        original.setMessage(String(U"Moving"));
        taker.emplace(std::move(original));
        EXPECT_FALSE(original.getIsRegistered());
    }
    EXPECT_EQ(indicator().getTemporaryRequestCount(), 1);
    EXPECT_EQ(indicator().getMessage(), String(U"Moving"));
    taker.reset();
    EXPECT_EQ(indicator().getTemporaryRequestCount(), 0);
    EXPECT_EQ(indicator().getMessage(), String());
}

TEST_F(WaitIndicatorTest, SavedStateKeepsThePersistentPartOnly) {
    indicator().startInitializationMode();
    indicator().requestWait(true, true, 0.0);
    indicator().requestWait(true, true, 0.0);
    indicator().requestWait(true, false, 0.0);
    indicator().setProgressBarMaxValue(8);
    indicator().setProgressBarValue(6, false);
    indicator().setProgressStep(2);
    indicator().setIsShowProgressBar(true);
    indicator().setIsShowMessage(true);
    indicator().setMessage(String(U"Sync \u00e9"));
    const std::vector<uint8_t> saved = savedIndicator();
    EXPECT_EQ(saved.size(), 4u + 1 + 16 + 1 + 2 + 7);

    testing::RecordingWaitIndicatorHost restored;
    ByteArrayInputStream bytes(saved.data(), static_cast<int32_t>(saved.size()));
    DataInputStream in(&bytes, false);
    restored.indicator->readState(&in);
    EXPECT_TRUE(restored.takeCalls().empty());
    EXPECT_EQ(restored.indicator->getPersistentRequestCount(), 2);
    EXPECT_EQ(restored.indicator->getTemporaryRequestCount(), 0);
    EXPECT_FALSE(restored.indicator->isInitializationMode());
    EXPECT_EQ(restored.indicator->getProgressBarValue(), 6);
    EXPECT_EQ(restored.indicator->getProgressStep(), 2);
    EXPECT_EQ(restored.indicator->getMessage(), String(U"Sync \u00e9"));
    restored.indicator->updateCurrentState();
    EXPECT_EQ(restored.takeCalls(), (Calls{"show 0.000000", "message on", "message 'Sync \xc3\xa9'",
                                           "fraction 0.750000", "bar on"}));
    restored.indicator->readState(nullptr);
    restored.indicator->writeState(nullptr);
}

TEST_F(WaitIndicatorTest, DamagedSavedStatesRestoreNothingHarmful) {
    indicator().setProgressBarMaxValue(8);
    indicator().setProgressBarValue(6, false);
    indicator().requestWait(true, true, 0.0);
    std::vector<uint8_t> saved = savedIndicator();

    // Cut short: an exception, and the indicator keeps what it had.
    testing::RecordingWaitIndicatorHost target;
    target.indicator->setMessage(String(U"before"));
    for (size_t length : {size_t{0}, size_t{3}, saved.size() - 1}) {
        ByteArrayInputStream bytes(saved.data(), static_cast<int32_t>(length));
        DataInputStream in(&bytes, false);
        EXPECT_THROW(target.indicator->readState(&in), Exception);
        EXPECT_EQ(target.indicator->getMessage(), String(U"before"));
        EXPECT_EQ(target.indicator->getPersistentRequestCount(), 0);
    }

    // A negative count and a value outside its range are brought back into line.
    saved[0] = 0xFF;
    saved[1] = 0xFF;
    saved[2] = 0xFF;
    saved[3] = 0xFE;
    saved[5 + 8 + 3] = 50;
    ByteArrayInputStream bytes(saved.data(), static_cast<int32_t>(saved.size()));
    DataInputStream in(&bytes, false);
    target.indicator->readState(&in);
    EXPECT_EQ(target.indicator->getPersistentRequestCount(), 0);
    EXPECT_EQ(target.indicator->getProgressBarValue(), 8);
    target.takeCalls();
    target.indicator->requestWait(true, true, 0.0);
    EXPECT_EQ(target.takeCalls(), (Calls{"input", "show 0.000000"}));
}

TEST_F(WaitIndicatorTest, RestoredScopeReleasesTheRestoredRequest) {
    std::vector<uint8_t> saved;
    {
        BreloWaitIndicatorScope scope(&host, true, 0.0);
        scope.setMessage(String(U"Upload"));
        scope.showProgressBar(0, 10, 4, 2, false);
        ByteArrayOutputStream bytes;
        DataOutputStream out(&bytes, false);
        indicator().writeState(&out);
        scope.writeState(&out);
        saved.assign(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
    }
    testing::RecordingWaitIndicatorHost restored;
    ByteArrayInputStream bytes(saved.data(), static_cast<int32_t>(saved.size()));
    DataInputStream in(&bytes, false);
    restored.indicator->readState(&in);
    {
        BreloWaitIndicatorScope scope(&restored);
        scope.readState(&in);
        EXPECT_TRUE(scope.getIsRegistered());
        EXPECT_TRUE(scope.getIsPersistent());
        EXPECT_EQ(restored.indicator->getPersistentRequestCount(), 1);
        scope.stepProgress(false);
        EXPECT_EQ(restored.indicator->getProgressBarValue(), 6);
    }
    EXPECT_EQ(restored.indicator->getPersistentRequestCount(), 0);
    EXPECT_EQ(restored.indicator->getMessage(), String());
    EXPECT_FALSE(restored.indicator->getIsShowProgressBar());
}

TEST_F(WaitIndicatorTest, ScopesOutlivingTheIndicatorDoNothing) {
    BreloWaitIndicatorScope scope(&host, false, 0.0);
    host.indicator.reset();
    scope.setMessage(String(U"late"));
    scope.showProgressBar(0, 1, 0, 1, false);
    EXPECT_EQ(host.count("message '"), 0);
}

TEST_F(WaitIndicatorTest, RequestsFromWorkerThreadsAreCountedExactly) {
    constexpr int kWorkers = 4;
    constexpr int kRounds = 200;
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([&, w] {
            for (int i = 0; i < kRounds; ++i) {
                BreloWaitIndicatorScope scope(&host, (i + w) % 2 == 0, 0.0);
                scope.showProgressBar(0, kRounds, i, 1, false);
                scope.stepProgress(false);
                scope.setMessage(String(U"worker"));
            }
        });
    }
    // The main thread reads the state meanwhile, as the engine's input check does.
    int visibleReads = 0;
    for (int i = 0; i < kRounds; ++i) {
        visibleReads += indicator().isVisible() ? 1 : 0;
        EXPECT_GE(indicator().getProgressFraction(), 0.0f);
    }
    EXPECT_LE(visibleReads, kRounds);
    for (std::thread& worker : workers) {
        worker.join();
    }
    EXPECT_EQ(indicator().getPersistentRequestCount(), 0);
    EXPECT_EQ(indicator().getTemporaryRequestCount(), 0);
    EXPECT_FALSE(indicator().isVisible());
    // Every show was followed by exactly one hide, each after an input re-evaluation.
    const int shows = host.count("show");
    EXPECT_GE(shows, 1);
    EXPECT_EQ(host.count("hide"), shows);
    EXPECT_EQ(host.count("input"), 2 * shows);
    const Calls calls = host.takeCalls();
    std::string lastVisibility;
    for (const std::string& call : calls) {
        if (call.rfind("show", 0) == 0 || call.rfind("hide", 0) == 0) {
            EXPECT_NE(call.substr(0, 4), lastVisibility);
            lastVisibility = call.substr(0, 4);
        }
    }
}

}  // namespace
}  // namespace brelo
