#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "brelo/engine/SystemClock.h"
#include "brelo/engine/Timer.h"
#include "brelo/engine/TimerService.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/GlPixelCheck.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {

// The clock the controls read, run by hand: tests set the time and nothing else moves it.
class HandClock {
public:
    HandClock() {
        now() = 1.0;
        SystemClock::resetCurrentTime();
        SystemClock::setPlatformClock(&HandClock::read);
    }
    HandClock(const HandClock&) = delete;
    HandClock& operator=(const HandClock&) = delete;
    ~HandClock() {
        SystemClock::setPlatformClock(nullptr);
        SystemClock::resetCurrentTime();
    }

    // The framework's clock never runs backwards, so neither may the hand.
    void set(double seconds) {
        EXPECT_GE(seconds, now());
        now() = seconds;
    }
    void advance(double seconds) { now() += seconds; }
    double get() const { return now(); }

private:
    static double& now() {
        static double value = 0.0;
        return value;
    }
    static double read() { return now(); }
};

// Timers that expire only when the test fires them.
class ManualTimerService : public TimerService {
public:
    ManualTimerService() { Timer::setTimerAdapter(this); }
    ManualTimerService(const ManualTimerService&) = delete;
    ManualTimerService& operator=(const ManualTimerService&) = delete;
    ~ManualTimerService() override { Timer::setTimerAdapter(nullptr); }

    int startTimer(Timer* timer) override {
        running.push_back({++lastId, timer});
        return lastId;
    }
    void stopTimer(int timerId) override {
        std::erase_if(running, [timerId](const Entry& entry) { return entry.id == timerId; });
    }
    // The most recently started timer still running; null when none runs.
    Timer* latest() const { return running.empty() ? nullptr : running.back().timer; }

private:
    struct Entry {
        int id;
        Timer* timer;
    };
    std::vector<Entry> running;
    int lastId = 0;
};

// A pointer sample at a location that came from another.
inline PointerPosition basicControlPointer(Vector at, Vector from, int32_t device = PointerPosition::kDeviceTouch) {
    PointerPosition position;
    position.position = at;
    position.secondPosition = at;
    position.previousPosition = from;
    position.device = device;
    return position;
}

// Drawing on a fresh GL state over the shared headless context, read back from the top left.
class BasicControlDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::setMainThread();
        DrawingShaderRegistration::registerShaderClasses();
        GlTestContext::makeCurrent();
        bindTestGlState(true);
    }

    void TearDown() override { GlState::destroyInstance(); }

    static std::vector<uint8_t> pixelAt(int x, int y) {
        return readBoundPixels(x, GlTestContext::kPbufferSize - 1 - y, 1, 1);
    }
};

}  // namespace brelo::test
