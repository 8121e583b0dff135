#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/thread/DelayedDeleteTask.h"
#include "brelo/thread/LambdaTaskObject.h"
#include "brelo/thread/TaskObject.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/ThreadTestSupport.h"

using namespace brelo;
using namespace brelo::testing;

namespace {

struct Call {
    int what;
    void* parameter;
    std::thread::id on;
};

// Records its calls; optionally does more inside one.
class RecordingTask : public TaskObject {
public:
    explicit RecordingTask(std::atomic<int>* destroyed = nullptr) : destroyed(destroyed) {}
    ~RecordingTask() override {
        if (destroyed != nullptr) {
            ++*destroyed;
        }
    }
    void runTask(int what, void* parameter) override {
        {
            std::lock_guard<std::mutex> guard(mutex);
            calls.push_back({what, parameter, std::this_thread::get_id()});
        }
        if (inside) {
            inside(what);
        }
    }
    std::vector<Call> getCalls() {
        std::lock_guard<std::mutex> guard(mutex);
        return calls;
    }
    std::vector<int> getWhats() {
        std::vector<int> whats;
        for (const Call& call : getCalls()) {
            whats.push_back(call.what);
        }
        return whats;
    }

    std::function<void(int)> inside;

private:
    std::atomic<int>* destroyed;
    std::mutex mutex;
    std::vector<Call> calls;
};

using MainThreadTaskTest = ThreadManagerTest;

TEST_F(MainThreadTaskTest, CallsFromAWorkerRunOnTheMainThreadInQueuingOrder) {
    RecordingTask task;
    int parameters[3];
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            EXPECT_TRUE(manager->dispatchMainThreadTask(&task, 10 + i, &parameters[i], false, false));
        }
    });
    worker.join();
    ASSERT_TRUE(callback.pumpUntil([&] { return task.getCalls().size() == 3; }));
    std::vector<Call> calls = task.getCalls();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(10 + i, calls[i].what);
        EXPECT_EQ(&parameters[i], calls[i].parameter);
        EXPECT_EQ(mainThread, calls[i].on);
    }
}

TEST_F(MainThreadTaskTest, AWaitingCallReturnsAfterItRanOrRethrowsWhatItThrew) {
    struct Case {
        const char* title;
        std::function<void()> body;
        uint64_t expectedCode;
        const char32_t* expectedMessage;
    };
    const Case cases[] = {
        {"runs", [] {}, 0, nullptr},
        {"throws Exception", [] { throw Exception(0x2001001000000000ULL, U"bad data"); }, 0x2001001000000000ULL,
         U"bad data"},
        {"runs out of memory", [] { throw std::bad_alloc(); }, 0x0001000300000000ULL, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        LambdaTaskObject task(c.body);
        std::atomic<bool> returned{false};
        uint64_t code = 0;
        String message;
        bool badAlloc = false;
        std::thread worker([&] {
            try {
                EXPECT_TRUE(manager->dispatchMainThreadTask(&task, 1, nullptr, true, false));
            } catch (const Exception& e) {
                code = e.getCode();
                message = e.getMessage();
            } catch (const std::bad_alloc&) {
                badAlloc = true;
                code = 0x0001000300000000ULL;
            }
            returned = true;
            callback.requestMainThreadWork();
        });
        ASSERT_TRUE(callback.pumpUntil([&] { return returned.load(); }));
        worker.join();
        EXPECT_EQ(c.expectedCode, code);
        if (c.expectedMessage != nullptr) {
            EXPECT_EQ(String(c.expectedMessage), message);
        }
        EXPECT_EQ(c.expectedCode == 0x0001000300000000ULL, badAlloc);
    }
}

TEST_F(MainThreadTaskTest, AWaitingCallWithdrawnBeforeItRanReturnsFalse) {
    RecordingTask task;
    std::atomic<int> result{-1};
    std::thread worker([&] { result = manager->dispatchMainThreadTask(&task, 1, nullptr, true, false) ? 1 : 0; });
    // The call is queued once the main thread has been asked to wake.
    ASSERT_TRUE(waitUntil([&] { return manager->hasMainThreadWork(); }));
    manager->cancelAllMainThreadTasks(&task);
    worker.join();
    EXPECT_EQ(0, result.load());
    manager->executeMainThreadTasks();
    EXPECT_TRUE(task.getCalls().empty());
}

TEST_F(MainThreadTaskTest, WithdrawingByCodeLeavesTheOtherCodes) {
    RecordingTask task;
    for (int what : {1, 2, 1, 3}) {
        manager->dispatchMainThreadTask(&task, what, nullptr, false, false);
    }
    manager->cancelMainThreadTasks(&task, 1);
    manager->executeMainThreadTasks();
    EXPECT_EQ((std::vector<int>{2, 3}), task.getWhats());
}

TEST_F(MainThreadTaskTest, DeletingATaskObjectWithdrawsItsCallsAndIsNotDeletedTwice) {
    std::atomic<int> destroyed{0};
    RecordingTask bystander;
    auto* task = new RecordingTask(&destroyed);
    manager->dispatchMainThreadTask(task, 1, nullptr, false, true);
    manager->dispatchMainThreadTask(&bystander, 1, nullptr, false, false);
    manager->dispatchMainThreadTask(task, 2, nullptr, false, true);
    delete task;
    EXPECT_EQ(1, destroyed.load());
    manager->executeMainThreadTasks();
    EXPECT_EQ(1, destroyed.load());
    EXPECT_EQ(1u, bystander.getCalls().size());
    EXPECT_FALSE(manager->hasMainThreadWork());
}

TEST_F(MainThreadTaskTest, TaskObjectsHandedOverAreDeletedAfterTheirCall) {
    std::atomic<int> destroyed{0};
    auto task = std::make_unique<RecordingTask>(&destroyed);
    RecordingTask* raw = task.get();
    raw->inside = [&](int) { EXPECT_EQ(0, destroyed.load()); };
    manager->dispatchMainThreadTaskAndDelete(std::move(task), 1, false);
    manager->executeMainThreadTasks();
    EXPECT_EQ(1, destroyed.load());

    // Withdrawn unrun: deleted as well.
    manager->dispatchMainThreadTaskAndDelete(std::make_unique<RecordingTask>(&destroyed), 1, false);
    ThreadManager::terminate();
    EXPECT_EQ(2, destroyed.load());
    ThreadManager::initialize(&callback);
    manager = ThreadManager::getInstance();
}

TEST_F(MainThreadTaskTest, DelayedDeleteTaskDeletesItsObjectOnTheMainThread) {
    std::atomic<int> destroyed{0};
    std::thread worker([&] {
        auto held = std::make_unique<RecordingTask>(&destroyed);
        manager->dispatchMainThreadTaskAndDelete(
            std::make_unique<DelayedDeleteTask<RecordingTask>>(std::move(held)), -1, false);
    });
    worker.join();
    EXPECT_EQ(0, destroyed.load());
    ASSERT_TRUE(callback.pumpUntil([&] { return destroyed.load() == 1; }));
}

TEST_F(MainThreadTaskTest, ACallQueuedByACallRunsInALaterPass) {
    RecordingTask task;
    task.inside = [&](int what) {
        if (what == 1) {
            manager->dispatchMainThreadTask(&task, 2, nullptr, false, false);
        }
    };
    manager->dispatchMainThreadTask(&task, 1, nullptr, false, false);
    manager->executeMainThreadTasks();
    EXPECT_EQ((std::vector<int>{1}), task.getWhats());
    EXPECT_TRUE(manager->hasMainThreadWork());
    manager->executeMainThreadTasks();
    EXPECT_EQ((std::vector<int>{1, 2}), task.getWhats());
}

TEST_F(MainThreadTaskTest, ExceptionsOfFireAndForgetCallsGoToTheCallback) {
    LambdaTaskObject thrower([] { throw Exception(0x0001000100000000ULL, U"task failed"); });
    LambdaTaskObject empty{std::function<void()>()};
    manager->dispatchMainThreadTask(&thrower, 103, nullptr, false, false);
    manager->dispatchMainThreadTask(&empty, 104, nullptr, false, false);
    manager->executeMainThreadTasks();
    std::vector<ReportedException> reported = callback.getTaskExceptions();
    ASSERT_EQ(2u, reported.size());
    EXPECT_EQ(String(U"task failed"), reported[0].message);
    EXPECT_EQ(103, reported[0].id);
    EXPECT_EQ(static_cast<void*>(static_cast<TaskObject*>(&thrower)), reported[0].source);
    // An empty callable raises the standard bad-function-call error.
    EXPECT_EQ(0x0001000300000000ULL, reported[1].code);
    EXPECT_EQ(104, reported[1].id);
}

TEST_F(MainThreadTaskTest, WithoutACallbackQueuingFails) {
    RecordingTask task;
    ThreadManager::initialize(nullptr);
    for (bool wait : {false, true}) {
        SCOPED_TRACE(wait);
        try {
            manager->dispatchMainThreadTask(&task, 1, nullptr, wait, false);
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(0x0001000200000000ULL, e.getCode());
            EXPECT_EQ(String(U"Callback is not set"), e.getMessage());
        }
    }
    ThreadManager::initialize(&callback);
    // The fire-and-forget call stays queued.
    manager->executeMainThreadTasks();
    EXPECT_EQ(1u, task.getCalls().size());
}

TEST_F(MainThreadTaskTest, AWaitingCallFromTheMainThreadRunsInPlace) {
    RecordingTask task;
    EXPECT_TRUE(manager->dispatchMainThreadTask(&task, 5, nullptr, true, false));
    ASSERT_EQ(1u, task.getCalls().size());
    EXPECT_EQ(mainThread, task.getCalls()[0].on);
}

// Withdraws its calls before its own members go, as owners destroyed off the main
// thread do.
class GuardedTask : public TaskObject {
public:
    ~GuardedTask() override { ThreadManager::getInstance()->cancelAllMainThreadTasks(this); }
    void runTask(int what, void* parameter) override {
        running.open();
        mayFinish.wait();
        finished = true;
    }
    Gate running;
    Gate mayFinish;
    std::atomic<bool>& finished;
    explicit GuardedTask(std::atomic<bool>& finished) : finished(finished) {}
};

TEST_F(MainThreadTaskTest, WithdrawingOnAWorkerWaitsForTheRunningCall) {
    std::atomic<bool> finished{false};
    std::atomic<bool> finishedBeforeDelete{false};
    auto* task = new GuardedTask(finished);
    manager->dispatchMainThreadTask(task, 1, nullptr, false, false);
    std::thread worker([&] {
        task->running.wait();
        task->mayFinish.open();
        delete task;
        finishedBeforeDelete = finished.load();
    });
    manager->executeMainThreadTasks();
    worker.join();
    EXPECT_TRUE(finishedBeforeDelete.load());
}

TEST_F(MainThreadTaskTest, AWorkerWithdrawsCallsTakenButNotStartedByAnOuterPass) {
    // The first call waits (on the main thread) for a worker that deletes the object of
    // the second call, which the same pass has taken but not started.
    std::atomic<int> destroyed{0};
    auto* victim = new RecordingTask(&destroyed);
    LambdaTaskObject first([&] {
        std::thread deleter([&] { delete victim; });
        deleter.join();
    });
    manager->dispatchMainThreadTask(&first, 1, nullptr, false, false);
    manager->dispatchMainThreadTask(victim, 2, nullptr, false, false);
    manager->executeMainThreadTasks();
    EXPECT_EQ(1, destroyed.load());
    EXPECT_FALSE(manager->hasMainThreadWork());
}

}  // namespace
