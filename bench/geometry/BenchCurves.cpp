#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "brelo/geometry/CurveConnected.h"
#include "brelo/geometry/Line.h"
#include "brelo/engine/Random.h"
#include "bench/geometry/BenchStrokes.h"

namespace {

// A connected chain of straight segments that keeps the connected curve's own pruned
// nearest-point search (bounds from the control points, then sampling of the survivors).
class SegmentChain : public brelo::CurveConnected {
public:
    explicit SegmentChain(std::vector<brelo::Vector>&& pointList) : CurveConnected(std::move(pointList)) {}

    std::unique_ptr<brelo::Curve> clone() const override { return std::make_unique<SegmentChain>(*this); }
    int getSegmentCount() const override { return getPointCount() > 1 ? getPointCount() - 1 : 0; }
    std::unique_ptr<brelo::Curve> getSegmentCurve(int index) const override {
        if (index < 0 || index >= getSegmentCount()) {
            return nullptr;
        }
        return std::make_unique<brelo::Line>(getPoint(index), getPoint(index + 1));
    }
};

// A stroke-like chain: a wandering walk of 1,000 points over about 1,000 x 1,000 units.
std::vector<brelo::Vector> makeStroke(int count) {
    return brelo::bench::makeWanderingStroke(count, brelo::Vector(500, 500), 0.6f, 5.0f, 10.0f);
}

void BM_NearestPointOnConnectedChain(benchmark::State& state) {
    const SegmentChain chain(makeStroke(static_cast<int>(state.range(0))));
    brelo::Random random(7);
    std::vector<brelo::Vector> queries;
    for (int i = 0; i < 256; ++i) {
        queries.emplace_back(random.nextFloat() * 1000.0f, random.nextFloat() * 1000.0f);
    }
    size_t next = 0;
    for (auto _ : state) {
        brelo::Vector nearest;
        float parameter = 0.0f;
        int segment = 0;
        const bool found =
            chain.findNearestPoint(false, queries[next], &nearest, &parameter, &segment, false, 0, 1.0f);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(nearest);
        next = (next + 1) % queries.size();
    }
}
BENCHMARK(BM_NearestPointOnConnectedChain)->Arg(1000);

void BM_EvaluateByLengthOnConnectedChain(benchmark::State& state) {
    const SegmentChain chain(makeStroke(static_cast<int>(state.range(0))));
    float r = 0.0f;
    for (auto _ : state) {
        brelo::Vector p;
        chain.evaluateByLength(r, &p, 1);
        benchmark::DoNotOptimize(p);
        r = std::fmod(r + 0.001f, 1.0f);
    }
}
BENCHMARK(BM_EvaluateByLengthOnConnectedChain)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
