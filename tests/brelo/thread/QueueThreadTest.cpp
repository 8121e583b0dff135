#include "brelo/thread/QueueThread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/thread/LambdaQueueTask.h"
#include "brelo/thread/QueueTask.h"
#include "brelo/thread/QueueThreadListener.h"
#include "tests/support/ThreadTestSupport.h"

using namespace brelo;
using namespace brelo::testing;

namespace {

// Shared log of what tasks did, in the order it happened.
struct Journal {
    std::mutex mutex;
    std::vector<std::string> ran;
    std::vector<int> threadIndices;
    int destroyed = 0;

    void add(const std::string& name, int threadIndex) {
        std::lock_guard<std::mutex> guard(mutex);
        ran.push_back(name);
        threadIndices.push_back(threadIndex);
    }
    std::vector<std::string> getRan() {
        std::lock_guard<std::mutex> guard(mutex);
        return ran;
    }
};

class NamedTask : public QueueTask {
public:
    NamedTask(std::string name, Journal* journal, std::function<bool(int)> body = nullptr)
        : name(std::move(name)), journal(journal), body(std::move(body)) {}
    ~NamedTask() override {
        std::lock_guard<std::mutex> guard(journal->mutex);
        ++journal->destroyed;
    }
    bool run(int threadIndex) override {
        journal->add(name, threadIndex);
        return body ? body(threadIndex) : true;
    }
    std::unique_ptr<Exception>* getExceptionHolder() override { return &exception; }

    std::string name;
    std::unique_ptr<Exception> exception;

private:
    Journal* journal;
    std::function<bool(int)> body;
};

class RecordingListener : public QueueThreadListener {
public:
    void* onQueueThreadStart(int threadIndex) override {
        std::lock_guard<std::mutex> guard(mutex);
        starts.push_back(threadIndex);
        return &values[threadIndex];
    }
    void onQueueThreadEnd(int threadIndex, void* threadValue) override {
        std::lock_guard<std::mutex> guard(mutex);
        endsWithOwnValue += threadValue == &values[threadIndex] ? 1 : 0;
    }
    void onQueueTaskFinished(std::unique_ptr<QueueTask> task) override {
        std::lock_guard<std::mutex> guard(mutex);
        onMainThread = onMainThread && ThreadManager::isMainThread();
        delivered.push_back(std::move(task));
    }

    std::vector<std::string> deliveredNames() {
        std::lock_guard<std::mutex> guard(mutex);
        std::vector<std::string> names;
        for (const std::unique_ptr<QueueTask>& task : delivered) {
            auto* named = dynamic_cast<NamedTask*>(task.get());
            names.push_back(named != nullptr ? named->name : std::string("lambda"));
        }
        return names;
    }
    size_t deliveredCount() {
        std::lock_guard<std::mutex> guard(mutex);
        return delivered.size();
    }

    std::mutex mutex;
    // The tasks kept here note their end in their journal, which must outlive them.
    std::vector<std::unique_ptr<QueueTask>> delivered;
    std::vector<int> starts;
    int endsWithOwnValue = 0;
    bool onMainThread = true;
    int values[8] = {};
};

using QueueThreadTest = ThreadManagerTest;

TEST_F(QueueThreadTest, WorkersRunTasksAtOnceWithTheirOwnIndices) {
    Journal journal;
    RecordingListener listener;
    std::mutex mutex;
    std::condition_variable allIn;
    int inside = 0;
    auto meet = [&](int) {
        std::unique_lock<std::mutex> guard(mutex);
        ++inside;
        allIn.notify_all();
        // Only three tasks running at the same time get past this.
        return allIn.wait_for(guard, kWaitBound, [&] { return inside == 3; });
    };
    {
        QueueThread queue(3, &listener, U"Meeting");
        for (const char* name : {"a", "b", "c"}) {
            queue.addTask(std::make_unique<NamedTask>(name, &journal, meet));
        }
        queue.start();
        ASSERT_TRUE(callback.pumpUntil([&] { return listener.deliveredCount() == 3; }));
        EXPECT_TRUE(listener.onMainThread);
    }
    std::vector<int> indices = journal.threadIndices;
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), indices);
    std::sort(listener.starts.begin(), listener.starts.end());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), listener.starts);
    EXPECT_EQ(3, listener.endsWithOwnValue);
}

TEST_F(QueueThreadTest, PausedWorkersTakeNothingAndFrontTasksGoFirst) {
    Journal journal;
    RecordingListener listener;
    QueueThread queue(1, &listener, U"Ordered");
    queue.setPaused(true);
    EXPECT_TRUE(queue.isPaused());
    queue.start();
    queue.addTask(std::make_unique<NamedTask>("first", &journal));
    queue.addTask(std::make_unique<NamedTask>("second", &journal));
    queue.addTaskToFront(std::make_unique<NamedTask>("urgent", &journal));
    EXPECT_TRUE(journal.getRan().empty());
    queue.setPaused(false);
    ASSERT_TRUE(callback.pumpUntil([&] { return listener.deliveredCount() == 3; }));
    EXPECT_EQ((std::vector<std::string>{"urgent", "first", "second"}), journal.getRan());
}

TEST_F(QueueThreadTest, OutcomesOfRunDecideDelivery) {
    Journal journal;
    RecordingListener listener;
    Gate lastRan;
    {
        QueueThread queue(1, &listener, U"Outcomes");
        queue.addTask(std::make_unique<NamedTask>("kept", &journal));
        queue.addTask(std::make_unique<NamedTask>("dropped", &journal, [](int) { return false; }));
        queue.addTask(std::make_unique<NamedTask>("threw", &journal, [](int) -> bool {
            throw Exception(0x2001001000000000ULL, U"broken brush");
        }));
        queue.addTask(std::make_unique<NamedTask>("no memory", &journal, [](int) -> bool { throw std::bad_alloc(); }));
        // Runs last on the single worker: everything before it has finished by then.
        queue.addTask(std::make_unique<NamedTask>("marker", &journal, [&](int) {
            lastRan.open();
            return false;
        }));
        queue.start();
        ASSERT_TRUE(lastRan.wait());
        manager->executeMainThreadTasks();

        // One delivery for the whole burst, the last finished first.
        EXPECT_EQ((std::vector<std::string>{"no memory", "threw", "kept"}), listener.deliveredNames());
        auto exceptionOf = [&](size_t i) { return static_cast<NamedTask*>(listener.delivered[i].get())->exception.get(); };
        ASSERT_NE(nullptr, exceptionOf(0));
        EXPECT_EQ(0x0001000300000000ULL, exceptionOf(0)->getCode());
        ASSERT_NE(nullptr, exceptionOf(1));
        EXPECT_EQ(String(U"broken brush"), exceptionOf(1)->getMessage());
        EXPECT_EQ(nullptr, exceptionOf(2));
    }
    // The dropped and the marker task were deleted on the worker.
    EXPECT_EQ(2, journal.destroyed);
}

TEST_F(QueueThreadTest, DestroyingDeletesQueuedTasksUnrunAndUndelivered) {
    Journal journal;
    RecordingListener listener;
    {
        QueueThread queue(2, &listener, U"Discarded");
        queue.setPaused(true);
        queue.start();
        for (const char* name : {"a", "b", "c"}) {
            queue.addTask(std::make_unique<NamedTask>(name, &journal));
        }
    }
    EXPECT_TRUE(journal.getRan().empty());
    EXPECT_EQ(3, journal.destroyed);
    EXPECT_EQ(0u, listener.deliveredCount());
    EXPECT_EQ(2, listener.endsWithOwnValue);
    manager->executeMainThreadTasks();
    EXPECT_EQ(0u, listener.deliveredCount());
}

TEST_F(QueueThreadTest, LambdaTasksCanRunOnTheMainThreadWhileTheWorkerWaits) {
    RecordingListener listener;
    std::thread::id ranOn;
    std::atomic<int> order{0};
    int callableStep = 0;
    QueueThread queue(1, &listener, U"Lambdas");
    queue.addTask(std::make_unique<LambdaQueueTask>(
        [&] {
            ranOn = std::this_thread::get_id();
            callableStep = ++order;
        },
        true));
    queue.start();
    ASSERT_TRUE(callback.pumpUntil([&] { return listener.deliveredCount() == 1; }));
    EXPECT_EQ(mainThread, ranOn);
    EXPECT_EQ(1, callableStep);
}

TEST_F(QueueThreadTest, ALambdaTaskOnAWorkerKeepsItsException) {
    RecordingListener listener;
    QueueThread queue(1, &listener, U"Lambdas");
    queue.addTask(std::make_unique<LambdaQueueTask>([] { throw Exception(1, U"lambda failed"); }, false));
    queue.addTask(std::make_unique<LambdaQueueTask>([] { throw Exception(2, U"main failed"); }, true));
    queue.start();
    ASSERT_TRUE(callback.pumpUntil([&] { return listener.deliveredCount() == 2; }));
    std::set<std::u32string> messages;
    for (std::unique_ptr<QueueTask>& task : listener.delivered) {
        std::unique_ptr<Exception>* holder = task->getExceptionHolder();
        ASSERT_TRUE(*holder);
        messages.insert((*holder)->getMessage());
    }
    EXPECT_EQ((std::set<std::u32string>{U"lambda failed", U"main failed"}), messages);
}

TEST_F(QueueThreadTest, DestroyingWhileAWorkerWaitsForTheMainThreadDoesNotDeadlock) {
    RecordingListener listener;
    std::atomic<bool> ran{false};
    auto queue = std::make_unique<QueueThread>(1, &listener, U"InFlight");
    queue->addTask(std::make_unique<LambdaQueueTask>([&] { ran = true; }, true));
    queue->start();
    // The worker is now blocked until the main thread runs the lambda's call.
    ASSERT_TRUE(waitUntil([&] { return manager->hasMainThreadWork(); }));
    queue.reset();
    EXPECT_TRUE(ran.load());
    EXPECT_EQ(0u, listener.deliveredCount());
}

TEST_F(QueueThreadTest, CancelAndWaitThreadsDeliversTheWorkersEnds) {
    Journal journal;
    RecordingListener listener;
    QueueThread queue(2, &listener, U"Waited");
    queue.start();
    queue.addTask(std::make_unique<NamedTask>("only", &journal));
    queue.cancelAndWaitThreads();
    EXPECT_EQ(2, listener.endsWithOwnValue);
    EXPECT_FALSE(queue.isThreadRunning(0));
    EXPECT_FALSE(queue.isThreadRunning(1));
}

}  // namespace
