// The table's layout of a long list against a plain loop computing the same columns and
// positions (goal: at most 4 times slower), and one drawn frame of that list scrolled to
// its middle against a short table (goal: at most 2 times slower).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "bench/gl/BenchEglContext.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableRow.h"

namespace {

constexpr int kLongTable = 10000;
constexpr int kShortTable = 30;
constexpr int kItemsPerRow = 3;
constexpr float kViewWidth = 320.0f;
constexpr float kViewHeight = 480.0f;

float itemWidth(int row, int column) {
    return 60.0f + static_cast<float>((row * 7 + column * 13) % 40);
}

float itemHeight(int row, int column) {
    return 30.0f + static_cast<float>((row * 5 + column * 3) % 12);
}

std::unique_ptr<brelo::TableControl> makeTable(int rowCount) {
    auto table = std::make_unique<brelo::TableControl>(1, 0.0f, 0.0f, kViewWidth, kViewHeight);
    table->setIsScrollEnabled(false);
    table->setSeparatorWidth(1.0f);
    for (int r = 0; r < rowCount; ++r) {
        auto row = std::make_unique<brelo::TableRow>(r, 0.0f, 0.0f, kViewWidth, 40.0f);
        row->setSpacing(static_cast<float>(r % 3));
        for (int c = 0; c < kItemsPerRow; ++c) {
            row->addItem(std::make_unique<brelo::TableItem>(r * kItemsPerRow + c, 0.0f, 0.0f, itemWidth(r, c),
                                                            itemHeight(r, c)));
        }
        table->addRow(std::move(row));
    }
    return table;
}

void BM_TableLayout(benchmark::State& state) {
    std::unique_ptr<brelo::TableControl> table = makeTable(kLongTable);
    for (auto _ : state) {
        table->setNeedsLayout(true);
        table->layoutIfNeeded();
        benchmark::DoNotOptimize(table->getScrollContentHeight());
    }
}
BENCHMARK(BM_TableLayout)->Unit(benchmark::kMillisecond);

// The same arithmetic on plain arrays: column widths, row heights, item and row positions.
void BM_PlainLayoutLoop(benchmark::State& state) {
    struct Cell {
        float width;
        float height;
        float x = 0.0f;
        float y = 0.0f;
    };
    std::vector<Cell> cells;
    std::vector<float> spacing;
    for (int r = 0; r < kLongTable; ++r) {
        spacing.push_back(static_cast<float>(r % 3));
        for (int c = 0; c < kItemsPerRow; ++c) {
            cells.push_back({itemWidth(r, c), itemHeight(r, c)});
        }
    }
    std::vector<float> rowY(kLongTable);
    std::vector<int32_t> heights(kLongTable);
    for (auto _ : state) {
        int32_t columns[kItemsPerRow] = {};
        for (int r = 0; r < kLongTable; ++r) {
            float tallest = 0.0f;
            for (int c = 0; c < kItemsPerRow; ++c) {
                const Cell& cell = cells[static_cast<size_t>(r * kItemsPerRow + c)];
                columns[c] = std::max(columns[c], static_cast<int32_t>(cell.width));
                tallest = std::max(tallest, cell.height);
            }
            heights[static_cast<size_t>(r)] = static_cast<int32_t>(tallest);
        }
        float y = 0.0f;
        for (int r = 0; r < kLongTable; ++r) {
            float x = 0.0f;
            for (int c = 0; c < kItemsPerRow; ++c) {
                Cell& cell = cells[static_cast<size_t>(r * kItemsPerRow + c)];
                cell.x = x;
                cell.y = 0.0f;
                x += static_cast<float>(columns[c]) + 1.0f;
            }
            rowY[static_cast<size_t>(r)] = y;
            y += static_cast<float>(heights[static_cast<size_t>(r)]) + spacing[static_cast<size_t>(r)] + 1.0f;
        }
        benchmark::DoNotOptimize(cells.data());
        benchmark::DoNotOptimize(rowY.data());
    }
}
BENCHMARK(BM_PlainLayoutLoop)->Unit(benchmark::kMillisecond);

struct TableDrawContext {
    BenchEglContext egl;

    TableDrawContext() {
        brelo::ThreadManager::setMainThread();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::GlState* state = brelo::GlState::getInstance();
        state->setBaseViewport(0.0f, 0.0f, kViewWidth, kViewHeight);
    }
};

void drawFrames(benchmark::State& state, int rowCount) {
    static TableDrawContext context;
    std::unique_ptr<brelo::TableControl> table = makeTable(rowCount);
    table->layoutIfNeeded();
    table->setScrollOffsetY((table->getScrollContentHeight() - kViewHeight) * 0.5f, false, true);
    table->drawWithCache();
    for (auto _ : state) {
        table->drawWithCache();
        brelo::GlState::getInstance()->finish();
    }
}

void BM_DrawLongTableMiddle(benchmark::State& state) {
    drawFrames(state, kLongTable);
}
BENCHMARK(BM_DrawLongTableMiddle)->Unit(benchmark::kMicrosecond);

void BM_DrawShortTable(benchmark::State& state) {
    drawFrames(state, kShortTable);
}
BENCHMARK(BM_DrawShortTable)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
