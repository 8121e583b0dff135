#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector4.h"
#include "brelo/input/PointerPosition.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace {

using veskpaint::BrushParameterSubChunk;
using veskpaint::BrushTool;
using veskpaint::TouchType;

void setUp(BrushTool& tool, float thickness) {
    tool.setCanvasView(true, 4096, 4096);
    BrushParameterSubChunk& p = tool.getDrawingBrushParameter();
    p.Flag = BrushParameterSubChunk::kAntialis | BrushParameterSubChunk::kUseSaturation;
    p.Thickness = thickness;
    p.Spacing = 0.1f;
    p.ThicknessOfStart = 0.5f;
    p.ThicknessOfEnd = 0.5f;
    p.ThicknessToPressure = 1.0f;
}

brelo::PointerPosition sampleAt(int i) {
    brelo::PointerPosition p;
    p.position = brelo::Vector(100.0f + 5.0f * static_cast<float>(i), 500.0f + 80.0f * std::sin(0.05f * i));
    p.secondPosition = p.position;
    p.pressure = 0.5f + 0.4f * std::sin(0.1f * i);
    p.time = 0.004 * i;
    return p;
}

// One frame that drains n queued pointer samples of a stroke in progress.
void BM_ProcessPendingWork(benchmark::State& state) {
    const auto events = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        BrushTool tool(BrushTool::kKindBrush);
        setUp(tool, 20.0f);
        tool.handleTouch(TouchType::Began, sampleAt(0));
        tool.processPendingWork();
        for (int i = 1; i <= events; ++i) {
            tool.handleTouch(TouchType::Moved, sampleAt(i));
        }
        state.ResumeTiming();
        tool.processPendingWork();
        benchmark::DoNotOptimize(tool.getBrushPoints().centerPoints.size());
    }
}
BENCHMARK(BM_ProcessPendingWork)->Arg(1)->Arg(10)->Arg(100);

// Stamp placement, sizes and vertices of a 200-point stroke, per stamp.
void BM_StampsOfAStroke(benchmark::State& state) {
    const auto thickness = static_cast<float>(state.range(0));
    int64_t stamps = 0;
    for (auto _ : state) {
        BrushTool tool(BrushTool::kKindBrush);
        setUp(tool, thickness);
        for (int i = 0; i < 200; ++i) {
            tool.handleTouch(i == 0 ? TouchType::Began : (i == 199 ? TouchType::Ended : TouchType::Moved), sampleAt(i));
        }
        tool.processPendingWork();
        const auto n = static_cast<int32_t>(tool.getBrushPoints().centerPoints.size());
        std::vector<brelo::Vector> positions(static_cast<size_t>(6 * n)), tex(positions.size());
        std::vector<brelo::Color> colors(positions.size());
        std::vector<brelo::Vector4> params(positions.size());
        brelo::Rectangle area;
        tool.buildStampVertices(0, n, true, false, tool.getBrushPoints(), positions.data(), tex.data(),
                                colors.data(), params.data(), &area);
        benchmark::DoNotOptimize(positions.data());
        stamps += n;
    }
    state.SetItemsProcessed(stamps);
}
BENCHMARK(BM_StampsOfAStroke)->Arg(5)->Arg(50)->Arg(500);

}  // namespace

BENCHMARK_MAIN();
