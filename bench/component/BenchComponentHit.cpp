// Hit tests through a screen of 500 components, with the allocations per search counted.
#include <benchmark/benchmark.h>

#include <memory>

#include "tests/brelo/component/ComponentTestSupport.h"
#include "tests/brelo/component/CountingAllocator.h"

namespace {

using brelo::test::TestBox;
using brelo::test::TestControl;
using brelo::test::TestView;

constexpr int kRows = 25;
constexpr int kColumns = 20;

// 25 rows of 20 cells (500 leaves); every fifth row is turned half round.
std::unique_ptr<TestView> makeScreen() {
    auto view = std::make_unique<TestView>(800.0f, 1000.0f);
    for (int row = 0; row < kRows; ++row) {
        auto* line = view->addChild(std::make_unique<TestControl>(0.0f, row * 40.0f, 800.0f, 40.0f));
        if (row % 5 == 0) {
            line->setRotation(180.0f, false);
            line->setPosition(800.0f, row * 40.0f + 40.0f, false);
        }
        for (int column = 0; column < kColumns; ++column) {
            line->addChild(std::make_unique<TestBox>(column * 40.0f, 0.0f, 40.0f, 40.0f, brelo::Color()));
        }
    }
    return view;
}

void BM_HitTest500(benchmark::State& state) {
    std::unique_ptr<TestView> view = makeScreen();
    brelo::PointerPosition record;
    int step = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        step = (step + 7919) % (800 * 1000);
        record.position = brelo::Vector(static_cast<float>(step % 800) + 0.5f, static_cast<float>(step / 800) + 0.5f);
        brelo::test::AllocationCountScope counting;
        benchmark::DoNotOptimize(view->findComponentAt(record, false));
        allocations += counting.getCount();
    }
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(allocations));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitTest500);

}  // namespace

BENCHMARK_MAIN();
