// Parabola distance and relief maps of a large layer image, on one thread and on every
// hardware thread.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/image/ParabolaMap.h"
#include "veskpaint/image/ParabolaMapMaker.h"

namespace {

constexpr int32_t kBenchSide = 4096;

class QuietCallback : public brelo::ThreadManager::Callback {
public:
    void requestMainThreadWork() override {}
    void onException(const brelo::Exception&) override {}
    void onThreadException(const brelo::Exception&, brelo::ThreadObject*, int) override {}
    void onTaskException(const brelo::Exception&, brelo::TaskObject*, int) override {}
};

// An opaque image with transparent holes on a grid, so distances reach a few dozen pixels.
std::unique_ptr<brelo::PlainImageInner<true>> benchImage() {
    auto image = std::make_unique<brelo::PlainImageInner<true>>(kBenchSide, kBenchSide,
                                                                brelo::PixelDataFormat::RGBA8bit);
    for (int32_t y = 0; y < kBenchSide; ++y) {
        for (int32_t x = 0; x < kBenchSide; ++x) {
            image->pixels[(static_cast<size_t>(y) * kBenchSide + x) * 4 + 3] = (x % 97 == 0 && y % 89 == 0) ? 0 : 255;
        }
    }
    return image;
}

void BM_ParabolaDistSingleThread(benchmark::State& state) {
    auto image = benchImage();
    for (auto _ : state) {
        auto dist = veskpaint::ParabolaMapMaker::makeDist(*image);
        benchmark::DoNotOptimize(dist.get());
    }
    state.SetItemsProcessed(state.iterations() * kBenchSide * kBenchSide);
}
BENCHMARK(BM_ParabolaDistSingleThread)->Unit(benchmark::kMillisecond);

void BM_ParabolaDistAllThreads(benchmark::State& state) {
    QuietCallback callback;
    brelo::ThreadManager::initialize(&callback);
    brelo::ThreadManager::setMainThread();
    auto image = benchImage();
    {
        veskpaint::ParabolaMapMaker maker(kBenchSide, kBenchSide, nullptr);
        veskpaint::ParabolaMap input(kBenchSide, kBenchSide);
        veskpaint::ParabolaMap output(kBenchSide, kBenchSide);
        for (auto _ : state) {
            veskpaint::ParabolaMapMaker::initializeDist(kBenchSide, kBenchSide, image->pixels, input.getCells());
            maker.makeDistSync(&input, &output);
            benchmark::DoNotOptimize(output.getCells());
        }
        state.counters["threads"] = maker.getThreadCount();
    }
    state.SetItemsProcessed(state.iterations() * kBenchSide * kBenchSide);
    brelo::ThreadManager::terminate();
}
BENCHMARK(BM_ParabolaDistAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ParabolaReliefAllThreads(benchmark::State& state) {
    QuietCallback callback;
    brelo::ThreadManager::initialize(&callback);
    brelo::ThreadManager::setMainThread();
    auto image = benchImage();
    auto dist = veskpaint::ParabolaMapMaker::makeDist(*image);
    {
        veskpaint::ParabolaMapMaker maker(kBenchSide, kBenchSide, nullptr);
        veskpaint::ParabolaMap relief(kBenchSide, kBenchSide);
        std::vector<uint32_t> pixels(static_cast<size_t>(kBenchSide) * kBenchSide);
        for (auto _ : state) {
            veskpaint::ParabolaMapMaker::initializeRelief(kBenchSide, kBenchSide, 2, 40, dist.get(),
                                                          relief.getCells());
            maker.makeReliefSync(&relief, pixels.data(), nullptr);
            benchmark::DoNotOptimize(pixels.data());
        }
        state.counters["threads"] = maker.getThreadCount();
    }
    state.SetItemsProcessed(state.iterations() * kBenchSide * kBenchSide);
    brelo::ThreadManager::terminate();
}
BENCHMARK(BM_ParabolaReliefAllThreads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
