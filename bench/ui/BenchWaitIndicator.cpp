// 10,000 progress updates of the wait indicator from a worker thread, applied on the main
// thread, against as many plain main-thread task posts (goal: at most 1.5 times slower).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "bench/gl/BenchEglContext.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/engine/Timer.h"
#include "brelo/engine/TimerService.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/TaskObject.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/ProgressBar.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/window/WaitIndicatorWindow.h"
#include "brelo/util/CharacterUtil.h"

namespace {

constexpr int kUpdates = 10000;

class WaitScreen : public brelo::View {
public:
    WaitScreen() { setSize(320.0f, 480.0f, false); }
    bool canSaveWindow(brelo::ViewWindow*) override { return false; }
    brelo::String getWindowClassName(brelo::ViewWindow*) override { return brelo::String(); }
    std::unique_ptr<brelo::ViewWindow> createWindow(const brelo::String&) override { return nullptr; }
    std::unique_ptr<brelo::ViewData> createViewData(int) override { return nullptr; }
    std::unique_ptr<brelo::ViewWaitIndicator> createWaitIndicator() override {
        return std::make_unique<brelo::WaitIndicatorWindow>(nullptr);
    }
};

class QuietCallback : public brelo::ThreadManager::Callback {
public:
    void requestMainThreadWork() override {}
    void onException(const brelo::Exception&) override {}
    void onThreadException(const brelo::Exception&, brelo::ThreadObject*, int) override {}
    void onTaskException(const brelo::Exception&, brelo::TaskObject*, int) override {}
};

// Timers never fire here: the indicator shows at once.
class IdleTimers : public brelo::TimerService {
public:
    int startTimer(brelo::Timer*) override { return ++lastId; }
    void stopTimer(int) override {}
    int lastId = 0;
};

// The plain post: a task that counts its runs.
class CountingTask : public brelo::TaskObject {
public:
    explicit CountingTask(int* counter) : counter(counter) {}
    void runTask(int, void*) override { ++*counter; }
    int* counter;
};

struct WaitContext {
    BenchEglContext egl;
    QuietCallback callback;
    IdleTimers timers;
    std::unique_ptr<WaitScreen> screen;
    brelo::WaitIndicatorWindow* window = nullptr;

    WaitContext() {
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        brelo::Timer::setTimerAdapter(&timers);
        brelo::CharacterUtil::initialize();
        brelo::TextControlBase::initializeTextServices();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::ThemeValueTable::getInstance()->fill(0, nullptr);
        screen = std::make_unique<WaitScreen>();
        window = brelo::WaitIndicatorWindow::show(screen.get(), false).get();
        window->setProgressBarMaxValue(kUpdates);
    }
};

WaitContext& context() {
    try {
        static WaitContext shared;
        return shared;
    } catch (const brelo::Exception& exception) {
        std::fprintf(stderr, "set-up failed: %s\n", exception.getMessage().toUtf8().c_str());
        std::exit(1);
    }
}

void BM_WaitIndicatorProgressFromWorker(benchmark::State& state) {
    WaitContext& c = context();
    brelo::ThreadManager* threads = brelo::ThreadManager::getInstance();
    for (auto _ : state) {
        c.window->setProgressBarValue(0);
        std::atomic<bool> done{false};
        std::thread worker([&c, &done] {
            for (int i = 1; i <= kUpdates; ++i) {
                c.window->setProgressBarValue(i);
            }
            done = true;
        });
        while (!done.load() || c.window->getPane()->getProgressBar()->getValue() != kUpdates) {
            threads->executeMainThreadTasks();
        }
        worker.join();
    }
}
BENCHMARK(BM_WaitIndicatorProgressFromWorker)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainMainThreadPosts(benchmark::State& state) {
    context();
    brelo::ThreadManager* threads = brelo::ThreadManager::getInstance();
    for (auto _ : state) {
        int counter = 0;
        std::atomic<bool> done{false};
        std::thread worker([&counter, &done] {
            for (int i = 1; i <= kUpdates; ++i) {
                brelo::ThreadManager::postMainThreadTask(std::make_unique<CountingTask>(&counter), 1);
            }
            done = true;
        });
        while (!done.load() || counter != kUpdates) {
            threads->executeMainThreadTasks();
        }
        worker.join();
    }
}
BENCHMARK(BM_PlainMainThreadPosts)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
