#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "brelo/image/ImageResampler.h"

using namespace brelo;

namespace {

constexpr int kSource = 8192;
constexpr int kTarget = 2048;

const std::vector<uint32_t>& sourceImage() {
    static const std::vector<uint32_t> pixels = [] {
        std::vector<uint32_t> words(static_cast<size_t>(kSource) * kSource);
        uint32_t state = 99;
        for (size_t i = 0; i < words.size(); ++i) {
            state = state * 1664525u + 1013904223u;
            const auto x = static_cast<uint32_t>(i % kSource);
            const auto y = static_cast<uint32_t>(i / kSource);
            words[i] = ((x / 32) & 0xFF) | ((y / 32) & 0xFF) << 8 | ((state >> 28) + 100) << 16 | 0xFF000000u;
        }
        return words;
    }();
    return pixels;
}

void BM_ResamplerShrink(benchmark::State& state) {
    const std::vector<uint32_t>& source = sourceImage();
    std::vector<uint32_t> target(static_cast<size_t>(kTarget) * kTarget);
    for (auto _ : state) {
        ImageResampler::resample(target.data(), source.data(), kTarget, kTarget, kSource, kSource, false, 0);
        benchmark::DoNotOptimize(target.data());
    }
    state.counters["threads"] = static_cast<double>(4 * std::thread::hardware_concurrency());
}

// The driver's band split with a chosen number of threads.
void BM_ResamplerThreads(benchmark::State& state) {
    const std::vector<uint32_t>& source = sourceImage();
    std::vector<uint32_t> target(static_cast<size_t>(kTarget) * kTarget);
    const auto threadCount = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const int chunk = kTarget / threadCount;
        std::vector<std::thread> threads;
        for (int i = 0; i < threadCount; ++i) {
            auto task = std::make_unique<ImageResampler::BandTask>();
            task->firstRow = i * chunk;
            task->rowCount = i == threadCount - 1 ? kTarget - (threadCount - 1) * chunk : chunk;
            task->sourceRows = kSource;
            task->sourceRowLength = kSource;
            task->destinationRows = kTarget;
            task->destinationRowLength = kTarget;
            task->source = source.data();
            task->destination = target.data();
            task->worker = ImageResampler::areaAverageBand;
            threads.emplace_back([owned = std::move(task)]() mutable { ImageResampler::runBandTask(owned.release()); });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        benchmark::DoNotOptimize(target.data());
    }
}

// ImageMagick's own resize with the box filter (an area average at this ratio) on the same
// pixels; its load-only run is measured alike so that the file reading can be subtracted.
std::string writeSourceFile() {
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "bench-resampler-source.rgba").string();
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(sourceImage().data()),
                  static_cast<std::streamsize>(sourceImage().size() * 4));
        return file;
    }();
    return path;
}

void BM_ImageMagickResize(benchmark::State& state) {
    const bool resize = state.range(0) != 0;
    const std::string command = "/usr/bin/convert -limit memory 4GiB -size 8192x8192 -depth 8 rgba:" +
                                writeSourceFile() + (resize ? " -filter Box -resize 2048x2048" : "") + " null: 2>/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("ImageMagick failed");
            break;
        }
    }
}

}  // namespace

BENCHMARK(BM_ResamplerShrink)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ResamplerThreads)->RangeMultiplier(2)->Range(1, 64)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ImageMagickResize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

BENCHMARK_MAIN();
