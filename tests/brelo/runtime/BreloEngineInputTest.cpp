#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/brelo/runtime/EngineFixture.h"

namespace brelo::test {
namespace {

KeyCodeType key(int code) { return static_cast<KeyCodeType>(code); }

bool journalHas(const TestEngine& engine, const std::string& line) {
    return std::find(engine.journal.begin(), engine.journal.end(), line) != engine.journal.end();
}

class EngineInputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        startEngine();
        view = engine->current();
    }

    TestView* view = nullptr;
};

TEST_F(EngineInputTest, PointersOfIdsThatNeverBeganAreDropped) {
    engine->movePointers(makePointers({makePointer(7, 100.0f, 100.0f)}), 1.0);
    engine->updatePointers(makePointers({makePointer(7, 100.0f, 100.0f)}), 1.0);
    engine->scrollPointers(makePointers({makePointer(7, 100.0f, 100.0f)}), Vector(0.0f, 3.0f), 1.0);
    engine->endPointers(makePointers({makePointer(7, 100.0f, 100.0f, false)}), 1.0);
    EXPECT_TRUE(view->pointerEvents.empty());

    engine->beginPointers(makePointers({makePointer(1, 100.0f, 100.0f)}), 2.0);
    engine->movePointers(makePointers({makePointer(1, 110.0f, 100.0f), makePointer(9, 5.0f, 5.0f)}), 2.1);
    engine->endPointers(makePointers({makePointer(1, 110.0f, 100.0f, false)}), 2.2);
    EXPECT_EQ(view->pointerEvents, (std::vector<std::string>{"begin 1", "move 1", "end 1"}));
    EXPECT_EQ(engine->getActiveHeldPointers(), 0);
}

TEST_F(EngineInputTest, HeldPointersKeepTheirFirstBeginAndLeaveEvenWhenDeliveryFails) {
    engine->beginPointers(makePointers({makePointer(1, 100.0f, 100.0f)}), 1.0);
    engine->beginPointers(makePointers({makePointer(1, 200.0f, 200.0f), makePointer(2, 50.0f, 60.0f)}), 1.1);
    EXPECT_EQ(engine->getActiveHeldPointers(), 2);
    engine->cancelPointers(makePointers({makePointer(1, 100.0f, 100.0f), makePointer(2, 50.0f, 60.0f)}), 1.2);
    EXPECT_EQ(engine->getActiveHeldPointers(), 0);
    EXPECT_EQ(view->pointerEvents, (std::vector<std::string>{"begin 1", "begin 1,2", "cancel 1,2"}));
}

TEST_F(EngineInputTest, HeldModifierKeysMarkEveryDeliveredPointer) {
    engine->notifyKeyDown(key(150), 1.0);
    engine->beginPointers(makePointers({makePointer(1, 100.0f, 100.0f)}), 1.0);
    engine->notifyKeyDown(key(32), 1.05);
    engine->movePointers(makePointers({makePointer(1, 101.0f, 100.0f)}), 1.06);
    engine->notifyKeyUp(key(150), 1, 1.1);
    engine->movePointers(makePointers({makePointer(1, 102.0f, 100.0f)}), 1.2);
    EXPECT_EQ(view->pointerFlags, (std::vector<int>{BreloEngine::kPointerPressed | 0x20,
                                                   BreloEngine::kPointerPressed | 0x20 | 0x200,
                                                   BreloEngine::kPointerPressed | 0x200}));
}

TEST_F(EngineInputTest, AKeyPressedWhileInputIsBlockedIsSwallowedToItsRelease) {
    engine->setUserInteractionEnabled(false, true);
    EXPECT_FALSE(engine->isInputEnabled());
    engine->notifyKeyDown(key(40), 1.0);
    engine->notifyKeyPress(key(40), 0, 1.0);
    engine->setUserInteractionEnabled(true, true);
    engine->notifyKeyPress(key(40), 1, 1.1);
    engine->notifyKeyUp(key(40), 1, 1.2);
    EXPECT_FALSE(journalHas(*engine, "first:keyPress 40"));
    EXPECT_FALSE(journalHas(*engine, "first:keyUp 40"));
    EXPECT_FALSE(journalHas(*engine, "first:keyDown 40"));

    // Held through a block without a press, the key is given again as down when input returns.
    engine->notifyKeyDown(key(41), 2.0);
    EXPECT_TRUE(journalHas(*engine, "first:keyDown 41"));
    engine->setUserInteractionEnabled(false, false);
    EXPECT_TRUE(journalHas(*engine, "first:keyCancel 41"));
    engine->journal.clear();
    engine->setUserInteractionEnabled(true, false);
    EXPECT_TRUE(journalHas(*engine, "first:keyDown 41"));
    // More enables than disables keep the counter at zero.
    engine->setUserInteractionEnabled(true, false);
    engine->setUserInteractionEnabled(false, false);
    EXPECT_FALSE(engine->isUserInteractionAllowed());
}

TEST_F(EngineInputTest, InputBlockedDuringADeliveryCancelsThePointersRightAfterIt) {
    view->onBegin = [this] {
        engine->setUserInteractionEnabled(false, true);
        EXPECT_EQ(view->pointerEvents, (std::vector<std::string>{"begin 1"}));
    };
    engine->beginPointers(makePointers({makePointer(1, 100.0f, 100.0f)}), 1.0);
    EXPECT_EQ(view->pointerEvents, (std::vector<std::string>{"begin 1", "cancel 1"}));
}

TEST_F(EngineInputTest, InputUnblockedWithinTheSameDeliveryBeginsTheHeldPointersAgain) {
    view->onBegin = [this] {
        engine->setUserInteractionEnabled(false, true);
        engine->setUserInteractionEnabled(true, true);
    };
    engine->beginPointers(makePointers({makePointer(2, 100.0f, 100.0f)}), 1.0);
    EXPECT_EQ(view->pointerEvents, (std::vector<std::string>{"begin 2", "cancel 2", "begin 2"}));
}

TEST_F(EngineInputTest, TheBackKeyPopsTheTopViewAndTerminatesOnTheLast) {
    engine->pushView(engine->makeView("a"), 0, false);
    engine->notifyKeyDown(key(BreloEngine::kBackKeyCode), 1.0);
    engine->notifyKeyUp(key(BreloEngine::kBackKeyCode), 1, 1.1);
    ASSERT_EQ(engine->getViewCount(), 1);
    EXPECT_EQ(engine->current()->name, "first");
    EXPECT_EQ(engine->terminations, 0);

    // Consumed by the view, the key does nothing more.
    engine->current()->consumeKeys = true;
    engine->notifyKeyUp(key(BreloEngine::kBackKeyCode), 1, 1.2);
    EXPECT_EQ(engine->terminations, 0);
    engine->current()->consumeKeys = false;
    engine->notifyKeyUp(key(BreloEngine::kBackKeyCode), 1, 1.3);
    EXPECT_EQ(engine->terminations, 1);
}

// The back swipe needs a view below that was pushed with a transition.
class BackSwipeTest : public EngineInputTest {
protected:
    void SetUp() override {
        EngineInputTest::SetUp();
        view->payload = 7;
        engine->pushView(engine->makeView("a"), Transition::kHorizontalSlide, false);
        finishAnimations();
        runMainThreadTasks();
        top = engine->current();
        ASSERT_EQ(top->name, "a");
    }

    TestView* top = nullptr;
};

TEST_F(BackSwipeTest, ADragFromTheLeftEdgePastTheMiddlePopsTheView) {
    engine->beginPointers(makePointers({makePointer(1, 5.0f, 200.0f)}), 1.0);
    EXPECT_EQ(engine->getPopGestureState(), 1);
    engine->movePointers(makePointers({makePointer(1, 40.0f, 200.0f)}), 1.1);
    EXPECT_EQ(engine->getPopGestureState(), 2);
    ASSERT_NE(engine->getTransition(), nullptr);
    EXPECT_TRUE(engine->getTransition()->getIsInteractive());
    // The view below is rebuilt from its saved bytes and follows the finger.
    EXPECT_NE(engine->getViewInformation(0)->view, nullptr);
    engine->movePointers(makePointers({makePointer(1, 200.0f, 200.0f)}), 1.2);
    EXPECT_FLOAT_EQ(top->getPosition().x, 200.0f);
    engine->endPointers(makePointers({makePointer(1, 200.0f, 200.0f, false)}), 1.3);
    finishAnimations();
    runMainThreadTasks();
    ASSERT_EQ(engine->getViewCount(), 1);
    EXPECT_EQ(engine->current()->name, "first");
    EXPECT_EQ(engine->current()->payload, 7);
    EXPECT_TRUE(journalHas(*engine, "a:destroyed"));
    EXPECT_EQ(engine->getPopGestureState(), 0);
}

TEST_F(BackSwipeTest, AShortDragSpringsBack) {
    engine->beginPointers(makePointers({makePointer(1, 5.0f, 200.0f)}), 1.0);
    engine->movePointers(makePointers({makePointer(1, 30.0f, 200.0f)}), 1.1);
    ASSERT_NE(engine->getTransition(), nullptr);
    engine->endPointers(makePointers({makePointer(1, 30.0f, 200.0f, false)}), 1.2);
    finishAnimations();
    runMainThreadTasks();
    ASSERT_EQ(engine->getViewCount(), 2);
    EXPECT_EQ(engine->current(), top);
    EXPECT_FLOAT_EQ(top->getPosition().x, 0.0f);
    EXPECT_EQ(engine->getViewInformation(0)->view, nullptr);
    EXPECT_FALSE(engine->getViewInformation(0)->data.empty());
    // The gesture took every event of its pointer.
    EXPECT_TRUE(top->pointerEvents.empty());
}

// Released before the middle, a drag completes only when it was long and quick enough.
TEST_F(BackSwipeTest, AFlickCompletesThePopAndASlowDragOfTheSameLengthSpringsBack) {
    struct Case {
        double seconds;
        int viewsAfter;
    };
    for (const Case& c : {Case{0.1, 1}, Case{0.5, 2}}) {
        SCOPED_TRACE(c.seconds);
        if (engine->getViewCount() == 1) {
            engine->pushView(engine->makeView("a"), Transition::kHorizontalSlide, false);
            finishAnimations();
            runMainThreadTasks();
        }
        engine->beginPointers(makePointers({makePointer(1, 5.0f, 200.0f)}), 1.0);
        engine->movePointers(makePointers({makePointer(1, 70.0f, 200.0f)}), 1.05);
        engineTestNow += c.seconds;
        engine->endPointers(makePointers({makePointer(1, 70.0f, 200.0f, false)}), 1.1);
        finishAnimations();
        runMainThreadTasks();
        EXPECT_EQ(engine->getViewCount(), c.viewsAfter);
        EXPECT_EQ(engine->getTransition(), nullptr);
    }
}

TEST_F(BackSwipeTest, PointersBeyondTenAreCountedAndStillReachTheView) {
    PointerInformation many;
    for (int id = 1; id <= 12; ++id) {
        many.add(makePointer(id, 100.0f + static_cast<float>(id), 200.0f));
    }
    engine->beginPointers(many, 1.0);
    EXPECT_EQ(engine->getActiveHeldPointers(), 12);
    ASSERT_FALSE(top->pointerEvents.empty());
    EXPECT_EQ(top->pointerEvents.back(), "begin 1,2,3,4,5,6,7,8,9,10,11,12");
    PointerInformation released;
    for (int id = 1; id <= 12; ++id) {
        released.add(makePointer(id, 100.0f, 200.0f, false));
    }
    engine->endPointers(released, 1.1);
    EXPECT_EQ(engine->getActiveHeldPointers(), 0);
    EXPECT_EQ(engine->getPopGestureState(), 0);
}

TEST_F(BackSwipeTest, APressThatDoesNotQualifyGoesStraightToTheView) {
    engine->beginPointers(makePointers({makePointer(1, 15.5f, 200.0f)}), 1.0);
    EXPECT_EQ(engine->getPopGestureState(), 3);
    EXPECT_EQ(top->pointerEvents, (std::vector<std::string>{"begin 1"}));
    engine->endPointers(makePointers({makePointer(1, 15.5f, 200.0f, false)}), 1.1);
    EXPECT_EQ(engine->getPopGestureState(), 0);
}

TEST_F(BackSwipeTest, AnEdgePressReleasedInPlaceReachesTheViewOnlyAsItsEnd) {
    engine->beginPointers(makePointers({makePointer(1, 15.0f, 200.0f)}), 1.0);
    EXPECT_EQ(engine->getPopGestureState(), 1);
    EXPECT_TRUE(top->pointerEvents.empty());
    engine->endPointers(makePointers({makePointer(1, 15.0f, 200.0f, false)}), 1.1);
    EXPECT_EQ(top->pointerEvents, (std::vector<std::string>{"end 1"}));
    EXPECT_EQ(engine->getViewCount(), 2);
}

TEST_F(BackSwipeTest, ASecondFingerFailsTheGestureAndHandsBothPointersToTheView) {
    engine->beginPointers(makePointers({makePointer(1, 5.0f, 200.0f)}), 1.0);
    engine->beginPointers(makePointers({makePointer(2, 150.0f, 200.0f)}), 1.1);
    EXPECT_EQ(engine->getPopGestureState(), 3);
    EXPECT_EQ(top->pointerEvents, (std::vector<std::string>{"begin 1", "begin 2"}));
}

TEST_F(BackSwipeTest, AVerticalDragFailsTheGestureAndBeginsThePointerAtTheView) {
    engine->beginPointers(makePointers({makePointer(1, 5.0f, 200.0f)}), 1.0);
    engine->movePointers(makePointers({makePointer(1, 6.0f, 215.0f)}), 1.1);
    EXPECT_EQ(engine->getPopGestureState(), 3);
    EXPECT_EQ(top->pointerEvents, (std::vector<std::string>{"begin 1", "move 1"}));
}

}  // namespace
}  // namespace brelo::test
