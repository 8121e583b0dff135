// Main-thread task round trips and queue-thread throughput, through the same message
// queue and wake-up message the platform layer uses.

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <thread>

#include "brelo/thread/LambdaQueueTask.h"
#include "brelo/thread/LambdaTaskObject.h"
#include "brelo/thread/QueueTask.h"
#include "brelo/thread/QueueThread.h"
#include "brelo/thread/QueueThreadListener.h"
#include "brelo/thread/ThreadManager.h"
#include "compat/win32/Message.h"
#include "compat/win32/MessageQueue.h"
#include "compat/win32/Thread.h"

using namespace brelo;

namespace {

constexpr UINT kWakeUpMessage = WM_APP + 10;

// The engine's part: wake-ups become a message to the main thread, whose loop runs the
// main-thread work for every message, as the view does.
class MainLoop : public ThreadManager::Callback {
public:
    void requestMainThreadWork() override { PostThreadMessageW(mainThreadId.load(), kWakeUpMessage, 0, 0); }
    void onException(const Exception&) override {}
    void onThreadException(const Exception&, ThreadObject*, int) override {}
    void onTaskException(const Exception&, TaskObject*, int) override {}

    // On the thread that becomes the main thread.
    void prepare() {
        compat::win32::currentMessageQueue();
        ThreadManager::initialize(this);
        ThreadManager::setMainThread();
        mainThreadId = GetCurrentThreadId();
    }
    void run() {
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            ThreadManager::getInstance()->executeMainThreadWork();
        }
    }
    void quit() { PostThreadMessageW(mainThreadId.load(), WM_QUIT, 0, 0); }

    std::atomic<DWORD> mainThreadId{0};
};

// Latency of one call posted by a worker and run on the main thread, measured by the
// worker from the post to the return of the waiting dispatch.
void BM_MainThreadTaskRoundTrip(benchmark::State& state) {
    MainLoop loop;
    std::atomic<bool> ready{false};
    std::thread mainThread([&] {
        loop.prepare();
        ready = true;
        loop.run();
        ThreadManager::terminate();
    });
    while (!ready) {
        std::this_thread::yield();
    }
    ThreadManager* manager = ThreadManager::getInstance();
    int runs = 0;
    LambdaTaskObject task([&] { ++runs; });
    for (auto _ : state) {
        manager->dispatchMainThreadTask(&task, 1, nullptr, true, false);
    }
    loop.quit();
    mainThread.join();
    state.counters["runs"] = runs;
}
BENCHMARK(BM_MainThreadTaskRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();

class CountingListener : public QueueThreadListener {
public:
    void onQueueTaskFinished(std::unique_ptr<QueueTask> task) override {
        if (++delivered == expected) {
            PostQuitMessage(0);
        }
    }
    int64_t expected = 0;
    int64_t delivered = 0;
};

// A fixed piece of work of the given number of steps (a step is about a nanosecond).
void work(int64_t steps) {
    uint32_t value = 2166136261u;
    for (int64_t i = 0; i < steps; ++i) {
        value = (value ^ static_cast<uint32_t>(i)) * 16777619u;
        benchmark::DoNotOptimize(value);
    }
}

// Tasks per second through a queue thread, each task handed back to the listener on
// the main thread (the benchmark's own thread runs the main loop). Arguments: workers,
// work steps per task. Tiny tasks measure the queue and the delivery; larger ones how
// the workers scale.
void BM_QueueThreadThroughput(benchmark::State& state) {
    const int workers = static_cast<int>(state.range(0));
    const int64_t steps = state.range(1);
    constexpr int64_t kTasksPerBatch = 20000;
    MainLoop loop;
    loop.prepare();
    CountingListener listener;
    {
        QueueThread queue(workers, &listener, U"BenchQueue");
        queue.start();
        for (auto _ : state) {
            listener.expected = listener.delivered + kTasksPerBatch;
            for (int64_t i = 0; i < kTasksPerBatch; ++i) {
                queue.addTask(std::make_unique<LambdaQueueTask>([steps] { work(steps); }, false));
            }
            loop.run();
        }
    }
    ThreadManager::terminate();
    state.SetItemsProcessed(state.iterations() * kTasksPerBatch);
}
BENCHMARK(BM_QueueThreadThroughput)
    ->Args({8, 64})
    ->Args({1, 64})
    ->Args({8, 20000})
    ->Args({1, 20000})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
