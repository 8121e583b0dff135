#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "brelo/geometry/CurveSubset.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/engine/Random.h"

namespace {

constexpr float kTurn = 6.2831855f;

// A scribbled brush stroke of count points over about 800 x 800 units that passes in and
// out of the lasso many times.
brelo::Polyline makeStroke(int count) {
    brelo::Random random(7);
    std::vector<brelo::Vector> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float t = kTurn * static_cast<float>(i) / static_cast<float>(count);
        const brelo::Vector jitter(random.nextFloat() - 0.5f, random.nextFloat() - 0.5f);
        points.push_back(brelo::Vector(400.0f * std::sin(3.0f * t), 400.0f * std::cos(5.0f * t)) + jitter * 4.0f);
    }
    return brelo::Polyline(std::move(points));
}

// A hand-drawn lasso: a closed, wobbling loop of count edges around the middle.
brelo::Polyline makeLasso(int count) {
    brelo::Random random(11);
    std::vector<brelo::Vector> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float angle = kTurn * static_cast<float>(i) / static_cast<float>(count);
        const float radius = 250.0f + 60.0f * std::sin(7.0f * angle) + 10.0f * random.nextFloat();
        points.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    brelo::Polyline lasso(std::move(points));
    lasso.setIsLoop(true);
    return lasso;
}

void BM_CutStrokeByLasso(benchmark::State& state) {
    const brelo::Polyline stroke = makeStroke(static_cast<int>(state.range(0)));
    const brelo::Polyline lasso = makeLasso(static_cast<int>(state.range(1)));
    std::vector<brelo::CurveSubset> pieces;
    for (auto _ : state) {
        stroke.cutByPolygon(lasso, false, &pieces);
        benchmark::DoNotOptimize(pieces.data());
    }
    state.counters["pieces"] = static_cast<double>(pieces.size());
}
BENCHMARK(BM_CutStrokeByLasso)->Args({2000, 500})->Args({20000, 5000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
