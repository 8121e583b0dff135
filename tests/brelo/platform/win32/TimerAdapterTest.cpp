#include <gtest/gtest.h>

#include <thread>

#include "brelo/engine/Timer.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/platform/win32/TimerAdapter.h"
#include "compat/win32/Time.h"
#include "compat/win32/TimerQueue.h"
#include "tests/support/ThreadTestSupport.h"

namespace brelo {
namespace {

class RecordingTimerListener : public WeakProvider, public TimerEventListener {
public:
    void onTimerStart(Timer*) override {}
    void onTimerStop(Timer*) override {}
    void onTimerElapsed(Timer* timer) override {
        order.push_back(timer);
        threads.push_back(std::this_thread::get_id());
        if (timer == stopAfter && ++ticks == stopTicks) {
            timer->stop();
        }
    }
    std::vector<Timer*> order;
    std::vector<std::thread::id> threads;
    Timer* stopAfter = nullptr;
    int stopTicks = 0;
    int ticks = 0;
};

class TimerAdapterTest : public testing::ThreadManagerTest {
protected:
    void SetUp() override {
        ThreadManagerTest::SetUp();
        adapter = std::make_unique<TimerAdapter>();
        Timer::setTimerAdapter(adapter.get());
    }
    void TearDown() override {
        Timer::setTimerAdapter(nullptr);
        adapter.reset();
        ThreadManagerTest::TearDown();
    }

    size_t count(Timer* timer) const { return std::count(listener.order.begin(), listener.order.end(), timer); }

    std::unique_ptr<TimerAdapter> adapter;
    RecordingTimerListener listener;
};

TEST_F(TimerAdapterTest, ExpiriesReachTheMainThreadInDueOrder) {
    // The tick count also runs in real time: the gap between the due times is far wider than
    // any pause a loaded machine puts between the two starts, which would swap them.
    Timer late(2.0, false);
    late.listener = listener.getWeak<TimerEventListener>();
    Timer early(0.02, false);
    early.listener = listener.getWeak<TimerEventListener>();
    late.start();
    early.start();
    compat::win32::advanceTickCount(3000);
    ASSERT_TRUE(callback.pumpUntil([&] { return listener.order.size() == 2; }));
    EXPECT_EQ(listener.order, (std::vector<Timer*>{&early, &late}));
    EXPECT_EQ(listener.threads, (std::vector<std::thread::id>{mainThread, mainThread}));
    EXPECT_FALSE(late.isRunning());
    EXPECT_FALSE(early.isRunning());
}

TEST_F(TimerAdapterTest, RepeatingTimerStoppedFromItsOwnCallbackTicksNoMore) {
    // A period far longer than real time can add between two steps, so each advance brings
    // exactly one tick even on a loaded machine.
    Timer repeating(10.0, true);
    repeating.listener = listener.getWeak<TimerEventListener>();
    listener.stopAfter = &repeating;
    listener.stopTicks = 3;
    repeating.start();
    for (int i = 0; i < 3; ++i) {
        compat::win32::advanceTickCount(10000);
        ASSERT_TRUE(callback.pumpUntil([&] { return count(&repeating) == static_cast<size_t>(i + 1); }));
    }
    EXPECT_FALSE(repeating.isRunning());
    // A later timer that fires proves the queue moved on without the stopped one.
    Timer sentinel(0.1, false);
    sentinel.listener = listener.getWeak<TimerEventListener>();
    sentinel.start();
    compat::win32::advanceTickCount(200);
    ASSERT_TRUE(callback.pumpUntil([&] { return count(&sentinel) == 1; }));
    EXPECT_EQ(count(&repeating), 3u);
}

TEST_F(TimerAdapterTest, StartingTwiceGivesOneTimerAndBadStopsDoNothing) {
    Timer timer(0.5, true);
    timer.listener = listener.getWeak<TimerEventListener>();
    int id = adapter->startTimer(&timer);
    EXPECT_GT(id, 0);
    EXPECT_EQ(adapter->startTimer(&timer), id);
    EXPECT_EQ(adapter->startTimer(nullptr), 0);
    adapter->stopTimer(0);
    adapter->stopTimer(-1);
    adapter->stopTimer(id);
    adapter->stopTimer(id);
    Timer other(0.5, true);
    other.listener = listener.getWeak<TimerEventListener>();
    EXPECT_EQ(adapter->startTimer(&other), id + 1);
    adapter->stopTimer(id + 1);
}

TEST_F(TimerAdapterTest, FastTimersHoldOneMillisecondResolutionWhileTheyRun) {
    int before = compat::win32::getTimerResolutionRequests();
    Timer first(0.0159, true);
    first.listener = listener.getWeak<TimerEventListener>();
    Timer second(0.001, true);
    second.listener = listener.getWeak<TimerEventListener>();
    Timer slow(0.016, true);
    slow.listener = listener.getWeak<TimerEventListener>();
    slow.start();
    EXPECT_EQ(compat::win32::getTimerResolutionRequests(), before);
    first.start();
    second.start();
    EXPECT_EQ(compat::win32::getTimerResolutionRequests(), before + 1);
    first.stop();
    EXPECT_EQ(compat::win32::getTimerResolutionRequests(), before + 1);
    second.stop();
    EXPECT_EQ(compat::win32::getTimerResolutionRequests(), before);
    slow.stop();
}

TEST_F(TimerAdapterTest, RefusedResolutionIsAskedForAgainByTheNextFastTimer) {
    int before = compat::win32::getTimerResolutionRequests();
    compat::win32::failNextTimerResolutionRequests(1);
    Timer first(0.005, true);
    first.listener = listener.getWeak<TimerEventListener>();
    first.start();
    EXPECT_EQ(compat::win32::getTimerResolutionRequests(), before);
    Timer second(0.005, true);
    second.listener = listener.getWeak<TimerEventListener>();
    second.start();
    EXPECT_EQ(compat::win32::getTimerResolutionRequests(), before + 1);
    second.stop();
    first.stop();
    EXPECT_EQ(compat::win32::getTimerResolutionRequests(), before);
}

TEST_F(TimerAdapterTest, DestroyingTheAdapterStopsRunningTimers) {
    Timer fast(0.001, true);
    fast.listener = listener.getWeak<TimerEventListener>();
    Timer slow(0.2, true);
    slow.listener = listener.getWeak<TimerEventListener>();
    fast.start();
    slow.start();
    compat::win32::advanceTickCount(10);
    int requests = compat::win32::getTimerResolutionRequests();
    Timer::setTimerAdapter(nullptr);
    adapter.reset();
    EXPECT_EQ(compat::win32::getTimerResolutionRequests(), requests - 1);
    manager->executeMainThreadWork();
    size_t seen = listener.order.size();
    compat::win32::advanceTickCount(500);
    manager->executeMainThreadWork();
    EXPECT_EQ(listener.order.size(), seen);
}

}  // namespace
}  // namespace brelo
