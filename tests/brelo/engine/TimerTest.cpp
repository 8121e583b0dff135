#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/RenderRequester.h"
#include "brelo/engine/Timer.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/engine/TimerService.h"
#include "brelo/engine/WeakProvider.h"

namespace brelo {
namespace {

// Records what reaches the platform; expiries are delivered by the test through fire().
class RecordingTimerService : public TimerService {
public:
    int startTimer(Timer* timer) override {
        if (failStart) {
            throw Exception(0x0001001000000000ULL, U"Failed to create the timer: refused");
        }
        starts.push_back(timer->getInterval());
        return ++lastId;
    }
    void stopTimer(int timerId) override { stoppedIds.push_back(timerId); }

    bool failStart = false;
    int lastId = 0;
    std::vector<double> starts;
    std::vector<int> stoppedIds;
};

class CountingRenderRequester : public RenderRequester {
public:
    void requestRender(int32_t count) override { frames += count; }
    int frames = 0;
};

class TimerLog : public WeakProvider, public TimerEventListener {
public:
    void onTimerStart(Timer* timer) override { events.push_back("start " + std::to_string(timer->getId())); }
    void onTimerStop(Timer* timer) override { events.push_back("stop " + std::to_string(timer->getId())); }
    void onTimerElapsed(Timer* timer) override {
        events.push_back("elapsed " + std::to_string(timer->getId()) + (timer->isRunning() ? " running" : ""));
        if (onElapsed) {
            onElapsed(timer);
        }
    }

    std::vector<std::string> events;
    std::function<void(Timer*)> onElapsed;
};

class TimerTest : public testing::Test {
protected:
    void SetUp() override {
        Timer::setTimerAdapter(&service);
        Timer::setRenderRequester(&renderer);
    }
    void TearDown() override {
        Timer::setTimerAdapter(nullptr);
        Timer::setRenderRequester(nullptr);
    }

    Weak<TimerEventListener> weakLog() { return log.getWeak<TimerEventListener>(); }

    RecordingTimerService service;
    CountingRenderRequester renderer;
    TimerLog log;
};

TEST_F(TimerTest, OneShotExpiresOnceThenStopsAndAsksForAFrame) {
    Timer timer(7, 0.25, false);
    timer.listener = weakLog();
    timer.start();
    timer.start();
    EXPECT_EQ(service.starts, std::vector<double>{0.25});
    // Starting again from the expiry changes nothing: the timer is still running then.
    log.onElapsed = [](Timer* t) { t->start(); };
    timer.fire();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(log.events, (std::vector<std::string>{"start 7", "elapsed 7 running", "stop 7"}));
    EXPECT_EQ(service.starts.size(), 1u);
    EXPECT_EQ(service.stoppedIds, std::vector<int>{1});
    EXPECT_EQ(renderer.frames, 1);
}

TEST_F(TimerTest, StopInsideTheExpiryOfARepeatingTimer) {
    Timer timer(3, 0.1, true);
    timer.listener = weakLog();
    timer.start();
    timer.fire();
    EXPECT_TRUE(timer.isRunning());
    log.onElapsed = [](Timer* t) { t->stop(); };
    timer.fire();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"start 3", "elapsed 3 running", "elapsed 3 running", "stop 3"}));
    EXPECT_EQ(service.stoppedIds, std::vector<int>{1});
    EXPECT_EQ(renderer.frames, 2);
}

TEST_F(TimerTest, OneShotReArmedFromItsExpiryKeepsRunning) {
    Timer timer(0.5, false);
    timer.listener = weakLog();
    timer.start();
    log.onElapsed = [](Timer* t) {
        t->stop();
        t->start();
    };
    timer.fire();
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(service.starts.size(), 2u);
    EXPECT_EQ(service.stoppedIds, std::vector<int>{1});
}

TEST_F(TimerTest, SettingsChangeOnlyWhileStopped) {
    Timer timer(1.0, false);
    timer.start();
    timer.setInterval(2.0);
    timer.setRepeat(true);
    EXPECT_EQ(timer.getInterval(), 1.0);
    EXPECT_FALSE(timer.getIsRepeat());
    timer.stop();
    timer.setInterval(2.0);
    timer.start();
    EXPECT_EQ(service.starts, (std::vector<double>{1.0, 2.0}));
    // The render flag applies from the next expiry even while running.
    timer.setIsRequestRender(false);
    timer.fire();
    EXPECT_EQ(renderer.frames, 0);
}

TEST_F(TimerTest, DestroyingARunningTimerTellsALiveListenerOnly) {
    {
        Timer timer(4, 0.1, true);
        timer.listener = weakLog();
        timer.start();
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"start 4", "stop 4"}));
    EXPECT_EQ(service.stoppedIds, std::vector<int>{1});

    Timer orphan(5, 0.1, false);
    {
        auto gone = std::make_unique<TimerLog>();
        orphan.listener = gone->getWeak<TimerEventListener>();
    }
    orphan.start();
    orphan.fire();
    EXPECT_FALSE(orphan.isRunning());
    EXPECT_EQ(renderer.frames, 1);
}

TEST_F(TimerTest, AFailedStartLeavesTheTimerStopped) {
    Timer timer(2, 0.1, false);
    timer.listener = weakLog();
    service.failStart = true;
    EXPECT_THROW(timer.start(), Exception);
    EXPECT_FALSE(timer.isRunning());
    Timer::setTimerAdapter(nullptr);
    try {
        timer.start();
        FAIL() << "started without a timer service";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), Timer::kErrorInvalidState);
    }
    EXPECT_FALSE(timer.isRunning());
    EXPECT_TRUE(log.events.empty());
}

}  // namespace
}  // namespace brelo
