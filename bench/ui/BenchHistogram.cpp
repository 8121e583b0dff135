// Building the histogram graph's bars (three channels of 256 bins on a graph 4,096 points
// high, a 4,096 × 256 image) against a plain loop writing the same bars into the same
// buffer (goal: at most 2 times slower). The texture upload is measured apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/gl/BenchEglContext.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/widget/HistogramGraph.h"

namespace {

constexpr int kBins = 256;
constexpr int kHeight = 4096;

float countOf(int channel, int bin) {
    return static_cast<float>((bin * (channel + 3) * 7919) % 1000 + 1);
}

std::vector<brelo::HistogramChannel> makeChannels() {
    const brelo::Color colors[3] = {brelo::Color(255, 0, 0, 255), brelo::Color(0, 255, 0, 255),
                                    brelo::Color(0, 0, 255, 255)};
    std::vector<brelo::HistogramChannel> channels(3);
    for (int c = 0; c < 3; ++c) {
        channels[static_cast<size_t>(c)].color = colors[c];
        for (int bin = 0; bin < kBins; ++bin) {
            channels[static_cast<size_t>(c)].counts[bin] = countOf(c, bin);
        }
    }
    return channels;
}

std::unique_ptr<brelo::HistogramGraph> makeGraph() {
    auto graph = std::make_unique<brelo::HistogramGraph>(1, 256.0f, static_cast<float>(kHeight));
    graph->setMinimumBin(0);
    graph->setMaximumBin(kBins - 1);
    return graph;
}

// Without a GL state the graph builds its image and makes no texture.
void BM_HistogramSetHistogram(benchmark::State& state) {
    const std::vector<brelo::HistogramChannel> channels = makeChannels();
    std::unique_ptr<brelo::HistogramGraph> graph = makeGraph();
    for (auto _ : state) {
        graph->setHistogram(channels);
        benchmark::DoNotOptimize(graph->getImage());
    }
}
BENCHMARK(BM_HistogramSetHistogram)->Unit(benchmark::kMicrosecond);

// The same bars from plain arrays into one buffer.
void BM_PlainBarLoop(benchmark::State& state) {
    float counts[3][kBins];
    const uint8_t colors[3][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    float maximum = 0.0f;
    for (int c = 0; c < 3; ++c) {
        for (int bin = 0; bin < kBins; ++bin) {
            counts[c][bin] = countOf(c, bin);
            maximum = std::max(maximum, counts[c][bin]);
        }
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(kHeight) * kBins * 4);
    for (auto _ : state) {
        std::fill(pixels.begin(), pixels.end(), uint8_t{0});
        for (int c = 0; c < 3; ++c) {
            for (int bin = 0; bin < kBins; ++bin) {
                const long n = std::lround(counts[c][bin] / maximum * static_cast<float>(kHeight));
                uint8_t* p = pixels.data() + static_cast<size_t>(bin) * kHeight * 4;
                for (long i = 0; i < n; ++i, p += 4) {
                    p[0] = static_cast<uint8_t>(std::min(255, p[0] + colors[c][0]));
                    p[1] = static_cast<uint8_t>(std::min(255, p[1] + colors[c][1]));
                    p[2] = static_cast<uint8_t>(std::min(255, p[2] + colors[c][2]));
                    p[3] = 255;
                }
            }
        }
        benchmark::DoNotOptimize(pixels.data());
    }
}
BENCHMARK(BM_PlainBarLoop)->Unit(benchmark::kMicrosecond);

struct HistogramGlContext {
    BenchEglContext egl;

    HistogramGlContext() {
        brelo::ThreadManager::setMainThread();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::GlState::getInstance();
    }
};

// The bars and their upload into the graph's texture.
void BM_HistogramSetHistogramWithUpload(benchmark::State& state) {
    static HistogramGlContext context;
    const std::vector<brelo::HistogramChannel> channels = makeChannels();
    std::unique_ptr<brelo::HistogramGraph> graph = makeGraph();
    graph->setHistogram(channels);
    graph->drawWithCache();
    for (auto _ : state) {
        graph->setHistogram(channels);
        brelo::GlState::getInstance()->finish();
    }
}
BENCHMARK(BM_HistogramSetHistogramWithUpload)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
