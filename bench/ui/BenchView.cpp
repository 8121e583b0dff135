#include <benchmark/benchmark.h>

#include <memory>

#include "brelo/input/PointerInformation.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/view/CommandListener.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/CommandManagerListener.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewData.h"
#include "brelo/ui/view/ViewWindow.h"

using namespace brelo;

namespace {

class BenchScreen : public View {
public:
    bool canSaveWindow(ViewWindow* window) override { return false; }
    String getWindowClassName(ViewWindow* window) override { return String(); }
    std::unique_ptr<ViewWindow> createWindow(const String& name) override { return nullptr; }
    std::unique_ptr<ViewData> createViewData(int type) override { return nullptr; }
};

PointerInformation mouseAt(float x, float y) {
    PointerInformation info;
    info.add(Vector(x, y), Vector(x, y), 1.0f, 90.0f, 0.0f, 0.0f, 1.0, PointerPosition::kPenEndNone,
             PointerPosition::kDeviceMouse, 0, 1);
    return info;
}

// A screen of 500 controls: 20 panels of 24 buttons in rows, each panel padded.
void buildScreen(BenchScreen& screen) {
    screen.setSize(1000.0f, 1000.0f, false);
    for (int p = 0; p < 20; ++p) {
        auto panel = std::make_unique<Control>(p, 0.0f, p * 50.0f, 1000.0f, 50.0f);
        panel->setPadding(2.0f);
        for (int b = 0; b < 24; ++b) {
            panel->addChild(std::make_unique<Control>(b, b * 40.0f, 0.0f, 38.0f, 46.0f));
        }
        screen.addChild(std::move(panel));
    }
}

// Pointer moves across the screen: each move re-selects the pointed target by hit testing
// and walks the chain with enter, leave and move events.
void BM_PointerMoveThrough500Controls(benchmark::State& state) {
    BenchScreen screen;
    buildScreen(screen);
    screen.beginPointers(mouseAt(1.0f, 1.0f), 1.0);
    float x = 1.0f;
    float y = 1.0f;
    for (auto _ : state) {
        x = x > 990.0f ? 1.0f : x + 7.0f;
        y = y > 990.0f ? 1.0f : y + 3.0f;
        screen.movePointers(mouseAt(x, y), 1.0);
    }
    screen.endPointers(mouseAt(x, y), 1.0);
}
BENCHMARK(BM_PointerMoveThrough500Controls);

class AlwaysMet : public CommandManagerListener {
public:
    bool isConditionMet(CommandManager* manager, int condition) override { return true; }
};

class RunnableOwner : public CommandListener {
public:
    CommandState getCommandState(CommandManager* manager, int commandId, int condition, int trigger) override {
        CommandState result;
        result.state = CommandState::kRunnable;
        return result;
    }
    void onCommand(CommandManager* manager, int commandId, int condition, int trigger) override { ++runs; }
    int runs = 0;
};

// Running the command of one combination among 500 bindings.
void BM_KeyCombinationLookupWith500Bindings(benchmark::State& state) {
    CommandManager manager;
    AlwaysMet conditions;
    manager.setListener(&conditions);
    manager.setConditionPriority({-6, -5, 0, -4, -3, -2, -1});
    RunnableOwner owner;
    for (int i = 0; i < 500; ++i) {
        const int modifiers = (i % 4) << 16;
        manager.registerCommand(i, String(), modifiers | (kKeyA + i % 100), i % 2 == 0 ? -1 : 0, &owner);
    }
    int i = 0;
    for (auto _ : state) {
        const int combination = ((i % 4) << 16) | (kKeyA + i % 100);
        benchmark::DoNotOptimize(manager.executeKeyCommand(combination, CommandManager::kTriggerKey));
        ++i;
    }
}
BENCHMARK(BM_KeyCombinationLookupWith500Bindings);

}  // namespace

BENCHMARK_MAIN();
