// The item grid's scroll steps: one line in a grid of a million equal items against the same
// step in a grid of a thousand (the lookups must not grow with the count), and a fling over
// ten thousand uneven items against placing the same visible controls from a ready table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/component/Component.h"
#include "brelo/ui/control/ScrollableControl.h"
#include "brelo/ui/widget/GridControl.h"
#include "brelo/ui/widget/GridControlItemListener.h"

using namespace brelo;

namespace {

constexpr float kViewportWidth = 300.0f;
constexpr float kViewportHeight = 600.0f;
constexpr int kPerLine = 3;

// Items of the given sizes; controls are reused in place whenever one is offered, and the
// surplus the grid hands back is kept for the next time more lines are visible, as the
// application's lists do.
class BenchItems : public GridControlItemListener {
public:
    explicit BenchItems(std::vector<Vector> sizes) : sizes(std::move(sizes)) {}
    int getGridItemCount(GridControl*) override { return static_cast<int>(sizes.size()); }
    Vector getGridItemSize(GridControl*, int index) override { return sizes[static_cast<size_t>(index)]; }
    std::unique_ptr<Component> createGridItem(GridControl*, int index, Component* reusable, bool) override {
        if (reusable != nullptr) {
            reusable->setTag(index);
            return nullptr;
        }
        if (!spare.empty()) {
            std::unique_ptr<Component> kept = std::move(spare.back());
            spare.pop_back();
            kept->setTag(index);
            return kept;
        }
        return std::make_unique<Component>(index);
    }
    int getGridItemAlignment(GridControl*, int, Component*) override { return 5; }
    void onGridItemRemoved(GridControl*, std::unique_ptr<Component>& item) override {
        spare.push_back(std::move(item));
    }

    std::vector<Vector> sizes;
    std::vector<std::unique_ptr<Component>> spare;
};

std::vector<Vector> equalSizes(int count) {
    return std::vector<Vector>(static_cast<size_t>(count), Vector(100.0f, 100.0f));
}

std::vector<Vector> unevenSizes(int count) {
    std::vector<Vector> sizes;
    uint32_t state = 2026u;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        const float w = 60.0f + static_cast<float>((state >> 16) % 40);
        state = state * 1103515245u + 12345u;
        const float h = 60.0f + static_cast<float>((state >> 16) % 80);
        sizes.emplace_back(w, h);
    }
    return sizes;
}

std::unique_ptr<GridControl> makeGrid(BenchItems& items) {
    auto grid = std::make_unique<GridControl>(1);
    grid->setSize(kViewportWidth, kViewportHeight, false);
    grid->setItemsPerLine(kPerLine);
    grid->setItemListener(&items, true);
    grid->layoutIfNeeded();
    return grid;
}

// One line down and back, in the middle of the content.
void BM_GridOneLineScrollStep(benchmark::State& state) {
    BenchItems items(equalSizes(static_cast<int>(state.range(0))));
    std::unique_ptr<GridControl> grid = makeGrid(items);
    const float middle = std::floor(grid->getScrollContentHeight() / 200.0f) * 100.0f;
    grid->setScrollOffset(Vector(0.0f, middle), false, true);
    bool down = true;
    for (auto _ : state) {
        grid->setScrollOffset(Vector(0.0f, middle + (down ? 100.0f : 0.0f)), false, true);
        down = !down;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridOneLineScrollStep)->Arg(1000)->Arg(1000000);

constexpr int kFlingItems = 10000;
constexpr float kFlingStep = 37.0f;

// A fling's frames: the offset moves on and the grid recycles and places its controls.
void BM_GridFlingFrame(benchmark::State& state) {
    BenchItems items(unevenSizes(kFlingItems));
    std::unique_ptr<GridControl> grid = makeGrid(items);
    const float end = grid->getScrollContentHeight() - kViewportHeight;
    float offset = 0.0f;
    for (auto _ : state) {
        offset = offset + kFlingStep > end ? 0.0f : offset + kFlingStep;
        grid->setScrollOffset(Vector(0.0f, offset), false, true);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GridFlingFrame);

// The same frames placing the visible controls straight from a precomputed table of cells.
void BM_DirectPlacementFrame(benchmark::State& state) {
    const std::vector<Vector> sizes = unevenSizes(kFlingItems);
    const int lines = (kFlingItems + kPerLine - 1) / kPerLine;
    std::vector<float> rowTop(static_cast<size_t>(lines) + 1, 0.0f);
    std::vector<float> columnLeft(kPerLine + 1, 0.0f);
    std::vector<float> rowHeight(static_cast<size_t>(lines), 0.0f);
    std::vector<float> columnWidth(kPerLine, 0.0f);
    for (int i = 0; i < kFlingItems; ++i) {
        rowHeight[static_cast<size_t>(i / kPerLine)] =
            std::max(rowHeight[static_cast<size_t>(i / kPerLine)], sizes[static_cast<size_t>(i)].y);
        columnWidth[static_cast<size_t>(i % kPerLine)] =
            std::max(columnWidth[static_cast<size_t>(i % kPerLine)], sizes[static_cast<size_t>(i)].x);
    }
    for (int r = 0; r < lines; ++r) {
        rowTop[static_cast<size_t>(r) + 1] = rowTop[static_cast<size_t>(r)] + rowHeight[static_cast<size_t>(r)];
    }
    for (int c = 0; c < kPerLine; ++c) {
        columnLeft[static_cast<size_t>(c) + 1] = columnLeft[static_cast<size_t>(c)] + columnWidth[static_cast<size_t>(c)];
    }
    std::vector<std::unique_ptr<Component>> controls;
    for (int i = 0; i < 64; ++i) {
        controls.push_back(std::make_unique<Component>(i));
    }
    const float end = rowTop.back() - kViewportHeight;
    float offset = 0.0f;
    for (auto _ : state) {
        offset = offset + kFlingStep > end ? 0.0f : offset + kFlingStep;
        const auto first = std::upper_bound(rowTop.begin(), rowTop.end(), offset) - rowTop.begin() - 1;
        const auto last = std::lower_bound(rowTop.begin(), rowTop.end(), offset + kViewportHeight) - rowTop.begin();
        size_t used = 0;
        for (auto r = first; r < last && r < lines; ++r) {
            for (int c = 0; c < kPerLine; ++c) {
                const size_t index = static_cast<size_t>(r) * kPerLine + static_cast<size_t>(c);
                Component* control = controls[used++ % controls.size()].get();
                control->setSize(sizes[index], true);
                control->setPosition(columnLeft[static_cast<size_t>(c)], rowTop[static_cast<size_t>(r)], true);
            }
        }
        benchmark::DoNotOptimize(used);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DirectPlacementFrame);

// The scrolling base alone moving its offset the same way: the part of a fling frame that is
// not the grid's.
void BM_ScrollOffsetOnlyFrame(benchmark::State& state) {
    ScrollableControl control(1);
    control.setSize(kViewportWidth, kViewportHeight, false);
    control.setScrollContentSize(kViewportWidth, 100.0f * kFlingItems / kPerLine);
    const float end = control.getScrollContentHeight() - kViewportHeight;
    float offset = 0.0f;
    for (auto _ : state) {
        offset = offset + kFlingStep > end ? 0.0f : offset + kFlingStep;
        control.setScrollOffset(Vector(0.0f, offset), false, true);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollOffsetOnlyFrame);

}  // namespace

BENCHMARK_MAIN();
