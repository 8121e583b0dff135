#include "brelo/engine/SystemClock.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "brelo/engine/CacheSuppressor.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/LengthUnits.h"
#include "brelo/engine/SuppressCacheScope.h"
#include "compat/win32/Time.h"

using brelo::SystemClock;

namespace {

double fakePlatformSeconds = 0.0;

double readFakePlatformClock() {
    return fakePlatformSeconds;
}

// Runs the clock by hand from a chosen platform time; restores the system clock after.
class SystemClockTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakePlatformSeconds = 1000000.0;
        SystemClock::setPlatformClock(&readFakePlatformClock);
        SystemClock::resetCurrentTime();
    }
    void TearDown() override {
        SystemClock::setPlatformClock(nullptr);
        SystemClock::resetCurrentTime();
    }
};

class CountingSuppressor : public brelo::CacheSuppressor {
public:
    void beginCacheSuppression() override { ++count; }
    void endCacheSuppression() override { --count; }
    bool isCacheSuppressed() const override { return count > 0; }
    int count = 0;
};

std::atomic<int> jitterReadings{0};

// A platform clock that runs forward and keeps jumping back by up to 3 s.
double readJitteringClock() {
    const int n = jitterReadings.fetch_add(1, std::memory_order_relaxed);
    return 5000.0 + n * 0.001 - (n % 4) * 1.0;
}

}  // namespace

TEST_F(SystemClockTest, ReadingsNeverRunBackwardsOnAnyThread) {
    SystemClock::setPlatformClock(&readJitteringClock);
    constexpr int kThreads = 4;
    constexpr int kReadings = 2000;
    std::vector<int> backwards(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &backwards] {
            double last = 0.0;
            for (int i = 0; i < kReadings; ++i) {
                const double now = SystemClock::getCurrentTime();
                backwards[t] += now < last ? 1 : 0;
                last = now;
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(std::vector<int>(kThreads, 0), backwards);
}

TEST_F(SystemClockTest, ReadingsRepeatWithinATickAndNeverRunBackwards) {
    const double first = SystemClock::getCurrentTime();
    EXPECT_EQ(1000000.0, first);
    EXPECT_EQ(first, SystemClock::getCurrentTime());

    fakePlatformSeconds -= 5.0;
    const double afterJump = SystemClock::getCurrentTime();
    EXPECT_DOUBLE_EQ(first + 0.00001, afterJump);

    // The offset absorbed the jump: readings continue at the platform clock's rate.
    fakePlatformSeconds += 2.0;
    EXPECT_NEAR(afterJump + 2.0, SystemClock::getCurrentTime(), 1e-6);
}

TEST_F(SystemClockTest, SetCurrentTimeMovesForwardOrDropsTheAdjustment) {
    ASSERT_TRUE(SystemClock::setCurrentTime(fakePlatformSeconds + 3600.0));
    EXPECT_NEAR(1003600.0, SystemClock::getCurrentTime(), 1e-6);
    fakePlatformSeconds += 1.0;
    EXPECT_NEAR(1003601.0, SystemClock::getCurrentTime(), 1e-6);

    // A time in the past removes the offset: back to the plain platform time.
    ASSERT_TRUE(SystemClock::setCurrentTime(5.0));
    EXPECT_EQ(fakePlatformSeconds, SystemClock::getCurrentTime());
}

TEST_F(SystemClockTest, SetCurrentTimeRefusesTimesMoreThanADayAhead) {
    const double base = fakePlatformSeconds;
    ASSERT_TRUE(SystemClock::setCurrentTime(base + 1800.0));

    struct Case {
        double seconds;
        bool accepted;
    };
    const Case cases[] = {
        {base + 86400.0 + 1.0, false},
        {base + 10.0 * 365 * 86400.0, false},
        {std::numeric_limits<double>::infinity(), false},
        {std::numeric_limits<double>::quiet_NaN(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(c.accepted, SystemClock::setCurrentTime(c.seconds));
        // A refused time leaves the earlier adjustment in place.
        EXPECT_NEAR(base + 1800.0, SystemClock::getCurrentTime(), 1e-3);
    }
    // Exactly one day ahead is still accepted; with an earlier offset in place the reading
    // steps past the set time by the clock's backwards guard.
    EXPECT_TRUE(SystemClock::setCurrentTime(base + 86400.0));
    EXPECT_NEAR(base + 86400.0, SystemClock::getCurrentTime(), 1e-4);
}

TEST_F(SystemClockTest, MillisecondsAndEventTimeFollowTheirOwnClocks) {
    ASSERT_TRUE(SystemClock::setCurrentTime(fakePlatformSeconds + 60.0));
    fakePlatformSeconds = 1234.5678;
    EXPECT_EQ(1234567, SystemClock::getCurrentTimeMillis());

    const double before = SystemClock::getEventTime();
    compat::win32::advanceTickCount(1500);
    EXPECT_NEAR(before + 1.5, SystemClock::getEventTime(), 0.5);
}

TEST(SystemClockDateTest, FormatsLocalTimeAndReportsFailures) {
    const char* previous = std::getenv("TZ");
    const std::string saved = previous != nullptr ? previous : "";
    setenv("TZ", "UTC-9", 1);
    tzset();
    EXPECT_EQ("1970/01/01 09:00:00", SystemClock::formatDateTime(0.0).toUtf8());
    EXPECT_EQ("1970/01/01 09:00:59", SystemClock::formatDateTime(59.9).toUtf8());
    EXPECT_EQ(22, SystemClock::toLocalTime(0, nullptr));
    const std::string failure = SystemClock::formatDateTime(1e300).toUtf8();
    EXPECT_EQ(0u, failure.rfind("(localtime failed. arg: ", 0)) << failure;
    if (previous != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

TEST(SystemClockSleepTest, ZeroAndNegativeDurationsReturnAtOnce) {
    SystemClock::sleepFor(0.0);
    SystemClock::sleepFor(-5.0);
    SystemClock::sleepFor(std::numeric_limits<double>::quiet_NaN());
    SUCCEED();
}

TEST(LengthUnitsTest, ConversionsMatchTheirFormulas) {
    struct DpmCase {
        uint32_t dotsPerMeter;
        int32_t dpi;
    };
    const DpmCase cases[] = {{0, 0}, {10, 1}, {3937, 100}, {2835, 72}, {10000000, 65535}, {4294967295u, 65535}};
    for (const DpmCase& c : cases) {
        SCOPED_TRACE(c.dotsPerMeter);
        EXPECT_EQ(c.dpi, brelo::convertDotsPerMeterToDpi(c.dotsPerMeter));
    }
    EXPECT_EQ(2835u, brelo::convertDpiToDotsPerMeter(72));
    EXPECT_EQ(3937u, brelo::convertDpiToDotsPerMeter(100));
    EXPECT_EQ(0u, brelo::convertDpiToDotsPerMeter(0));
    EXPECT_EQ(2580118u, brelo::convertDpiToDotsPerMeter(65535));

    EXPECT_FLOAT_EQ(25.4f, brelo::convertPixelsToMillimeters(144.0f, 72.0f, 0.5f));
    EXPECT_FLOAT_EQ(144.0f, brelo::convertMillimetersToPixels(25.4f, 72.0f, 0.5f));
    EXPECT_FLOAT_EQ(50.8f, brelo::convertInchesToMillimeters(2.0f));
    EXPECT_FLOAT_EQ(2.0f, brelo::convertMillimetersToInches(50.8f));
}

TEST(SuppressCacheScopeTest, NestedScopesRaiseAndLowerTheCounter) {
    CountingSuppressor engine;
    {
        brelo::SuppressCacheScope outer(&engine);
        EXPECT_TRUE(engine.isCacheSuppressed());
        {
            brelo::SuppressCacheScope inner(&engine);
            EXPECT_EQ(2, engine.count);
        }
        EXPECT_EQ(1, engine.count);
    }
    EXPECT_FALSE(engine.isCacheSuppressed());
    brelo::SuppressCacheScope none(nullptr);
}
