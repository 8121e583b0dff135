// Point reduction runs on the main thread when a stroke ends (goal: 20,000 points at
// strength 10 under 4 ms); the moving average runs once per touch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "bench/gl/BenchEglContext.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/tool/FigureFill.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace {

using veskpaint::FigureTouchPoint;
using veskpaint::StabilizationTool;

std::vector<FigureTouchPoint> makeStroke(int count) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
    std::vector<FigureTouchPoint> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * 0.002f;
        points.push_back(FigureTouchPoint(brelo::Vector(400.0f * std::cos(a) + i * 0.05f + jitter(random),
                                                        300.0f * std::sin(a * 1.7f) + jitter(random)),
                                          i * 0.004));
    }
    return points;
}

// The loop as written: rescan the whole stroke for each removal.
std::vector<FigureTouchPoint> bruteForce(const std::vector<FigureTouchPoint>& in, float strength) {
    std::vector<FigureTouchPoint> q = in;
    const float budget = StabilizationTool::getReductionBudget(in, strength);
    double spent = 0.0;
    while (q.size() >= 4) {
        double best = 1e38;
        size_t bestIndex = 0;
        for (size_t i = 1; i + 1 < q.size(); ++i) {
            const double cost = StabilizationTool::getReductionCost(q[i - 1], q[i], q[i + 1]);
            if (cost < best) {
                best = cost;
                bestIndex = i;
            }
        }
        if (bestIndex == 0) {
            break;
        }
        spent += best;
        if (static_cast<double>(budget) < spent) {
            break;
        }
        q.erase(q.begin() + static_cast<std::ptrdiff_t>(bestIndex));
    }
    return q;
}

void BM_PointReduction(benchmark::State& state) {
    const std::vector<FigureTouchPoint> stroke = makeStroke(static_cast<int>(state.range(0)));
    std::vector<FigureTouchPoint> out;
    for (auto _ : state) {
        StabilizationTool::reduceByLineDistance(stroke, 10.0f, false, &out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["kept"] = static_cast<double>(out.size());
}
BENCHMARK(BM_PointReduction)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_PointReductionBruteForce(benchmark::State& state) {
    const std::vector<FigureTouchPoint> stroke = makeStroke(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<FigureTouchPoint> out = bruteForce(stroke, 10.0f);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PointReductionBruteForce)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_MovingAveragePerTouch(benchmark::State& state) {
    StabilizationTool tool(nullptr, nullptr);
    tool.getStabilizationSubChunk(0)->Value = 10.0f;
    tool.resetMovingAverage(0);
    double t = 0.0;
    for (auto _ : state) {
        veskpaint::StabilizedTouch touch;
        touch.x = static_cast<float>(std::fmod(t, 500.0));
        touch.y = 3.0f;
        touch.altitude = 60.0f;
        touch.azimuth = 30.0f;
        touch.time = (t += 0.004);
        tool.smoothTouchPoint(&touch);
        benchmark::DoNotOptimize(touch);
    }
}
BENCHMARK(BM_MovingAveragePerTouch);

// An anti-aliased fill of a 64-sided polygon covering most of a square layer.
void BM_AntialiasedFill(benchmark::State& state) {
    static BenchEglContext egl;
    brelo::ThreadManager::setMainThread();
    brelo::DrawingShaderRegistration::registerShaderClasses();
    brelo::GlState::destroyInstance();
    brelo::GlState* gl = brelo::GlState::getInstance();
    gl->setBaseViewport(0.0f, 0.0f, 16.0f, 16.0f);
    gl->getTextureManager()->setMemoryLimit(1ULL << 33);
    const float side = static_cast<float>(state.range(0));
    std::vector<brelo::Vector> strip;
    const brelo::Vector centre(side / 2.0f, side / 2.0f);
    const brelo::Vector first(side / 2.0f, side * 0.05f);
    for (int i = 1; i < 64; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / 64.0f;
        const brelo::Vector d = first - centre;
        strip.push_back(centre + brelo::Vector(d.x * std::cos(a) - d.y * std::sin(a), d.x * std::sin(a) + d.y * std::cos(a)));
        strip.push_back(first);
    }
    std::unique_ptr<brelo::Framebuffer> layer = gl->getTextureManager()->createUnswappableFramebuffer(
        brelo::Vector(side, side), brelo::Color(0, 0, 0, 0), brelo::Framebuffer::kAlphaMask);
    std::vector<uint8_t> pixel(4);
    for (auto _ : state) {
        veskpaint::FigureFill::fill(layer.get(), veskpaint::kDrawingModeRegularPolygon, strip,
                                    brelo::Color(10, 20, 200, 255), true, false);
        // Wait for the GPU, so the time is that of the drawing and not of queuing it.
        layer->readPixels(brelo::Rectangle(0, 0, 1, 1), pixel.data(), 4, false, nullptr, true, false);
    }
    layer.reset();
    brelo::GlState::destroyInstance();
}
BENCHMARK(BM_AntialiasedFill)->Arg(512)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
