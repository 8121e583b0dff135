#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/component/Animation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/ToolTip.h"
#include "brelo/ui/view/View.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"
#include "tests/brelo/ui/control/text/TextServicesTestSupport.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/ThreadTestSupport.h"

namespace brelo::test {

// A screen without windows or saved data of its own.
class ToolTipTestScreen : public View {
public:
    bool canSaveWindow(ViewWindow* window) override { return false; }
    String getWindowClassName(ViewWindow* window) override { return String(); }
    std::unique_ptr<ViewWindow> createWindow(const String& className) override { return nullptr; }
    std::unique_ptr<ViewData> createViewData(int type) override { return nullptr; }
};

// An 800 x 600 screen view holding a tool tip over its whole area and one 100 x 40 target
// component at (300, 200), on the installed fonts, a hand-run clock, timers that fire only
// when told, a main-thread queue that runs only when told and headless GL.
class ToolTipScreenTest : public TextServicesTest {
protected:
    void SetUp() override {
        TextServicesTest::SetUp();
        ThreadManager::initialize(&threads);
        DrawingShaderRegistration::registerShaderClasses();
        bindTestGlState(true);

        view = std::make_unique<ToolTipTestScreen>();
        view->setSize(800.0f, 600.0f, true);
        auto tip = std::make_unique<ToolTip>(7);
        tip->setSize(800.0f, 600.0f, true);
        toolTip = tip.get();
        view->addChild(std::move(tip));
        auto component = std::make_unique<Control>(3, 300.0f, 200.0f, 100.0f, 40.0f);
        target = component.get();
        view->addChild(std::move(component));
    }

    void TearDown() override {
        view.reset();
        runMainThreadTasks();
        ThreadManager::terminate();
        TextServicesTest::TearDown();
    }

    static std::vector<uint8_t> pixelAt(int x, int y) {
        return readBoundPixels(x, GlTestContext::kPbufferSize - 1 - y, 1, 1);
    }

    static void runMainThreadTasks() { ThreadManager::getInstance()->executeMainThreadTasks(); }

    // Two animation steps at t, as two frames draw the final state before the end is told.
    void frames(double t) {
        clock.set(t);
        view->getAnimationManager()->executeAnimations(t);
        view->getAnimationManager()->executeAnimations(t + 0.001);
        clock.set(t + 0.001);
    }

    void step(double t) {
        clock.set(t);
        view->getAnimationManager()->executeAnimations(t);
    }

    Weak<Component> targetWeak() const { return target->getWeak<Component>(); }

    // The balloon of a component's entry; null when it has none.
    Component* balloonOf(const Component* component) const {
        const ToolTipEntry* entry = toolTip->findEntry(component);
        return entry == nullptr ? nullptr : entry->balloon;
    }

    HandClock clock;
    ManualTimerService timers;
    brelo::testing::RecordingCallback threads;
    std::unique_ptr<View> view;
    ToolTip* toolTip = nullptr;
    Control* target = nullptr;
};

}  // namespace brelo::test
