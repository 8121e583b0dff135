#include "brelo/thread/ThreadManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/thread/LambdaTaskObject.h"
#include "brelo/thread/ThreadObject.h"
#include "tests/support/ThreadTestSupport.h"

using namespace brelo;
using namespace brelo::testing;

namespace {

struct FinishRecord {
    int threadId;
    void* result;
    std::thread::id calledOn;
};

// A thread object whose bodies are given per id by the test.
class ScriptedThreads : public ThreadObject {
public:
    std::map<int, std::function<void*(int)>> bodies;

    void* onThread(int threadId, void* parameter) override {
        ++started;
        return bodies.at(threadId)(threadId);
    }
    void onCancelThread(int threadId) override {
        std::lock_guard<std::mutex> guard(mutex);
        cancels.push_back({threadId, std::this_thread::get_id()});
    }
    void onThreadFinished(int threadId, void* result) override {
        {
            std::lock_guard<std::mutex> guard(mutex);
            finished.push_back({threadId, result, std::this_thread::get_id()});
        }
        if (onFinished) {
            onFinished(threadId);
        }
    }

    std::vector<FinishRecord> getFinished() {
        std::lock_guard<std::mutex> guard(mutex);
        return finished;
    }
    std::vector<std::pair<int, std::thread::id>> getCancels() {
        std::lock_guard<std::mutex> guard(mutex);
        return cancels;
    }

    std::atomic<int> started{0};
    std::function<void(int)> onFinished;

private:
    std::mutex mutex;
    std::vector<FinishRecord> finished;
    std::vector<std::pair<int, std::thread::id>> cancels;
};

// Keeps polling the flag the way thread bodies do; a body never cancelled ends after the
// bound, and the test then fails on what it expected of the cancellation.
void* untilCancelled(ScriptedThreads* threads, int threadId, Gate* running) {
    running->open();
    waitUntil([&] { return threads->isThreadCancelled(threadId); });
    return nullptr;
}

using ThreadLifecycleTest = ThreadManagerTest;

TEST_F(ThreadLifecycleTest, EndOfAWorkerReachesItsOwnerOnTheMainThread) {
    ScriptedThreads threads;
    int value = 42;
    std::thread::id bodyThread;
    threads.bodies[7] = [&](int) -> void* {
        bodyThread = std::this_thread::get_id();
        return &value;
    };
    ThreadManager::startThread(&threads, 7, U"Worker", nullptr);
    ASSERT_TRUE(callback.pumpUntil([&] { return !threads.getFinished().empty(); }));

    std::vector<FinishRecord> finished = threads.getFinished();
    ASSERT_EQ(1u, finished.size());
    EXPECT_EQ(7, finished[0].threadId);
    EXPECT_EQ(&value, finished[0].result);
    EXPECT_EQ(mainThread, finished[0].calledOn);
    EXPECT_NE(mainThread, bodyThread);
    EXPECT_FALSE(manager->hasMainThreadWork());
}

TEST_F(ThreadLifecycleTest, StartingARunningThreadAgainStartsNothing) {
    ScriptedThreads threads;
    Gate release;
    threads.bodies[1] = [&](int) -> void* {
        release.wait();
        return nullptr;
    };
    ThreadManager::startThread(&threads, 1, U"Once", nullptr);
    ThreadManager::startThread(&threads, 1, U"Once", nullptr);
    EXPECT_TRUE(manager->isThreadRunning(&threads, 1));
    release.open();
    manager->waitThread(&threads, 1, false);
    EXPECT_EQ(1, threads.started.load());
    EXPECT_EQ(1u, threads.getFinished().size());
    EXPECT_FALSE(manager->isThreadRunning(&threads, 1));
}

TEST_F(ThreadLifecycleTest, WaitingForAThreadNeverStartedReturnsAtOnce) {
    ScriptedThreads threads;
    manager->waitThread(&threads, 99, true);
    ThreadManager::joinThread(&threads, 99);
    EXPECT_TRUE(threads.getFinished().empty());
}

TEST_F(ThreadLifecycleTest, ABodyThatThrowsStillEndsAndItsExceptionIsReported) {
    ScriptedThreads threads;
    threads.bodies[3] = [](int) -> void* { throw Exception(0x1001002100000000ULL, U"write failed"); };
    threads.bodies[4] = [](int) -> void* { throw std::bad_alloc(); };
    ThreadManager::startThread(&threads, 3, U"Thrower", nullptr);
    ThreadManager::startThread(&threads, 4, U"OutOfMemory", nullptr);
    manager->waitThread(&threads, 3, false);
    manager->waitThread(&threads, 4, false);

    std::vector<FinishRecord> finished = threads.getFinished();
    ASSERT_EQ(2u, finished.size());
    for (const FinishRecord& record : finished) {
        EXPECT_EQ(nullptr, record.result);
        EXPECT_EQ(mainThread, record.calledOn);
    }
    std::vector<ReportedException> reported = callback.getThreadExceptions();
    ASSERT_EQ(2u, reported.size());
    std::map<int, ReportedException> byId;
    for (const ReportedException& r : reported) {
        byId.emplace(r.id, r);
        EXPECT_EQ(static_cast<void*>(&threads), r.source);
    }
    EXPECT_EQ(0x1001002100000000ULL, byId.at(3).code);
    EXPECT_EQ(String(U"write failed"), byId.at(3).message);
    EXPECT_EQ(0x0001000300000000ULL, byId.at(4).code);
}

TEST_F(ThreadLifecycleTest, CancellationIsAFlagTheBodyPolls) {
    ScriptedThreads threads;
    Gate running;
    threads.bodies[5] = [&](int id) { return untilCancelled(&threads, id, &running); };
    ThreadManager::startThread(&threads, 5, U"Poller", nullptr);
    ASSERT_TRUE(running.wait());
    EXPECT_FALSE(threads.isThreadCancelled(5));
    EXPECT_TRUE(threads.isThreadRunning(5));

    ThreadManager::cancelThread(&threads, 5);
    ThreadManager::cancelThread(&threads, 5);
    EXPECT_TRUE(threads.isThreadCancelled(5));
    std::vector<std::pair<int, std::thread::id>> cancels = threads.getCancels();
    ASSERT_EQ(1u, cancels.size());
    EXPECT_EQ(mainThread, cancels[0].second);

    // The flag stays until the join forgets the handler.
    ThreadManager::joinThread(&threads, 5);
    EXPECT_FALSE(threads.isThreadCancelled(5));
    EXPECT_EQ(1u, threads.getFinished().size());
}

TEST_F(ThreadLifecycleTest, AThreadJoiningItselfThrowsInsteadOfHanging) {
    ScriptedThreads threads;
    uint64_t code = 0;
    String message;
    threads.bodies[6] = [&](int id) -> void* {
        try {
            ThreadManager::joinThread(&threads, id);
        } catch (const Exception& e) {
            code = e.getCode();
            message = e.getMessage();
        }
        return nullptr;
    };
    ThreadManager::startThread(&threads, 6, U"SelfJoin", nullptr);
    manager->waitThread(&threads, 6, false);

    EXPECT_EQ(ThreadManager::kInvalidState, code);
    EXPECT_EQ(String(U"Couldn't wait for finish of the thread. name: SelfJoin id:6 error: Resource deadlock avoided (36)"),
              message);
    // The failed join left the thread to the ordinary end.
    ASSERT_EQ(1u, threads.getFinished().size());
    EXPECT_EQ(mainThread, threads.getFinished()[0].calledOn);
    EXPECT_TRUE(callback.getThreadExceptions().empty());
}

TEST_F(ThreadLifecycleTest, JoinOnAWorkerCancelsAndTheEndIsReportedLaterOnTheMainThread) {
    ScriptedThreads threads;
    Gate running;
    Gate joined;
    threads.bodies[1] = [&](int id) { return untilCancelled(&threads, id, &running); };
    threads.bodies[2] = [&](int) -> void* {
        running.wait();
        ThreadManager::joinThread(&threads, 1);
        joined.open();
        return nullptr;
    };
    ThreadManager::startThread(&threads, 1, U"Target", nullptr);
    ThreadManager::startThread(&threads, 2, U"Joiner", nullptr);
    ASSERT_TRUE(joined.wait());
    std::vector<std::pair<int, std::thread::id>> cancels = threads.getCancels();
    ASSERT_EQ(1u, cancels.size());
    EXPECT_NE(mainThread, cancels[0].second);

    ASSERT_TRUE(callback.pumpUntil([&] { return threads.getFinished().size() == 2; }));
    int targetReports = 0;
    for (const FinishRecord& record : threads.getFinished()) {
        EXPECT_EQ(mainThread, record.calledOn);
        targetReports += record.threadId == 1 ? 1 : 0;
    }
    EXPECT_EQ(1, targetReports);
}

TEST_F(ThreadLifecycleTest, ThreadNamesAreKnownOnlyInsideTheirBodies) {
    ScriptedThreads threads;
    String seen;
    threads.bodies[1] = [&](int) -> void* {
        seen = ThreadManager::getCurrentThreadName();
        return nullptr;
    };
    ThreadManager::startThread(&threads, 1, U"SaveBrushPrev", nullptr);
    manager->waitThread(&threads, 1, false);
    EXPECT_EQ(String(U"SaveBrushPrev"), seen);
    EXPECT_EQ(String(), ThreadManager::getCurrentThreadName());
    String foreign = U"unset";
    std::thread([&] { foreign = ThreadManager::getCurrentThreadName(); }).join();
    EXPECT_EQ(String(), foreign);
}

TEST_F(ThreadLifecycleTest, ARestartedIdKeepsItsOwnHandlerWhenTheOldOneIsReleased) {
    ScriptedThreads threads;
    Gate secondRunning;
    std::atomic<int> generation{0};
    threads.bodies[9] = [&](int id) -> void* {
        if (generation.fetch_add(1) == 0) {
            return nullptr;
        }
        return untilCancelled(&threads, id, &secondRunning);
    };
    ThreadManager::startThread(&threads, 9, U"First", nullptr);
    // Do not let the main thread release the first handler yet.
    ASSERT_TRUE(waitUntil([&] { return !manager->isThreadRunning(&threads, 9); }));
    ThreadManager::startThread(&threads, 9, U"Second", nullptr);
    ASSERT_TRUE(secondRunning.wait());

    // Releasing the first handler must not unregister the second.
    manager->processFinishedThreads();
    ASSERT_EQ(1u, threads.getFinished().size());
    EXPECT_TRUE(threads.isThreadRunning(9));
    EXPECT_FALSE(threads.isThreadCancelled(9));
    ThreadManager::cancelThread(&threads, 9);
    EXPECT_TRUE(threads.isThreadCancelled(9));

    manager->waitThread(&threads, 9, false);
    EXPECT_EQ(2u, threads.getFinished().size());
    EXPECT_FALSE(threads.isThreadCancelled(9));
}

// An owner may be destroyed between its thread's end and the main thread's report of it;
// the report, and the join that forgets the handler, must then not touch the dead owner.
TEST_F(ThreadLifecycleTest, AnOwnerDestroyedBeforeTheEndIsReportedHearsNothingAndIsNotTouched) {
    std::atomic<int> reports{0};
    auto threads = std::make_unique<ScriptedThreads>();
    threads->bodies[4] = [](int) -> void* { return nullptr; };
    threads->onFinished = [&](int) { ++reports; };
    ThreadManager::startThread(threads.get(), 4, U"Short", nullptr);
    ScriptedThreads* owner = threads.get();
    ASSERT_TRUE(waitUntil([&] { return !manager->isThreadRunning(owner, 4); }));
    ASSERT_TRUE(manager->hasMainThreadWork());

    threads.reset();
    manager->processFinishedThreads();
    manager->joinAllThreads();
    EXPECT_EQ(0, reports.load());
    EXPECT_FALSE(manager->hasMainThreadWork());
}

TEST_F(ThreadLifecycleTest, JoinOnTheMainThreadRethrowsWhatOnThreadFinishedThrew) {
    ScriptedThreads threads;
    Gate running;
    threads.bodies[1] = [&](int id) { return untilCancelled(&threads, id, &running); };
    threads.onFinished = [](int) { throw Exception(0x0001000200000000ULL, U"finish failed"); };
    ThreadManager::startThread(&threads, 1, U"Joined", nullptr);
    ASSERT_TRUE(running.wait());
    try {
        ThreadManager::joinThread(&threads, 1);
        ADD_FAILURE() << "joinThread did not rethrow";
    } catch (const Exception& e) {
        EXPECT_EQ(String(U"finish failed"), e.getMessage());
    }
    EXPECT_EQ(1u, threads.getFinished().size());
    EXPECT_FALSE(manager->hasMainThreadWork());
    EXPECT_TRUE(callback.getThreadExceptions().empty());
}

TEST_F(ThreadLifecycleTest, AnExceptionOfOnThreadFinishedGoesToTheCallbackWhenProcessed) {
    ScriptedThreads threads;
    threads.bodies[2] = [](int) -> void* { return nullptr; };
    threads.onFinished = [](int) { throw Exception(0x0001000200000000ULL, U"finish failed"); };
    ThreadManager::startThread(&threads, 2, U"Reported", nullptr);
    ASSERT_TRUE(callback.pumpUntil([&] { return threads.getFinished().size() == 1; }));
    std::vector<ReportedException> reported = callback.getThreadExceptions();
    ASSERT_EQ(1u, reported.size());
    EXPECT_EQ(2, reported[0].id);
    EXPECT_EQ(mainThread, reported[0].reportedOn);
}

// The main thread waits for a worker that itself waits for the main thread.
TEST_F(ThreadLifecycleTest, WaitsInBothDirectionsDoNotDeadlock) {
    struct Case {
        const char* title;
        std::function<void(ThreadManager*, ThreadObject*)> waitOnMain;
    };
    const Case cases[] = {
        {"waitThread", [](ThreadManager* m, ThreadObject* o) { m->waitThread(o, 1, false); }},
        {"waitThread with cancel", [](ThreadManager* m, ThreadObject* o) { m->waitThread(o, 1, true); }},
        {"joinThread", [](ThreadManager*, ThreadObject* o) { ThreadManager::joinThread(o, 1); }},
        {"joinAllThreads", [](ThreadManager* m, ThreadObject*) { m->joinAllThreads(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ScriptedThreads threads;
        Gate bodyStarted;
        std::atomic<bool> taskRanOnMain{false};
        threads.bodies[1] = [&](int) -> void* {
            bodyStarted.open();
            LambdaTaskObject task([&] { taskRanOnMain = std::this_thread::get_id() == mainThread; });
            ThreadManager::getInstance()->dispatchMainThreadTask(&task, 1, nullptr, true, false);
            return nullptr;
        };
        ThreadManager::startThread(&threads, 1, U"NeedsMain", nullptr);
        ASSERT_TRUE(bodyStarted.wait());
        c.waitOnMain(manager, &threads);
        EXPECT_TRUE(taskRanOnMain.load());
        EXPECT_EQ(1u, threads.getFinished().size());
    }
}

TEST_F(ThreadLifecycleTest, OnThreadFinishedMayWaitForAnotherThread) {
    ScriptedThreads threads;
    Gate secondMayEnd;
    threads.bodies[1] = [](int) -> void* { return nullptr; };
    threads.bodies[2] = [&](int) -> void* {
        secondMayEnd.wait();
        return nullptr;
    };
    threads.onFinished = [&](int threadId) {
        if (threadId == 1) {
            secondMayEnd.open();
            // The nested processing skips the handler being reported by the outer one.
            ThreadManager::getInstance()->waitThread(&threads, 2, false);
        }
    };
    ThreadManager::startThread(&threads, 2, U"Second", nullptr);
    ThreadManager::startThread(&threads, 1, U"First", nullptr);
    manager->waitThread(&threads, 1, false);
    std::vector<FinishRecord> finished = threads.getFinished();
    ASSERT_EQ(2u, finished.size());
    EXPECT_EQ(1, finished[0].threadId);
    EXPECT_EQ(2, finished[1].threadId);
}

TEST(ThreadManagerSingletonTest, UseBeforeInitializationFails) {
    ASSERT_FALSE(ThreadManager::isInitialized());
    try {
        ThreadManager::getInstance();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(0x0001000200000000ULL, e.getCode());
        EXPECT_EQ(String(U"ThreadManager class is not initialized yet."), e.getMessage());
    }
    ThreadManager::terminate();
    EXPECT_FALSE(ThreadManager::isInitialized());
}

TEST(ThreadManagerSingletonTest, HandleExceptionGoesToTheCallbackOrTheFallback) {
    static std::vector<String> fallback;
    fallback.clear();
    ThreadManager::setFallbackExceptionHandler([](const Exception& e) { fallback.push_back(e.getMessage()); });
    ThreadManager::handleException(Exception(1, U"no manager"));
    ThreadManager::handleException(std::bad_alloc());
    ASSERT_EQ(2u, fallback.size());
    EXPECT_EQ(String(U"no manager"), fallback[0]);

    RecordingCallback callback;
    ThreadManager::initialize(&callback);
    ThreadManager::handleException(Exception(2, U"to the engine"));
    ThreadManager::terminate();
    ThreadManager::setFallbackExceptionHandler(nullptr);
    std::vector<ReportedException> reported = callback.getExceptions();
    ASSERT_EQ(1u, reported.size());
    EXPECT_EQ(String(U"to the engine"), reported[0].message);
    EXPECT_EQ(2u, fallback.size());
}

// A detached worker posts a call and is still inside the manager, waking the main thread,
// when the main thread has run the call and terminates: terminate must wait for it.
// Terminate once deleted the manager at once, and the worker then read its freed callback.
TEST(ThreadManagerSingletonTest, TerminateWaitsForAPostFromAThreadItDidNotStart) {
    // The manager's state while the worker is inside, and the order of the two ends.
    class HoldingCallback : public RecordingCallback {
    public:
        void requestMainThreadWork() override {
            RecordingCallback::requestMainThreadWork();
            if (std::this_thread::get_id() != worker) {
                return;
            }
            entered.open();
            terminateStarted.wait();
            // terminate clears the callback first; it must not go on to delete the
            // manager before this call has returned.
            ThreadManager* current = ThreadManager::getInstance();
            waitUntil([current] { return current->getCallback() == nullptr; });
            stillThere = ThreadManager::isInitialized();
            workerLeft = ++order;
        }
        std::thread::id worker;
        Gate entered;
        Gate terminateStarted;
        std::atomic<int> order{0};
        std::atomic<bool> stillThere{false};
        std::atomic<int> workerLeft{0};
    };
    auto callback = std::make_unique<HoldingCallback>();
    ThreadManager::initialize(callback.get());
    ThreadManager::setMainThread();
    std::atomic<bool> ran{false};
    Gate go;
    std::thread worker([&] {
        go.wait();
        ThreadManager::postMainThreadTask(std::make_unique<LambdaTaskObject>([&] { ran = true; }), 1);
    });
    callback->worker = worker.get_id();
    go.open();
    ASSERT_TRUE(callback->entered.wait());
    ThreadManager::getInstance()->executeMainThreadWork();
    EXPECT_TRUE(ran);
    int terminated = 0;
    std::thread terminator([&] {
        callback->terminateStarted.open();
        ThreadManager::terminate();
        terminated = ++callback->order;
    });
    terminator.join();
    worker.join();
    EXPECT_FALSE(ThreadManager::isInitialized());
    EXPECT_TRUE(callback->stillThere);
    EXPECT_LT(callback->workerLeft.load(), terminated);
    // Once terminated, posts are refused and their tasks deleted.
    bool deleted = false;
    struct Flagging : LambdaTaskObject {
        explicit Flagging(bool* deleted) : LambdaTaskObject([] {}), deleted(deleted) {}
        ~Flagging() override { *deleted = true; }
        bool* deleted;
    };
    EXPECT_FALSE(ThreadManager::postMainThreadTask(std::make_unique<Flagging>(&deleted), 1));
    EXPECT_TRUE(deleted);
}

}  // namespace
