#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "brelo/engine/DisabledTint.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/runtime/EngineMessageTipControl.h"
#include "brelo/runtime/EngineMessageTipFactory.h"
#include "brelo/sprite/FrameRateCounter.h"
#include "tests/brelo/runtime/EngineFixture.h"

namespace brelo::test {
namespace {

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(EngineTest, DrawBeforeInitializeDoesNothing) {
    EXPECT_FALSE(engine->draw());
    EXPECT_EQ(engine->getFrameNumber(), 0);
    EXPECT_EQ(engine->logLines, (std::vector<std::string>{"called.", "bindFramebuffer() ok."}));
}

TEST_F(EngineTest, LifecycleMovesStatesFrameNumberAndTheFirstView) {
    engine->setViewSize(Vector(320.0f, 480.0f));
    engine->initialize(nullptr);
    ASSERT_TRUE(engine->isInitialized());
    EXPECT_EQ(engine->getViewCount(), 1);
    TestView* first = engine->current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "first");
    EXPECT_EQ(first->engine, engine.get());
    EXPECT_FLOAT_EQ(first->getSize().x, 320.0f);
    EXPECT_TRUE(first->isShown());
    EXPECT_TRUE(engine->isInitializationMode());
    EXPECT_TRUE(engine->getWaitIndicator()->isInitializationMode());

    // Initialized, not drawing: the animation step runs, nothing is drawn.
    EXPECT_FALSE(engine->draw());
    EXPECT_EQ(engine->getFrameNumber(), 0);

    engine->startExecution();
    EXPECT_EQ(engine->getExecutionState(), BreloEngine::kStateStarted);
    EXPECT_EQ(first->getForegroundState(), EngineView::kEnteringForeground);
    engine->logLines.clear();
    engine->startExecution();
    EXPECT_EQ(engine->logLines, (std::vector<std::string>{"called.", "return."}));

    engine->startDraw();
    EXPECT_TRUE(engine->isDrawStarted());
    EXPECT_TRUE(first->isDrawStarted());
    engine->resumeExecution();
    EXPECT_EQ(engine->getExecutionState(), BreloEngine::kStateResumed);
    EXPECT_EQ(first->getForegroundState(), EngineView::kForeground);

    // The first frame that reaches drawing ends the start-up mode, once.
    EXPECT_TRUE(engine->draw());
    EXPECT_EQ(engine->getFrameNumber(), 1);
    EXPECT_EQ(first->draws, 1);
    EXPECT_FALSE(engine->isInitializationMode());
    EXPECT_FALSE(engine->getWaitIndicator()->isInitializationMode());
    engine->logLines.clear();
    EXPECT_TRUE(engine->draw());
    EXPECT_EQ(engine->getFrameNumber(), 2);
    EXPECT_FALSE(contains(engine->logLines, "waitIndicator->endInitializationMode() ok."));

    engine->pauseExecution();
    EXPECT_EQ(engine->getExecutionState(), BreloEngine::kStateStarted);
    EXPECT_EQ(first->getForegroundState(), EngineView::kEnteringForeground);
    engine->resumeExecution();
    EXPECT_EQ(first->getForegroundState(), EngineView::kForeground);
    engine->pauseExecution();
    engine->stopDraw();
    EXPECT_FALSE(first->isDrawStarted());
    EXPECT_FALSE(engine->draw());
    engine->stopExecution();
    EXPECT_EQ(engine->getExecutionState(), BreloEngine::kStateStopped);
    EXPECT_EQ(first->getForegroundState(), EngineView::kBackground);

    engine->finalize();
    EXPECT_FALSE(engine->isInitialized());
    EXPECT_EQ(engine->getViewCount(), 0);
    EXPECT_EQ(engine->getCurrentView(), nullptr);
    EXPECT_TRUE(contains(engine->journal, "first:destroyed"));
}

TEST_F(EngineTest, InitializeRunsOnceAndLogsItsSteps) {
    engine->initialize(nullptr);
    EXPECT_EQ(engine->logLines,
              (std::vector<std::string>{"start.", "loadTheme() ok.", "loadTexture() ok.", "onInitializePlatform() ok.",
                                        "restoreState() ok.", "pushView() ok.",
                                        "BreloWaitIndicator::updateCurrentState() ok."}));
    engine->logLines.clear();
    engine->initialize(nullptr);
    EXPECT_TRUE(engine->logLines.empty());
    EXPECT_EQ(engine->getViewCount(), 1);
}

// Disabled controls take their tint from the theme the engine applied, not the start-up grey.
TEST_F(EngineTest, ApplyingTheThemeSetsTheDisabledTintFromIt) {
    DisabledTint::set(Color(1, 2, 3, 4));
    engine->initialize(nullptr);
    Color themed;
    ThemeValueTable::getInstance()->getColor(themed, DisabledTint::kThemeColorKey);
    for (const Color& vertex : DisabledTint::get()) {
        EXPECT_EQ(vertex, themed);
    }
    DisabledTint::set(DisabledTint::kInitialColor);
}

TEST_F(EngineTest, TheFirstFrameEndsStartUpModeEvenWithoutAView) {
    engine->firstView.clear();
    engine->initialize(nullptr);
    EXPECT_EQ(engine->getViewCount(), 0);
    engine->startExecution();
    engine->startDraw();
    EXPECT_FALSE(engine->draw());
    EXPECT_EQ(engine->getFrameNumber(), 1);
    EXPECT_FALSE(engine->getWaitIndicator()->isInitializationMode());
}

TEST_F(EngineTest, PushAndPopWithoutTransitionSaveAndRebuildTheCoveredView) {
    startEngine();
    TestView* first = engine->current();
    first->payload = 41;
    engine->pushView(engine->makeView("a"), 0, false);
    ASSERT_EQ(engine->getViewCount(), 2);
    EXPECT_EQ(engine->current()->name, "a");
    // The covered view is saved into its entry and deleted once the current call is over.
    EXPECT_EQ(engine->getViewInformation(0)->view, nullptr);
    EXPECT_EQ(engine->getViewInformation(0)->identifier, U"first");
    EXPECT_FALSE(contains(engine->journal, "first:destroyed"));
    runMainThreadTasks();
    EXPECT_TRUE(contains(engine->journal, "first:destroyed"));

    engine->popView();
    ASSERT_EQ(engine->getViewCount(), 1);
    TestView* rebuilt = engine->current();
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_EQ(rebuilt->name, "first");
    EXPECT_EQ(rebuilt->payload, 41);
    EXPECT_EQ(rebuilt->getForegroundState(), EngineView::kForeground);
    EXPECT_TRUE(engine->getViewInformation(0)->data.empty());
    runMainThreadTasks();
    EXPECT_TRUE(contains(engine->journal, "a:destroyed"));

    engine->popView();
    EXPECT_EQ(engine->getCurrentView(), nullptr);
    EXPECT_FALSE(engine->draw());
}

TEST_F(EngineTest, ATransitionDrawsBothViewsAndFinishesTheChangeAtItsEnd) {
    startEngine();
    TestView* first = engine->current();
    engine->pushView(engine->makeView("a"), Transition::kHorizontalSlide, false);
    TestView* pushed = engine->current();
    ASSERT_NE(engine->getTransition(), nullptr);
    EXPECT_FALSE(engine->isInputEnabled());
    engineTestNow += 0.1;
    EXPECT_TRUE(engine->draw());
    EXPECT_EQ(first->draws, 2);
    EXPECT_EQ(pushed->draws, 1);
    EXPECT_LT(pushed->getPosition().x, 320.0f);
    EXPECT_GT(pushed->getPosition().x, 0.0f);
    finishAnimations();
    EXPECT_EQ(engine->getTransition(), nullptr);
    EXPECT_FLOAT_EQ(pushed->getPosition().x, 0.0f);
    EXPECT_EQ(engine->getViewInformation(0)->view, nullptr);
    EXPECT_TRUE(engine->isInputEnabled());

    // A pop of an entry pushed without a transition runs none.
    engine->pushView(engine->makeView("b"), nullptr, false);
    engine->popView();
    EXPECT_EQ(engine->getTransition(), nullptr);
    EXPECT_EQ(engine->current()->name, "a");
}

}  // namespace
}  // namespace brelo::test

namespace brelo::test {
namespace {

TEST_F(EngineTest, DestroyingTheEngineDuringATransitionDeletesEveryView) {
    startEngine();
    engine->pushView(engine->makeView("a"), Transition::kFade, false);
    ASSERT_NE(engine->getTransition(), nullptr);
    std::shared_ptr<std::vector<std::string>> journal = engine->journalStore;
    journal->clear();
    engine.reset();
    EXPECT_TRUE(contains(*journal, "a:destroyed"));
    EXPECT_TRUE(contains(*journal, "first:destroyed"));
}

}  // namespace
}  // namespace brelo::test

namespace brelo::test {
namespace {

class TestMessageTip : public Component, public EngineMessageTipControl {
public:
    Component* getComponent() override { return this; }
    void setAnimationManager(AnimationManager* value) override { manager = value; }
    void setContentArea(const Vector& size, const Rectangle& value) override {
        contentSize = size;
        area = value;
    }
    void layout() override { ++layouts; }
    void closeWithoutAnimation() override { ++closes; }
    void drawCore() override { ++draws; }

    AnimationManager* manager = nullptr;
    Vector contentSize;
    Rectangle area;
    int layouts = 0;
    int closes = 0;
    int draws = 0;
};

class TestMessageTipFactory : public EngineMessageTipFactory {
public:
    std::unique_ptr<EngineMessageTipControl> createMessageTip() override {
        auto made = std::make_unique<TestMessageTip>();
        tip = made.get();
        return made;
    }
    TestMessageTip* tip = nullptr;
};

TEST_F(EngineTest, TheMessageTipIsPlacedInTheViewAreaAndDrawnOverTheViewWhileVisible) {
    TestMessageTipFactory factory;
    BreloEngine::setMessageTipFactory(&factory);
    startEngine();
    BreloEngine::setMessageTipFactory(nullptr);
    TestMessageTip* tip = factory.tip;
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getTag(), BreloEngine::kMessageTipTag);
    EXPECT_EQ(tip->manager, engine->getAnimationManager());
    EXPECT_FLOAT_EQ(tip->contentSize.x, 320.0f);
    EXPECT_FLOAT_EQ(tip->contentSize.y, 480.0f);
    EXPECT_EQ(tip->draws, 1);
    EXPECT_GE(tip->layouts, 1);

    tip->setVisible(false, false);
    engine->draw();
    EXPECT_EQ(tip->draws, 1);
    engine->setViewSize(Vector(300.0f, 400.0f));
    EXPECT_FLOAT_EQ(tip->contentSize.x, 300.0f);

    engine->finalize();
    EXPECT_EQ(engine->getMessageTip(), nullptr);
}

TEST_F(EngineTest, TheFrameRateCounterSitsAtTheContentOriginAndCountsFrames) {
    FrameRateCounter* counter = engine->getFrameRateCounter();
    ASSERT_NE(counter, nullptr);
    startEngine();
    engine->setViewPosition(Vector(12.0f, 34.0f));
    EXPECT_EQ(counter->getPosition(), Vector(12.0f, 34.0f));
    counter->updateFrameRate();
    for (int i = 0; i < 3; ++i) {
        engine->drawFrameRateCounter();
    }
    engineTestNow += 0.5;
    counter->updateFrameRate();
    EXPECT_FLOAT_EQ(counter->getFrameRate(), 6.0f);
}

}  // namespace
}  // namespace brelo::test
