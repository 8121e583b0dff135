// Opening a drop-down of 1,000 entries up to its first drawn frame against filling and
// drawing a plain table with the same menu rows (goal: at most 1.3 times slower).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/gl/BenchEglContext.h"
#include "brelo/engine/String.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/DropDownButton.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableLayout.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/window/DropDownEntry.h"
#include "brelo/ui/window/DropDownTableItem.h"
#include "brelo/ui/window/TablePopupWindow.h"

namespace {

constexpr int kEntries = 1000;
constexpr float kViewWidth = 320.0f;
constexpr float kViewHeight = 600.0f;
constexpr float kListWidth = 200.0f;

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

brelo::String entryText(int i) {
    std::u32string text = U"Entry ";
    for (char c : std::to_string(i)) {
        text.push_back(static_cast<char32_t>(c));
    }
    return brelo::String(text);
}

struct DropDownContext {
    BenchEglContext egl;
    QuietCallback callback;
    std::unique_ptr<BenchScreen> screen;
    std::unique_ptr<brelo::DropDownTableItem> item;

    DropDownContext() {
        brelo::ThreadManager::initialize(&callback);
        brelo::ThreadManager::setMainThread();
        brelo::DrawingShaderRegistration::registerShaderClasses();
        brelo::GlState::getInstance()->setBaseViewport(0.0f, 0.0f, kViewWidth, kViewHeight);
        brelo::ThemeValueTable::getInstance()->fill(0, nullptr);
        screen = std::make_unique<BenchScreen>();
        item = std::make_unique<brelo::DropDownTableItem>(1, screen.get(), 150.0f, 30.0f, kViewWidth, 30.0f,
                                                          kListWidth, nullptr);
        item->setPosition(0.0f, 500.0f, false);
        item->layoutSubComponents();
        std::vector<brelo::DropDownEntry> entries;
        for (int i = 0; i < kEntries; ++i) {
            entries.push_back({i, entryText(i)});
        }
        item->setEntries(std::move(entries));
        item->setSelectedIndex(kEntries / 2);
    }
};

DropDownContext& context() {
    static DropDownContext shared;
    return shared;
}

// Each tap replaces the popup the previous one opened, so its teardown is measured as the
// plain table's is.
void BM_DropDownOpenToFirstFrame(benchmark::State& state) {
    DropDownContext& c = context();
    for (auto _ : state) {
        c.item->onButtonTap(c.item->getDropDownButton(), brelo::PointerPosition());
        brelo::TablePopupWindow* popup = c.item->getPopup();
        popup->layoutIfNeeded();
        popup->drawWithCache();
        brelo::GlState::getInstance()->finish();
    }
    state.counters["rows"] = c.item->getPopup() != nullptr ? c.item->getPopup()->getItemCount() : 0;
    c.item->closePopup();
    brelo::ThreadManager::getInstance()->executeMainThreadTasks();
}
BENCHMARK(BM_DropDownOpenToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_PlainTableOfTheSameMenuRows(benchmark::State& state) {
    DropDownContext& c = context();
    for (auto _ : state) {
        auto table = std::make_unique<brelo::TableControl>(1, 0.0f, 0.0f, kListWidth, 400.0f);
        brelo::TableLayout layout(table.get(), kListWidth, nullptr);
        for (int i = 0; i < kEntries; ++i) {
            layout.addMenuItem(i, entryText(i), 10.0f, -1, -1, true, false);
        }
        table->setSeparatorWidth(1.0f);
        table->layoutIfNeeded();
        table->drawWithCache();
        brelo::GlState::getInstance()->finish();
    }
    benchmark::DoNotOptimize(c.screen.get());
}
BENCHMARK(BM_PlainTableOfTheSameMenuRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
