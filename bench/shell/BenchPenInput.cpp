#include <benchmark/benchmark.h>

#include <memory>

#include "compat/win32/Message.h"
#include "compat/win32/Pointer.h"
#include "compat/win32/PointerDevice.h"
#include "compat/win32/Window.h"
#include "tests/brelo/platform/win32/view/ViewTestSupport.h"
#include "veskpaint/app/DigitalStylusControllerAdapter.h"
#include "veskpaint/app/DigitalStylusEventListener.h"
#include "veskpaint/shell/VeskPaintView.h"

namespace {

using brelo::testing::TestEngine;
using brelo::testing::ViewFrame;

// The framework's frame, with the application's view and its stylus adapter in place of
// the framework's view.
class PenLayerFrame : public ViewFrame {
public:
    void createView() override {
        auto created = std::make_unique<veskpaint::VeskPaintView>(nullptr, this);
        applicationView = created.get();
        glView = created.get();
        view = std::move(created);
    }
    void destroyView() override {
        applicationView->stopStylusAdapter();
        ViewFrame::destroyView();
    }
    veskpaint::VeskPaintView* applicationView = nullptr;
};

POINTER_DEVICE_PROPERTY digitizerUsage(uint16_t id, int32_t minimum, int32_t maximum) {
    POINTER_DEVICE_PROPERTY property{};
    property.usagePageId = 0x0D;
    property.usageId = id;
    property.logicalMin = minimum;
    property.logicalMax = maximum;
    return property;
}

HANDLE addPen() {
    compat::win32::PointerDeviceDescription description;
    description.name = u"Bench Pen";
    description.pointerDeviceRect = RECT{0, 0, 50800, 28575};
    description.displayRect = RECT{0, 0, 1920, 1080};
    description.properties = {digitizerUsage(0x30, 0, 4096), digitizerUsage(0x44, 0, 1)};
    return compat::win32::addPointerDevice(description);
}

template <typename Frame>
void runPenFrames(benchmark::State& state, Frame* frame, HANDLE device) {
    brelo::BreloView* view = frame->glView;
    TestEngine* engine = frame->testEngine;
    POINT origin{0, 0};
    MapWindowPoints(view->getWindow(), nullptr, &origin, 1);
    compat::win32::PointerFrame pen;
    pen.pointerId = 5;
    pen.type = PT_PEN;
    pen.flags = POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT | POINTER_FLAG_FIRSTBUTTON;
    pen.penMask = PEN_MASK_PRESSURE;
    pen.pressure = 512;
    pen.device = device;
    pen.y = origin.y + 10;
    int step = 0;
    MSG message;
    for (auto _ : state) {
        pen.x = origin.x + 10 + (step % 2);
        pen.rawValues[0xD0030] = 1000 + step % 7;
        pen.penFlags = (step / 16) % 2 != 0 ? PEN_FLAG_BARREL : 0;
        ++step;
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
}

template <typename Frame>
std::unique_ptr<Frame> openFrame(const char32_t* frameClass, const char32_t* viewClass) {
    brelo::BreloWindow::setWindowClassName(brelo::String(frameClass));
    brelo::BreloView::setWindowClassName(brelo::String(viewClass));
    auto frame = std::make_unique<Frame>();
    frame->initialize();
    ShowWindow(frame->getWindow(), SW_SHOW);
    brelo::testing::pumpMessages();
    return frame;
}

template <typename Frame>
void closeFrame(std::unique_ptr<Frame> frame) {
    frame->terminate();
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    compat::win32::clearPointerDevices();
}

void BM_PenFramePlatformOnly(benchmark::State& state) {
    auto frame = openFrame<ViewFrame>(U"BenchPenPlatformFrame", U"BenchPenPlatformView");
    HANDLE device = addPen();
    brelo::testing::pumpMessages();
    runPenFrames(state, frame.get(), device);
    closeFrame(std::move(frame));
}
BENCHMARK(BM_PenFramePlatformOnly)->UseRealTime();

// The same frames with the platform pen attached: raw pressure read, the device range
// applied and the barrel turned into button notifications.
void BM_PenFrameWithPenLayer(benchmark::State& state) {
    auto frame = openFrame<PenLayerFrame>(U"BenchPenLayerFrame", U"BenchPenLayerView");
    frame->applicationView->startStylusAdapter();
    veskpaint::DigitalStylusControllerAdapter* adapter = frame->applicationView->getStylusAdapter();
    veskpaint::DigitalStylusEventListener listener;
    adapter->setEventListener(&listener);
    adapter->setStylusType(16);
    HANDLE device = addPen();
    brelo::testing::pumpMessages();
    if (adapter->getCurrentStylus() == nullptr) {
        state.SkipWithError("the platform pen was not attached");
    }
    runPenFrames(state, frame.get(), device);
    adapter->setEventListener(nullptr);
    closeFrame(std::move(frame));
}
BENCHMARK(BM_PenFrameWithPenLayer)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
