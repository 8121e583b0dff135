#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "brelo/io/File.h"
#include "brelo/thread/LambdaTaskObject.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/gallery/ArtListTask.h"
#include "veskpaint/gallery/ArtListTaskQueue.h"
#include "veskpaint/gallery/ArtListTaskSite.h"
#include "veskpaint/gallery/ArtTool.h"

namespace {

using namespace veskpaint;

// The main thread's loop: sleeps until a thread asks for main-thread work.
class WakeCallback : public brelo::ThreadManager::Callback {
public:
    void requestMainThreadWork() override {
        std::lock_guard<std::mutex> guard(mutex);
        ++requests;
        changed.notify_all();
    }
    void onException(const brelo::Exception&) override {}
    void onThreadException(const brelo::Exception&, brelo::ThreadObject*, int) override {}
    void onTaskException(const brelo::Exception&, brelo::TaskObject*, int) override {}
    template <typename Done>
    void pumpUntil(Done done) {
        while (true) {
            int seen;
            {
                std::lock_guard<std::mutex> guard(mutex);
                seen = requests;
            }
            brelo::ThreadManager::getInstance()->executeMainThreadWork();
            if (done()) {
                return;
            }
            std::unique_lock<std::mutex> guard(mutex);
            changed.wait(guard, [&] { return requests != seen; });
        }
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int requests = 0;
};

std::atomic<int64_t> workDone{0};

class CountTask : public ArtListTask {
public:
    int32_t getTaskType() const override { return kTypeDuplicate; }

protected:
    bool run() override {
        workDone.fetch_add(1, std::memory_order_relaxed);
        return true;
    }
};

class TopSite : public ArtListTaskSite {
public:
    brelo::File getShownFolder() const override { return ArtTool::getRootDirectory(); }
    void finishAnimations() override {}
};

class Ends : public ArtListTaskEventListener {
public:
    void onArtListTaskFinish(ArtListTask*) override { ++ended; }
    int64_t ended = 0;
};

int kTasks = 10000;

// 10,000 small jobs through the gallery's queue, each on its worker and reported back.
void BM_GalleryTaskQueue(benchmark::State& state) {
    WakeCallback callback;
    brelo::ThreadManager::initialize(&callback);
    brelo::ThreadManager::setMainThread();
    ArtTool artTool(0);
    TopSite site;
    for (auto _ : state) {
        Ends ends;
        ArtListTaskQueue queue(&site, &ends, [] { return true; });
        queue.setArtTool(&artTool);
        for (int i = 0; i < kTasks; ++i) {
            queue.addTask(std::make_unique<CountTask>(), ArtTool::getRootDirectory());
        }
        callback.pumpUntil([&] { return ends.ended == kTasks; });
        // The last deletions are posted behind the last report.
        brelo::ThreadManager::getInstance()->executeMainThreadWork();
    }
    brelo::ThreadManager::getInstance()->joinAllThreads();
    brelo::ThreadManager::terminate();
    state.SetItemsProcessed(state.iterations() * kTasks);
}
// One round per run: longer runs stall (see the branch's notes), so each run measures one round.
BENCHMARK(BM_GalleryTaskQueue)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same work posted as plain main-thread tasks.
void BM_PlainMainThreadTasks(benchmark::State& state) {
    WakeCallback callback;
    brelo::ThreadManager::initialize(&callback);
    brelo::ThreadManager::setMainThread();
    for (auto _ : state) {
        int64_t ended = 0;
        for (int i = 0; i < kTasks; ++i) {
            brelo::ThreadManager::postMainThreadTask(std::make_unique<brelo::LambdaTaskObject>([&ended] {
                workDone.fetch_add(1, std::memory_order_relaxed);
                ++ended;
            }),
                                                     0);
        }
        callback.pumpUntil([&] { return ended == kTasks; });
    }
    brelo::ThreadManager::terminate();
    state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_PlainMainThreadTasks)->Unit(benchmark::kMillisecond);

}  // namespace

// BENCH_GALLERY_TASKS runs another number of tasks, for a quick check in a debug build.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (const char* count = std::getenv("BENCH_GALLERY_TASKS")) {
        kTasks = std::atoi(count);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
