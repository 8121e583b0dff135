#include "brelo/thread/Lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/thread/Condition.h"
#include "brelo/thread/LockScope.h"
#include "brelo/thread/StringLock.h"
#include "tests/support/WaitSupport.h"

using namespace brelo;

namespace {

// Whether another thread could take the lock at this moment.
bool isFreeForOthers(Lock* lock) {
    bool taken = false;
    std::thread probe([&] {
        taken = lock->tryLock();
        if (taken) {
            lock->unlock();
        }
    });
    probe.join();
    return taken;
}

struct ScopeCase {
    const char* title;
    bool recursive;
    // Holds the test keeps outside the scope, so that an extra release would show.
    int outerHolds;
    bool lockNow;
    // L lock, U unlock, T tryLock, applied to the scope in order.
    std::string operations;
    int expectedCount;
};

TEST(LockScopeTest, HoldsAndReleasesExactlyWhatItCounts) {
    const ScopeCase cases[] = {
        {"lock-now false holds nothing", true, 1, false, "", 0},
        {"unlocked by hand, not released again", true, 1, true, "U", 0},
        {"locked twice on a recursive lock", true, 0, true, "L", 2},
        {"unlock at count 0 stays at 0", true, 1, false, "UU", 0},
        {"unlock then lock again", false, 0, true, "UL", 1},
        {"tryLock adds a hold", false, 0, false, "T", 1},
        {"tryLock on a recursive lock it holds", true, 0, true, "T", 2},
    };
    for (const ScopeCase& c : cases) {
        SCOPED_TRACE(c.title);
        Lock lock(c.recursive, U"ScopeCaseLock");
        for (int i = 0; i < c.outerHolds; ++i) {
            lock.lock();
        }
        {
            LockScope scope(&lock, c.lockNow);
            for (char operation : c.operations) {
                if (operation == 'L') {
                    scope.lock();
                } else if (operation == 'U') {
                    scope.unlock();
                } else {
                    EXPECT_TRUE(scope.tryLock());
                }
            }
            EXPECT_EQ(c.expectedCount, scope.getCount());
            EXPECT_EQ(c.expectedCount == 0 && c.outerHolds == 0, isFreeForOthers(&lock));
        }
        // The scope released its own holds and none of the test's.
        EXPECT_EQ(c.outerHolds == 0, isFreeForOthers(&lock));
        for (int i = 0; i < c.outerHolds; ++i) {
            lock.unlock();
        }
        EXPECT_TRUE(isFreeForOthers(&lock));
    }
}

TEST(LockScopeTest, MovedFromScopeReleasesNothing) {
    Lock lock(true, U"MovedLock");
    lock.lock();
    {
        LockScope first(&lock);
        LockScope second(std::move(first));
        EXPECT_EQ(0, first.getCount());
        EXPECT_EQ(1, second.getCount());
        {
            LockScope moved(std::move(first));
        }
        EXPECT_FALSE(isFreeForOthers(&lock));
    }
    // Only the taking scope released its hold: the test's own hold remains.
    EXPECT_FALSE(isFreeForOthers(&lock));
    lock.unlock();
    EXPECT_TRUE(isFreeForOthers(&lock));
}

TEST(LockScopeTest, NullLockAcceptsEveryCall) {
    LockScope scope(nullptr);
    scope.lock();
    scope.unlock();
    EXPECT_FALSE(scope.tryLock());
    EXPECT_EQ(0, scope.getCount());
}

TEST(LockTest, SecondLockOfAPlainLockThrowsInsteadOfHanging) {
    struct RelockCase {
        const char* title;
        std::function<std::unique_ptr<Lock>()> make;
        const char32_t* expectedMessage;
    };
    const RelockCase cases[] = {
        {"named lock", [] { return std::make_unique<Lock>(U"IOThreadLock"); },
         U"Couldn't lock the mutex: IOThreadLock (Resource deadlock avoided (36))"},
        {"unnamed lock", [] { return std::make_unique<Lock>(); },
         U"Couldn't lock the mutex:  (Resource deadlock avoided (36))"},
        {"plain condition", [] { return std::make_unique<Condition>(U"TaskCondition"); },
         U"Couldn't lock the mutex: TaskCondition (Resource deadlock avoided (36))"},
    };
    for (const RelockCase& c : cases) {
        SCOPED_TRACE(c.title);
        std::unique_ptr<Lock> lock = c.make();
        lock->lock();
        try {
            lock->lock();
            ADD_FAILURE() << "second lock succeeded";
            lock->unlock();
        } catch (const Exception& e) {
            EXPECT_EQ(0x0001000200000000ULL, e.getCode());
            EXPECT_EQ(String(c.expectedMessage), e.getMessage());
        }
        // The failed attempt took nothing: one unlock frees the lock.
        lock->unlock();
        EXPECT_TRUE(isFreeForOthers(lock.get()));
    }
}

TEST(LockTest, RecursiveLockCountsItsHolder) {
    Lock lock(true, U"Recursive");
    lock.lock();
    lock.lock();
    EXPECT_TRUE(lock.tryLock());
    lock.unlock();
    lock.unlock();
    EXPECT_FALSE(isFreeForOthers(&lock));
    lock.unlock();
    EXPECT_TRUE(isFreeForOthers(&lock));
}

TEST(LockTest, TryLockOnALockHeldElsewhereFailsAtOnce) {
    for (bool recursive : {false, true}) {
        Lock lock(recursive, U"Held");
        lock.lock();
        EXPECT_FALSE(isFreeForOthers(&lock));
        // The holder itself: a plain lock refuses, a recursive one counts.
        EXPECT_EQ(recursive, lock.tryLock());
        if (recursive) {
            lock.unlock();
        }
        lock.unlock();
    }
}

TEST(ConditionTest, WaitWhileReturnsAtOnceWhenThePredicateIsFalse) {
    Condition condition(U"Once");
    LockScope scope(&condition);
    int calls = 0;
    condition.waitWhile([&] {
        ++calls;
        return false;
    });
    EXPECT_EQ(1, calls);
}

TEST(ConditionTest, OneNotifyAllWakesEveryWaiter) {
    constexpr int kWaiters = 3;
    Condition condition(false, U"Handoff");
    int stage = 0;
    std::atomic<int> waiting{0};
    std::atomic<int> woken{0};
    std::vector<std::thread> waiters;
    for (int i = 0; i < kWaiters; ++i) {
        waiters.emplace_back([&] {
            LockScope scope(&condition);
            ++waiting;
            condition.waitWhile([&] { return stage == 0; });
            ++woken;
        });
    }
    // A waiter counts itself and waits under one hold, so the lock comes free for the
    // test only while every counted waiter is inside its wait.
    ASSERT_TRUE(brelo::testing::waitUntil([&] {
        LockScope scope(&condition);
        return waiting == kWaiters;
    }));
    {
        LockScope scope(&condition);
        stage = 1;
        condition.notifyAll();
    }
    EXPECT_TRUE(brelo::testing::waitUntil([&] { return woken == kWaiters; }));
    // Lets the join finish when the broadcast reached too few.
    for (int i = 0; i < kWaiters; ++i) {
        LockScope scope(&condition);
        condition.notify();
    }
    for (std::thread& waiter : waiters) {
        waiter.join();
    }
}

TEST(ConditionTest, RecursiveConditionWaitsWithOneHold) {
    Condition condition(true, U"RecursiveCondition");
    bool ready = false;
    std::thread producer;
    {
        LockScope scope(&condition);
        // Started under the hold, the producer gets the lock only through the wait.
        producer = std::thread([&] {
            LockScope producerScope(&condition);
            ready = true;
            condition.notify();
        });
        condition.waitWhile([&] { return !ready; });
        // The wait took its hold back, and only that one.
        EXPECT_FALSE(isFreeForOthers(&condition));
    }
    EXPECT_TRUE(isFreeForOthers(&condition));
    producer.join();
}

// The thread sanitizer reports the very misuse this test makes, before the mutex does.
#if defined(__SANITIZE_THREAD__)
constexpr bool kThreadSanitizer = true;
#elif defined(__has_feature)
constexpr bool kThreadSanitizer = __has_feature(thread_sanitizer);
#else
constexpr bool kThreadSanitizer = false;
#endif

TEST(ConditionTest, WaitWithoutHoldingTheLockThrows) {
    if (kThreadSanitizer) {
        GTEST_SKIP() << "the thread sanitizer reports the wait on an unheld lock itself";
    }
    struct UnheldCase {
        bool recursive;
        const char32_t* expectedMessage;
    };
    const UnheldCase cases[] = {
        {false, U"Couldn't wait the condition: Unheld (Operation not permitted (1))"},
        {true, U"Couldn't wait the condition: Unheld (Operation not permitted (1))"},
    };
    for (const UnheldCase& c : cases) {
        SCOPED_TRACE(c.recursive);
        Condition condition(c.recursive, U"Unheld");
        try {
            condition.wait();
            ADD_FAILURE() << "the wait returned";
        } catch (const Exception& e) {
            EXPECT_EQ(Lock::kInvalidState, e.getCode());
            EXPECT_EQ(String(c.expectedMessage), e.getMessage());
        }
        EXPECT_TRUE(isFreeForOthers(&condition));
    }
}

TEST(StringLockTest, EqualKeysShareOneLockNamedAfterTheKey) {
    StringLock::initialize();
    Lock* first = StringLock::getLock(U"/tmp/a.vsk");
    Lock* again = StringLock::getLock(String(U"/tmp/a.vsk"));
    Lock* other = StringLock::getLock(U"/tmp/b.vsk");
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(String(U"StringLock/tmp/a.vsk"), first->getName());
    EXPECT_EQ(String(U"StringLock/tmp/b.vsk"), other->getName());
    // Plain locks: a second open of one path by the same thread fails loudly.
    first->lock();
    EXPECT_THROW(again->lock(), Exception);
    first->unlock();
    StringLock::terminate();
}

}  // namespace
