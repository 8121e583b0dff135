// A drawn frame of a 100-row list popup while its keyboard animation moves it against a
// frame of the same popup standing still (goal: at most 1.5 times slower).
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/gl/BenchEglContext.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/window/TablePopupWindow.h"

namespace {

constexpr int kRows = 100;
constexpr float kViewWidth = 320.0f;
constexpr float kViewHeight = 600.0f;

class BenchScreen : public brelo::View {
public:
    BenchScreen() { setSize(kViewWidth, kViewHeight, false); }
    bool canSaveWindow(brelo::ViewWindow*) override { return false; }
    brelo::String getWindowClassName(brelo::ViewWindow*) override { return brelo::String(); }
    std::unique_ptr<brelo::ViewWindow> createWindow(const brelo::String&) override { return nullptr; }
    std::unique_ptr<brelo::ViewData> createViewData(int) override { return nullptr; }
};

class QuietCallback : public brelo::ThreadManager::Callback {
public:
    void requestMainThreadWork() override {}
    void onException(const brelo::Exception&) override {}
    void onThreadException(const brelo::Exception&, brelo::ThreadObject*, int) override {}
    void onTaskException(const brelo::Exception&, brelo::TaskObject*, int) override {}
};

struct PopupContext {
    BenchEglContext egl;
    QuietCallback callback;
    std::unique_ptr<BenchScreen> screen;
    brelo::TablePopupWindow* popup = nullptr;

    PopupContext() {
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::GlState::getInstance()->setBaseViewport(0.0f, 0.0f, kViewWidth, kViewHeight);
        brelo::ThemeValueTable::getInstance()->fill(0, nullptr);
        screen = std::make_unique<BenchScreen>();
        auto made = std::make_unique<brelo::TablePopupWindow>(screen.get(), 0, brelo::Vector(100.0f, 500.0f),
                                                              brelo::Weak<brelo::AbsWindowEventListener>(), nullptr,
                                                              200.0f, 1);
        for (int i = 0; i < kRows; ++i) {
            made->getTableLayout()->addItem(std::make_unique<brelo::TableItem>(i + 1, 0.0f, 0.0f, 200.0f, 35.0f), -1,
                                            0.0f);
        }
        made->isAvoidingKeyboard = true;
        popup = made.get();
        screen->openWindow(std::move(made), 0);
        popup->updateLayout();
        popup->layoutIfNeeded();
    }
};

PopupContext& context() {
    static PopupContext shared;
    return shared;
}

void drawFrame(brelo::TablePopupWindow* popup) {
    popup->layoutIfNeeded();
    popup->drawWithCache();
    brelo::GlState::getInstance()->finish();
}

void BM_ListPopupStill(benchmark::State& state) {
    PopupContext& c = context();
    for (auto _ : state) {
        drawFrame(c.popup);
    }
}
BENCHMARK(BM_ListPopupStill)->Unit(benchmark::kMicrosecond);

void BM_ListPopupKeyboardAnimationFrame(benchmark::State& state) {
    PopupContext& c = context();
    const brelo::Rectangle below(0.0f, kViewHeight, kViewWidth, 0.0f);
    const brelo::Rectangle up(0.0f, 300.0f, kViewWidth, 300.0f);
    c.popup->onEditableTextTouchKeyboardShow(nullptr);
    double now = brelo::SystemClock::getCurrentTime();
    // Long enough that the run never reaches its end: every frame is a moving one.
    c.popup->onEditableTextTouchKeyboardFrameChanging(nullptr, below, up, 1.0e6);
    for (auto _ : state) {
        now += 0.001;
        c.screen->getAnimationManager()->executeAnimations(now);
        drawFrame(c.popup);
    }
    state.counters["animating"] = c.popup->getIsKeyboardAnimating() ? 1.0 : 0.0;
}
BENCHMARK(BM_ListPopupKeyboardAnimationFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
