#include <benchmark/benchmark.h>

#include <memory>

#include "compat/gtk/GtkWindowHost.h"
#include "compat/win32/Message.h"
#include "compat/win32/Pointer.h"
#include "compat/win32/Window.h"
#include "tests/brelo/platform/win32/view/ViewTestSupport.h"

namespace {

using brelo::testing::ViewFrame;

// A shown frame window with its GL view and an engine that only clears.
std::unique_ptr<ViewFrame> openFrame(const char32_t* frameClass, const char32_t* viewClass) {
    brelo::BreloWindow::setWindowClassName(brelo::String(frameClass));
    brelo::BreloView::setWindowClassName(brelo::String(viewClass));
    auto frame = std::make_unique<ViewFrame>();
    frame->initialize();
    ShowWindow(frame->getWindow(), SW_SHOW);
    brelo::testing::pumpMessages();
    return frame;
}

void closeFrame(std::unique_ptr<ViewFrame> frame) {
    frame->terminate();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

// From an injected pen frame to the engine's pointer entry, on the view's thread.
void BM_InjectedPenToEngine(benchmark::State& state) {
    auto frame = openFrame(U"BenchViewPenFrame", U"BenchViewPenView");
    brelo::BreloView* view = frame->glView;
    brelo::testing::TestEngine* engine = frame->testEngine;
    POINT origin{0, 0};
    MapWindowPoints(view->getWindow(), nullptr, &origin, 1);
    compat::win32::PointerFrame pen;
    pen.pointerId = 5;
    pen.type = PT_PEN;
    pen.flags = POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON;
    pen.penMask = PEN_MASK_PRESSURE | PEN_MASK_TILT_X | PEN_MASK_TILT_Y;
    pen.pressure = 512;
    pen.tiltX = 20;
    pen.tiltY = 10;
    pen.y = origin.y + 10;
    int step = 0;
    MSG message;
    for (auto _ : state) {
        pen.x = origin.x + 10 + (step++ % 2);
        size_t before = engine->inputs.size();
        compat::win32::injectPointerFrame(view->getWindow(), step == 1 ? WM_POINTERDOWN : WM_POINTERUPDATE, pen);
        while (engine->inputs.size() == before && GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
        }
        if (engine->inputs.size() > 4096) {
            engine->inputs.clear();
        }
    }
    state.SetItemsProcessed(state.iterations());
    closeFrame(std::move(frame));
}
BENCHMARK(BM_InjectedPenToEngine)->UseRealTime();

// One requested frame of an engine that only clears, drawn and presented per WM_PAINT.
void drawEmptyFrames(benchmark::State& state, ViewFrame* frame) {
    brelo::BreloView* view = frame->glView;
    brelo::testing::TestEngine* engine = frame->testEngine;
    MSG message;
    for (auto _ : state) {
        int before = engine->draws;
        view->requestRendering(1);
        while (engine->draws == before && GetMessageW(&message, nullptr, 0, 0) > 0) {
            DispatchMessageW(&message);
        }
    }
    state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                             benchmark::Counter::kIsRate);
}

void BM_EmptyFrameHeadless(benchmark::State& state) {
    auto frame = openFrame(U"BenchViewHeadlessFrame", U"BenchViewHeadlessView");
    drawEmptyFrames(state, frame.get());
    closeFrame(std::move(frame));
}
BENCHMARK(BM_EmptyFrameHeadless)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Last: once the display is open every later window is a native one.
void BM_EmptyFrameOnXDisplay(benchmark::State& state) {
    if (!compat::gtk::initialize()) {
        state.SkipWithError("no X display (run under xvfb-run -a)");
        return;
    }
    auto frame = openFrame(U"BenchViewDisplayFrame", U"BenchViewDisplayView");
    drawEmptyFrames(state, frame.get());
    closeFrame(std::move(frame));
}
BENCHMARK(BM_EmptyFrameOnXDisplay)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
