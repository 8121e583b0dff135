#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "brelo/engine/SystemClock.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "brelo/thread/ThreadManager.h"
#include "tests/brelo/runtime/EngineTestSupport.h"
#include "tests/support/GlStateTestSupport.h"
#include "tests/support/GlTestContext.h"

namespace brelo::test {

// The hand-run clock of the engine tests, in seconds.
inline double engineTestNow = 1000.0;
inline double readEngineTestClock() { return engineTestNow; }

// A test engine on the shared headless GL context, with the framework clock run by hand.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engineTestNow = 1000.0;
        SystemClock::setPlatformClock(&readEngineTestClock);
        SystemClock::resetCurrentTime();
        ThreadManager::setMainThread();
        DrawingShaderRegistration::registerShaderClasses();
        GlTestContext::makeCurrent();
        bindTestGlState(false);
        AlertBox::setAlertBoxAdapter(&alerts);
        engine = std::make_unique<TestEngine>();
    }

    void TearDown() override {
        if (engine && engine->isInitialized()) {
            engine->finalize();
        }
        engine.reset();
        AlertBox::setAlertBoxAdapter(nullptr);
        ThreadManager::terminate();
        GlState::destroyInstance();
        SystemClock::setPlatformClock(nullptr);
        SystemClock::resetCurrentTime();
    }

    // Initialized with a view area, running, resumed and drawing.
    void startEngine(DataInputStream* savedState = nullptr) {
        engine->setViewSize(Vector(320.0f, 480.0f));
        engine->initialize(savedState);
        engine->startExecution();
        engine->startDraw();
        engine->resumeExecution();
        engine->draw();
    }

    void runMainThreadTasks() { ThreadManager::getInstance()->executeMainThreadTasks(); }

    // Runs the engine's animations to their end on the hand-run clock.
    void finishAnimations() {
        for (int i = 0; i < 10 && engine->getTransition() != nullptr; ++i) {
            engineTestNow += 0.25;
            engine->draw();
        }
        engineTestNow += 0.25;
        engine->draw();
    }

    TestAlerts alerts;
    std::unique_ptr<TestEngine> engine;
};

}  // namespace brelo::test
