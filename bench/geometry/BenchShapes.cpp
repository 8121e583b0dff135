#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "brelo/geometry/BezierCubicConnected.h"
#include "brelo/geometry/Ellipse.h"
#include "brelo/geometry/Line.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/engine/Random.h"
#include "bench/geometry/BenchStrokes.h"

namespace {

// A lasso-like closed outline around (500, 500): the radius wanders along the loop, so the
// outline has many notches from above and below (split and merge vertices) yet stays simple.
brelo::Polyline makeLasso(int count, float meanRadius, float wobble, int64_t seed) {
    brelo::Random random(seed);
    std::vector<brelo::Vector> points;
    points.reserve(static_cast<size_t>(count));
    float radius = meanRadius;
    for (int i = 0; i < count; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count);
        radius += (random.nextFloat() - 0.5f) * wobble;
        radius = std::fmax(meanRadius * 0.3f, std::fmin(meanRadius * 1.5f, radius));
        points.emplace_back(500.0f + radius * std::cos(angle), 500.0f + radius * std::sin(angle));
    }
    brelo::Polyline lasso(std::move(points));
    lasso.setIsLoop(true);
    return lasso;
}

// A stroke of count points wandering over about 1,000 x 1,000 units.
std::vector<brelo::Vector> makeWanderingStroke(int count) {
    return brelo::bench::makeWanderingStroke(count, brelo::Vector(200, 500), 0.8f, 3.0f, 6.0f);
}

void BM_TriangulateLasso(benchmark::State& state) {
    const brelo::Polyline lasso = makeLasso(static_cast<int>(state.range(0)), 400.0f, 40.0f, 11);
    for (auto _ : state) {
        std::vector<brelo::Vector> triangles;
        const bool done = lasso.triangulate(&triangles);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(triangles.data());
    }
}
BENCHMARK(BM_TriangulateLasso)->Arg(5000)->Unit(benchmark::kMillisecond);

// The simplicity and orientation check that triangulation and splitting start with.
void BM_CheckLassoOrientation(benchmark::State& state) {
    const brelo::Polyline lasso = makeLasso(static_cast<int>(state.range(0)), 400.0f, 40.0f, 11);
    for (auto _ : state) {
        benchmark::DoNotOptimize(lasso.isCounterClockwise());
    }
}
BENCHMARK(BM_CheckLassoOrientation)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_SplitLasso(benchmark::State& state) {
    const brelo::Polyline lasso = makeLasso(static_cast<int>(state.range(0)), 400.0f, 40.0f, 12);
    const brelo::Line cut({0.0f, 480.0f}, {1000.0f, 520.0f});
    for (auto _ : state) {
        std::vector<std::unique_ptr<brelo::Polyline>> pieces;
        lasso.splitByLine(cut, 4.0f, &pieces);
        benchmark::DoNotOptimize(pieces.data());
    }
}
BENCHMARK(BM_SplitLasso)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_CutEllipseByPolygon(benchmark::State& state) {
    const brelo::Polyline polygon = makeLasso(static_cast<int>(state.range(0)), 300.0f, 30.0f, 13);
    brelo::Ellipse ellipse;
    ellipse.setCenter({500, 500});
    ellipse.setRadius({330, 200});
    ellipse.setRotation(20.0f);
    for (auto _ : state) {
        std::vector<brelo::CurveSubset> pieces;
        ellipse.cutByPolygon(polygon, false, &pieces);
        benchmark::DoNotOptimize(pieces.data());
    }
}
BENCHMARK(BM_CutEllipseByPolygon)->Arg(500)->Unit(benchmark::kMillisecond);

void BM_CutCubicChainByPolygon(benchmark::State& state) {
    const brelo::Polyline polygon = makeLasso(500, 300.0f, 30.0f, 14);
    const brelo::BezierCubicConnected chain(makeWanderingStroke(static_cast<int>(state.range(0)) + 1),
                                            brelo::BezierCubicConnected::ControlMethodCatmullRom, false, true, {});
    for (auto _ : state) {
        std::vector<brelo::CurveSubset> pieces;
        chain.cutByPolygon(polygon, false, &pieces);
        benchmark::DoNotOptimize(pieces.data());
    }
}
BENCHMARK(BM_CutCubicChainByPolygon)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_EvaluateCubicChainByLength(benchmark::State& state) {
    const brelo::BezierCubicConnected chain(makeWanderingStroke(static_cast<int>(state.range(0))),
                                            brelo::BezierCubicConnected::ControlMethodCatmullRom, false, true, {});
    float r = 0.0f;
    for (auto _ : state) {
        brelo::Vector p;
        chain.evaluateByLength(r, &p, 0);
        benchmark::DoNotOptimize(p);
        r = std::fmod(r + 0.001f, 1.0f);
    }
}
BENCHMARK(BM_EvaluateCubicChainByLength)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
