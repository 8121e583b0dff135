#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"

namespace brelo::test {
namespace {

std::vector<uint8_t> savedBytes(View& view) {
    ByteArrayOutputStream bytes;
    DataOutputStream out(&bytes, false);
    view.saveState(&out);
    return std::vector<uint8_t>(bytes.getBuffer(), bytes.getBuffer() + bytes.getLength());
}

void restoreFrom(View& view, const std::vector<uint8_t>& bytes) {
    ByteArrayInputStream source(bytes.data(), static_cast<int32_t>(bytes.size()));
    DataInputStream in(&source, false);
    view.restoreState(&in);
}

class ViewStateTest : public ::testing::Test {
protected:
    // A screen with something in every part of its saved state.
    void fill(TestScreen& screen) {
        screen.setSafeAreaInsets(20.0f, 0.0f, 34.0f, 0.0f);
        screen.setViewData(std::make_unique<TestViewData>(41));
        screen.setModalWindow(std::make_unique<TestWindow>("window-modal", &log, 0, 0, 10, 10), 0);
        auto a = std::make_unique<TestWindow>("window-a", &log, 0, 0, 10, 10);
        a->payload = 7;
        screen.openWindow(std::move(a), 0);
        screen.openWindow(std::make_unique<TestWindow>("window-b", &log, 0, 0, 10, 10), 0);
        auto floating = std::make_unique<TestWindow>("floating-c", &log, 0, 0, 10, 10);
        floating->floating = true;
        screen.openWindow(std::move(floating), 0);
        screen.onStarted();
        screen.finish(3, std::make_unique<TestViewData>(99));
    }

    ClockTimerService timers;
    EventLog log;
};

TEST_F(ViewStateTest, SavedStateRestoresEveryPartOntoANewScreen) {
    TestScreen original(&log);
    fill(original);
    const std::vector<uint8_t> bytes = savedBytes(original);

    TestScreen restored(&log);
    restored.setSize(0.0f, 0.0f, false);
    restored.setPosition(5.0f, 6.0f, false);
    restored.setSafeAreaInset(View::kSideTop, 11.0f);
    restoreFrom(restored, bytes);
    EXPECT_TRUE(restored.isFinishing());
    EXPECT_EQ(3, restored.getResultCode());
    EXPECT_EQ(View::kStateStarted, restored.getLifecycleState());
    EXPECT_EQ(Vector(320, 480), restored.getSize());
    EXPECT_EQ(Vector(5, 6), restored.getPosition());
    EXPECT_FLOAT_EQ(11.0f, restored.getSafeAreaInset(View::kSideTop));
    EXPECT_FLOAT_EQ(34.0f, restored.getSafeAreaInset(View::kSideBottom));
    ASSERT_NE(nullptr, restored.getViewData());
    EXPECT_EQ(41, static_cast<TestViewData*>(restored.getViewData())->value);
    EXPECT_EQ(99, static_cast<TestViewData*>(restored.getResultData())->value);
    ASSERT_NE(nullptr, restored.getModalWindow());
    EXPECT_EQ("window-modal", static_cast<TestWindow*>(restored.getModalWindow())->name);
    ASSERT_EQ(2u, restored.getWindowCount());
    EXPECT_EQ("window-b", static_cast<TestWindow*>(restored.getTopWindow())->name);
    EXPECT_TRUE(static_cast<TestWindow*>(restored.getTopWindow())->top);
    EXPECT_EQ(1u, restored.getFloatingWindowCount());
    EXPECT_NE(nullptr, restored.getCommandSelector());
    // Saving the restored screen gives the same bytes.
    TestScreen again(&log);
    restoreFrom(again, bytes);
    EXPECT_EQ(bytes, savedBytes(again));
}

TEST_F(ViewStateTest, DamagedRecordsRestoreTheDefaults) {
    TestScreen original(&log);
    fill(original);
    const std::vector<uint8_t> bytes = savedBytes(original);
    // Every truncation, and counts and values beyond the data.
    std::vector<std::vector<uint8_t>> damaged;
    for (size_t length = 0; length < bytes.size(); ++length) {
        damaged.emplace_back(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
    }
    std::vector<uint8_t> badLifecycle = bytes;
    badLifecycle[1] = 9;
    damaged.push_back(badLifecycle);
    // The stack window count follows the modal window's name and its four payload bytes.
    const std::string modalName = "window-modal";
    const auto name = std::search(bytes.begin(), bytes.end(), modalName.begin(), modalName.end());
    ASSERT_NE(bytes.end(), name);
    std::vector<uint8_t> hugeCount(bytes.begin(), name + static_cast<std::ptrdiff_t>(modalName.size()) + 4);
    for (uint8_t b : {0x7F, 0xFF, 0xFF, 0xFF}) {
        hugeCount.push_back(b);
    }
    damaged.push_back(hugeCount);
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        TestScreen screen(&log);
        ASSERT_NO_THROW(restoreFrom(screen, damaged[i]));
        EXPECT_FALSE(screen.isFinishing());
        EXPECT_EQ(-1, screen.getResultCode());
        EXPECT_EQ(View::kStateStopped, screen.getLifecycleState());
        EXPECT_EQ(nullptr, screen.getViewData());
        EXPECT_EQ(nullptr, screen.getModalWindow());
        EXPECT_EQ(0u, screen.getWindowCount());
        EXPECT_EQ(0u, screen.getFloatingWindowCount());
        EXPECT_FLOAT_EQ(0.0f, screen.getSafeAreaInset(View::kSideBottom));
        EXPECT_NE(nullptr, screen.getCommandSelector());
    }
}

TEST_F(ViewStateTest, InsetsRequestLayoutOnlyWhenTheyChange) {
    TestScreen screen(&log);
    screen.setSafeAreaInsets(1.0f, 2.0f, 3.0f, 4.0f);
    EXPECT_TRUE(screen.needsLayout());
    screen.setNeedsLayout(false);
    screen.setSafeAreaInsets(1.0f, 2.0f, 3.0f, 4.0f);
    screen.setSafeAreaInset(7, 5.0f);
    screen.setSafeAreaInset(View::kSideLeft, 4.0f);
    EXPECT_FALSE(screen.needsLayout());
    const Rectangle safe = screen.getSafeAreaRectangle();
    EXPECT_FLOAT_EQ(4.0f, safe.x);
    EXPECT_FLOAT_EQ(1.0f, safe.y);
    EXPECT_FLOAT_EQ(320.0f - 6.0f, safe.width);
    EXPECT_FLOAT_EQ(480.0f - 4.0f, safe.height);
}

TEST_F(ViewStateTest, LargeScreensByShape) {
    TestScreen screen(&log);
    struct Case {
        float w, h;
        bool large;
    };
    for (const Case& c : {Case{599, 800, false}, Case{600, 800, true}, Case{800, 490, true}, Case{800, 489, false}}) {
        EXPECT_EQ(c.large, screen.isLargeScreenSize(Vector(c.w, c.h))) << c.w << "x" << c.h;
    }
}

TEST_F(ViewStateTest, LifecycleReachesWindowsAndStoppingCancelsPointers) {
    TestScreen screen(&log);
    LoggingControl* pad = screen.add(&screen, "pad", 0, 0, 320, 480);
    screen.openWindow(std::make_unique<TestWindow>("window", &log, 0, 0, 10, 10), 0);
    screen.onAppear();
    screen.onEnteringForeground();
    screen.onEnteredForeground();
    EXPECT_EQ(View::kStateForeground, screen.getForegroundState());
    screen.beginPointers(batch({{1, 100, 300}}), 1.0);
    EXPECT_TRUE(pad->isPressed());
    log.clear();
    screen.onEnteringBackground();
    screen.onEnteredBackground();
    EXPECT_EQ(View::kStateStopped, screen.getLifecycleState());
    EXPECT_FALSE(pad->isPressed());
    EXPECT_EQ(0, screen.getPointerCount());
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "window:stopped"));
    EXPECT_NE(log.end(), std::find(log.begin(), log.end(), "pad:cancel0"));
}

}  // namespace
}  // namespace brelo::test
