#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/support/WaitSupport.h"

namespace brelo::testing {

struct ReportedException {
    uint64_t code;
    String message;
    void* source;
    int id;
    std::thread::id reportedOn;
};

// Stands in for the engine: counts wake-up requests and records what it is told.
class RecordingCallback : public ThreadManager::Callback {
public:
    void requestMainThreadWork() override {
        std::lock_guard<std::mutex> guard(mutex);
        ++requests;
        changed.notify_all();
    }
    void onException(const Exception& exception) override { record(exceptions, exception, nullptr, 0); }
    void onThreadException(const Exception& exception, ThreadObject* threadObject, int threadId) override {
        record(threadExceptions, exception, threadObject, threadId);
    }
    void onTaskException(const Exception& exception, TaskObject* taskObject, int what) override {
        record(taskExceptions, exception, taskObject, what);
    }

    // The main thread's loop: runs the main-thread work, then sleeps until the next
    // wake-up request, until done() holds. False when the bound passed first.
    bool pumpUntil(const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + kWaitBound;
        while (true) {
            int seen;
            {
                std::lock_guard<std::mutex> guard(mutex);
                seen = requests;
            }
            ThreadManager::getInstance()->executeMainThreadWork();
            if (done()) {
                return true;
            }
            std::unique_lock<std::mutex> guard(mutex);
            if (!changed.wait_until(guard, deadline, [&] { return requests != seen; })) {
                return false;
            }
        }
    }

    std::vector<ReportedException> getThreadExceptions() { return copy(threadExceptions); }
    std::vector<ReportedException> getTaskExceptions() { return copy(taskExceptions); }
    std::vector<ReportedException> getExceptions() { return copy(exceptions); }

private:
    void record(std::vector<ReportedException>& list, const Exception& exception, void* source, int id) {
        std::lock_guard<std::mutex> guard(mutex);
        list.push_back({exception.getCode(), exception.getMessage(), source, id, std::this_thread::get_id()});
    }
    std::vector<ReportedException> copy(const std::vector<ReportedException>& list) {
        std::lock_guard<std::mutex> guard(mutex);
        return list;
    }

    std::mutex mutex;
    std::condition_variable changed;
    int requests = 0;
    std::vector<ReportedException> exceptions;
    std::vector<ReportedException> threadExceptions;
    std::vector<ReportedException> taskExceptions;
};

// The test's thread plays the main thread.
class ThreadManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ThreadManager::initialize(&callback);
        ThreadManager::setMainThread();
        manager = ThreadManager::getInstance();
    }
    void TearDown() override {
        manager->joinAllThreads();
        ThreadManager::terminate();
    }

    RecordingCallback callback;
    ThreadManager* manager = nullptr;
    std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace brelo::testing
