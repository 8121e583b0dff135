// The line sweep against the pairwise check it replaces, on short random segments like
// the stroke edges the vector eraser passes in.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "brelo/geometry/Line.h"
#include "brelo/geometry/LineIntersection.h"

namespace {

constexpr float kArea = 1000.0f;
constexpr float kMaxOffset = 20.0f;

std::vector<brelo::Line> randomSegments(int count) {
    std::mt19937 random(static_cast<unsigned>(count));
    std::uniform_real_distribution<float> coordinate(0.0f, kArea);
    std::uniform_real_distribution<float> offset(-kMaxOffset, kMaxOffset);
    std::vector<brelo::Line> lines;
    lines.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const brelo::Vector start(coordinate(random), coordinate(random));
        lines.emplace_back(start, start + brelo::Vector(offset(random), offset(random)));
    }
    return lines;
}

void BM_Sweep(benchmark::State& state) {
    const std::vector<brelo::Line> lines = randomSegments(static_cast<int>(state.range(0)));
    size_t points = 0;
    for (auto _ : state) {
        brelo::LineIntersection::PointsByLine pointsByLine;
        brelo::LineIntersection::LinesByPoint linesByPoint;
        brelo::LineIntersection::getIntersections(lines, &pointsByLine, &linesByPoint);
        points = linesByPoint.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["crossings"] = static_cast<double>(points);
}

void BM_BruteForce(benchmark::State& state) {
    const std::vector<brelo::Line> lines = randomSegments(static_cast<int>(state.range(0)));
    size_t crossings = 0;
    for (auto _ : state) {
        crossings = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            for (size_t j = i + 1; j < lines.size(); ++j) {
                if (lines[i].getSegmentIntersection(lines[j], nullptr, nullptr, nullptr)) {
                    ++crossings;
                }
            }
        }
        benchmark::DoNotOptimize(crossings);
    }
    state.counters["crossings"] = static_cast<double>(crossings);
}

}  // namespace

BENCHMARK(BM_Sweep)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BruteForce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
