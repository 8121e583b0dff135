// Point reduction runs on the main thread when a stroke ends (goal: 20,000 points at
// strength 10 under 4 ms); the moving average runs once per touch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "veskpaint/chunk/StabilizationSubChunk.h"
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

}  // namespace

BENCHMARK_MAIN();
