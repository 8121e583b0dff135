#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/ui/view/CommandKeybindInfo.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/KeyCodeType.h"
#include "tests/brelo/ui/view/CommandTestSupport.h"

namespace brelo::test {
namespace {

constexpr int kUndo = 10;
constexpr int kRedo = 11;
constexpr int kEnterCommand = 12;
constexpr int kModifierOnly = 13;
constexpr int kAltShiftA = 14;

// One key event of a scripted sequence.
struct KeyStep {
    enum Kind { Down, Press, Up, Cancel } kind;
    KeyCodeType key;
    int repeatCount = 0;
};

class CommandManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        manager = std::make_unique<CommandManager>();
        manager->setListener(&conditions);
        manager->setConditionPriority({-6, -5, 0, -4, -3, -2, -1});
    }

    void play(const std::vector<KeyStep>& steps) {
        for (const KeyStep& step : steps) {
            switch (step.kind) {
                case KeyStep::Down: manager->onKeyDown(step.key, viewTestNow); break;
                case KeyStep::Press: manager->onKeyPress(step.key, step.repeatCount, viewTestNow); break;
                case KeyStep::Up: manager->onKeyUp(step.key, 0, viewTestNow); break;
                case KeyStep::Cancel: manager->onKeyCancel(step.key, 0, viewTestNow); break;
            }
            viewTestNow += 0.01;
        }
    }

    ClockTimerService timers;
    TestConditions conditions;
    std::unique_ptr<CommandManager> manager;
};

TEST_F(CommandManagerTest, KeySequencesRunTheCommandOfTheirCombination) {
    TestCommandOwner owner;
    const CommandKeybindInfo infos[] = {
        {kUndo, String(), {kModifierCtrl | kKeyZ}, {-1}},
        {kRedo, String(), {kModifierCtrl | kModifierShift | kKeyZ}, {-1}},
        {kEnterCommand, String(), {kKeyEnter}, {-1}},
        {kModifierOnly, String(), {kModifierCtrl}, {-1}},
        {kAltShiftA, String(), {kModifierAlt | kModifierShift | kKeyA}, {-1}},
    };
    manager->registerCommands(infos, 5, &owner);
    using S = KeyStep;
    struct Case {
        const char* name;
        std::vector<KeyStep> steps;
        std::vector<int> runs;
    };
    const std::vector<Case> cases = {
        {"Ctrl then Z", {{S::Down, kKeyCtrl}, {S::Down, kKeyZ}, {S::Press, kKeyZ}}, {kUndo}},
        {"sided Ctrl then Z", {{S::Down, kKeyLeftCtrl}, {S::Down, kKeyZ}, {S::Press, kKeyZ}}, {kUndo}},
        {"platform repeats run nothing",
         {{S::Down, kKeyCtrl}, {S::Down, kKeyZ}, {S::Press, kKeyZ}, {S::Press, kKeyZ, 1}, {S::Press, kKeyZ, 2}},
         {kUndo}},
        {"Z then Ctrl is spoiled", {{S::Down, kKeyZ}, {S::Down, kKeyCtrl}, {S::Press, kKeyZ}}, {}},
        {"Ctrl Shift Z", {{S::Down, kKeyRightCtrl}, {S::Down, kKeyLeftShift}, {S::Down, kKeyZ}, {S::Press, kKeyZ}},
         {kRedo}},
        {"Shift lifted keeps Ctrl Z",
         {{S::Down, kKeyCtrl}, {S::Down, kKeyShift}, {S::Down, kKeyZ}, {S::Up, kKeyShift}, {S::Press, kKeyZ}},
         {kUndo}},
        {"both modifiers lifted spoil",
         {{S::Down, kKeyCtrl}, {S::Down, kKeyZ}, {S::Up, kKeyCtrl}, {S::Press, kKeyZ}}, {}},
        {"keypad Enter is Enter", {{S::Down, kKeyNumEnter}, {S::Press, kKeyNumEnter}}, {kEnterCommand}},
        {"modifiers alone never run", {{S::Down, kKeyCtrl}, {S::Press, kKeyCtrl}}, {}},
        {"Alt Shift A", {{S::Down, kKeyAlt}, {S::Down, kKeyShift}, {S::Down, kKeyA}, {S::Press, kKeyA}},
         {kAltShiftA}},
        {"a cancel spoils until all keys are up",
         {{S::Down, kKeyCtrl}, {S::Down, kKeyZ}, {S::Cancel, kKeyZ}, {S::Down, kKeyZ}, {S::Press, kKeyZ}}, {}},
        {"press of a key not held", {{S::Press, kKeyEnter}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.runs.clear();
        play(c.steps);
        EXPECT_EQ(c.runs, owner.runs);
        manager->clearPressedKeys();
        EXPECT_EQ(CommandManager::kKeyStateNone, manager->getKeyState());
    }
    EXPECT_FALSE(manager->executeKeyCommand(kModifierCtrl, 0));
    EXPECT_FALSE(manager->executeKeyCommand(kKeyF1, 0));
}

TEST_F(CommandManagerTest, OneCombinationWithSeveralCommandsRunsThemInTurn) {
    TestCommandOwner owner;
    for (int id : {1, 2, 3}) {
        manager->registerCommand(id, String(), kKeyEnter, -1, &owner);
    }
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(manager->executeKeyCommand(kKeyEnter, 2));
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 1}), owner.runs);
    owner.states[2] = CommandState::kDisabled;
    owner.runs.clear();
    for (int i = 0; i < 3; ++i) {
        manager->executeKeyCommand(kKeyEnter, 2);
    }
    EXPECT_EQ((std::vector<int>{3, 1, 3}), owner.runs);
}

TEST_F(CommandManagerTest, ConditionsDecideWhichBindingCounts) {
    struct Case {
        const char* name;
        int higherCondition;
        bool higherMet;
        int higherState;
        std::vector<int> runs;
    };
    const Case cases[] = {
        {"text editing disabled falls through", -4, true, CommandState::kDisabled, {2}},
        {"text editing runnable wins", -4, true, CommandState::kRunnable, {1}},
        {"application condition disabled hides the rest", 0, true, CommandState::kDisabled, {}},
        {"application condition runnable wins", 0, true, CommandState::kRunnable, {1}},
        {"application condition not met", 0, false, CommandState::kRunnable, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CommandManager local;
        TestConditions met;
        met.met = {-1};
        if (c.higherMet) {
            met.met.insert(c.higherCondition);
        }
        local.setListener(&met);
        local.setConditionPriority({-6, -5, 0, -4, -3, -2, -1});
        TestCommandOwner owner;
        owner.states[1] = c.higherState;
        local.registerCommand(1, String(), kKeyDel, c.higherCondition, &owner);
        local.registerCommand(2, String(), kKeyDel, -1, &owner);
        EXPECT_EQ(!c.runs.empty(), local.executeKeyCommand(kKeyDel, 2));
        EXPECT_EQ(c.runs, owner.runs);
    }
}

TEST_F(CommandManagerTest, CommandsByIdStatesAndMessages) {
    TestCommandOwner owner;
    owner.message = "why";
    manager->registerCommand(5, String(), kKeyF1, 0, &owner);
    manager->registerCommand(5, String(), kKeyF1, -1, &owner);
    EXPECT_EQ(CommandState::kRunnable, manager->getCommandState(5, 0));
    EXPECT_EQ(CommandState::kUnavailable, manager->getCommandState(6, 0));
    EXPECT_EQ(0, owner.messages);
    EXPECT_TRUE(manager->executeCommand(5, 0));
    EXPECT_EQ(1, owner.messages);
    EXPECT_TRUE(manager->executeCommandForCondition(5, 0, 0));
    EXPECT_FALSE(manager->executeCommandForCondition(5, 7, 0));
    EXPECT_FALSE(manager->executeCommand(6, 0));
    EXPECT_EQ((std::vector<int>{5, 5}), owner.runs);
    manager->onKeyDown(kKeyF1, viewTestNow);
    EXPECT_TRUE(manager->isCommandBoundToCurrentKeys(5));
    EXPECT_FALSE(manager->isCommandBoundToCurrentKeys(6));
    manager->setListener(nullptr);
    EXPECT_FALSE(manager->executeCommand(5, 0));
}

TEST_F(CommandManagerTest, RepeatableCombinationsRepeatAfterTheDelayUntilReleased) {
    TestCommandOwner owner;
    manager->registerCommand(1, String(), kModifierCtrl | kKeyUp, -1, &owner);
    manager->addRepeatableKeyCombination(kModifierCtrl | kKeyUp);
    viewTestNow = 100.0;
    manager->onKeyDown(kKeyCtrl, viewTestNow);
    manager->onKeyDown(kKeyUp, viewTestNow);
    manager->onKeyPress(kKeyUp, 0, viewTestNow);
    timers.advanceTo(100.39);
    EXPECT_FALSE(manager->isKeyRepeating());
    EXPECT_EQ(1u, owner.runs.size());
    // The intervals are single-precision values, so each tick lands a few nanoseconds late.
    timers.advanceTo(101.000001);
    EXPECT_TRUE(manager->isKeyRepeating());
    ASSERT_EQ(7u, owner.runs.size());
    const double expected[] = {0.0, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_NEAR(100.0 + expected[i], owner.runTimes[i], 1e-6);
    }
    manager->onKeyUp(kKeyUp, 0, viewTestNow);
    timers.advanceTo(102.0);
    EXPECT_EQ(7u, owner.runs.size());
    EXPECT_FALSE(manager->isKeyRepeating());

    // Another ordinary key going down ends the repeat at once.
    manager->onKeyDown(kKeyUp, viewTestNow);
    manager->onKeyPress(kKeyUp, 0, viewTestNow);
    timers.advanceTo(102.45);
    manager->onKeyDown(kKeyA, viewTestNow);
    timers.advanceTo(103.0);
    EXPECT_EQ(8u, owner.runs.size());
}

TEST_F(CommandManagerTest, DestroyedOwnersLeaveNoBindingBehind) {
    auto gone = std::make_unique<TestCommandOwner>();
    TestCommandOwner kept;
    manager->registerCommand(1, String(), kKeyEsc, -1, gone.get());
    manager->registerCommand(2, String(), kKeyEsc, -1, &kept);
    manager->registerCommand(3, String(), kKeyTab, -1, gone.get());
    EXPECT_TRUE(manager->executeKeyCommand(kKeyEsc, 2));
    gone.reset();
    EXPECT_EQ(1u, manager->getBindingCount());
    manager->onKeyDown(kKeyTab, viewTestNow);
    manager->onKeyPress(kKeyTab, 0, viewTestNow);
    manager->onKeyUp(kKeyTab, 0, viewTestNow);
    EXPECT_FALSE(manager->executeCommand(3, 0));
    EXPECT_EQ(CommandState::kUnavailable, manager->getCommandState(1, 0));
    EXPECT_TRUE(manager->executeKeyCommand(kKeyEsc, 2));
    EXPECT_EQ((std::vector<int>{2}), kept.runs);

    // An owner outliving its manager is destroyed without touching it.
    auto owner = std::make_unique<TestCommandOwner>();
    manager->registerCommand(4, String(), kKeyA, -1, owner.get());
    manager.reset();
    owner.reset();
}

TEST_F(CommandManagerTest, AnOwnerUnregisteringItselfWhileRunning) {
    TestCommandOwner owner;
    owner.unregisterOnRun = true;
    manager->registerCommand(1, String(), kKeyEnter, -1, &owner);
    EXPECT_FALSE(manager->executeKeyCommand(kKeyEnter, 2));
    EXPECT_EQ((std::vector<int>{1}), owner.runs);
    EXPECT_EQ(0u, manager->getBindingCount());

    // The binding that ran is gone but the combination keeps another: it is not remembered.
    TestCommandOwner first;
    TestCommandOwner second;
    first.unregisterOnRun = true;
    manager->registerCommand(2, String(), kKeyEnter, -1, &first);
    manager->registerCommand(3, String(), kKeyEnter, -1, &second);
    EXPECT_TRUE(manager->executeKeyCommand(kKeyEnter, 2));
    EXPECT_TRUE(manager->executeKeyCommand(kKeyEnter, 2));
    EXPECT_EQ((std::vector<int>{3}), second.runs);
}

TEST_F(CommandManagerTest, RegistrationIgnoresMissingArguments) {
    TestCommandOwner owner;
    const CommandKeybindInfo info{1, String(), {kKeyA, kKeyZ}, {-1, 0}};
    manager->registerCommands(nullptr, 1, &owner);
    manager->registerCommands(&info, 0, &owner);
    manager->registerCommands(&info, 1, nullptr);
    manager->registerCommand(1, String(), kKeyA, -1, nullptr);
    manager->unregisterCommands(nullptr);
    EXPECT_EQ(0u, manager->getBindingCount());
    manager->registerCommands(&info, 1, &owner);
    EXPECT_EQ(4u, manager->getBindingCount());
    manager->unregisterCommands(&owner);
    EXPECT_EQ(0u, manager->getBindingCount());
}

}  // namespace
}  // namespace brelo::test
