#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/ui/view/CommandKeybindInfo.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/CommandState.h"
#include "tests/brelo/ui/view/CommandTestSupport.h"
#include "tests/veskpaint/canvas/CanvasTestSupport.h"
#include "veskpaint/app/DigitalStylus.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/config/ConfigurationChunk.h"

namespace veskpaint::test {
namespace {

class TestStylus : public DigitalStylus {
public:
    TestStylus(int32_t type, std::initializer_list<int32_t> modes) : type(type) { palmRejectionModes = modes; }
    int32_t getType() const override { return type; }
    brelo::String getName() const override { return brelo::String(U"pen"); }
    bool isAvailable() const override { return true; }
    void deactivate() override {}
    bool activate() override { return true; }
    int32_t getButtonCount() const override { return 3; }
    int32_t type;
};

// Every command the stylus runs, as the command manager hands it over.
class CommandLog : public brelo::CommandListener {
public:
    void onCommand(brelo::CommandManager* manager, int commandId, int condition, int trigger) override {
        runs.push_back(commandId);
    }
    brelo::CommandState getCommandState(brelo::CommandManager* manager, int commandId, int condition,
                                        int trigger) override {
        brelo::CommandState state;
        state.state = brelo::CommandState::kRunnable;
        return state;
    }
    std::vector<int> runs;
};

class CanvasViewStylusTest : public ::testing::Test {
protected:
    void SetUp() override {
        configuration = ConfigurationChunk::getConfigurationChunk();
        button1 = configuration->getDigitalStylusButton1Function();
        button2 = configuration->getDigitalStylusButton2Function();
        palm = configuration->getSelectionPalmRejectionType();
        lastPalm = configuration->getLastSelectionPalmRejectionType(3);
        view.onCanvasReady();
        std::vector<brelo::CommandKeybindInfo> records;
        for (int id : {0, 1, 26, 27, 28, 29, 66, 72}) {
            records.push_back({id, brelo::String(), {0}, {-1}});
        }
        // Only the stylus's way to the commands is looked at here: every command runs.
        view.getCommandManager()->setListener(&conditions);
        view.getCommandManager()->setConditionPriority({-1});
        view.getCommandManager()->registerCommands(records.data(), static_cast<int>(records.size()), &commands);
    }
    void TearDown() override {
        view.getCommandManager()->setListener(nullptr);
        configuration->setDigitalStylusButton1Function(button1);
        configuration->setDigitalStylusButton2Function(button2);
        configuration->setSelectionPalmRejectionType(palm);
        configuration->setLastSelectionPalmRejectionType(3, lastPalm);
    }
    std::vector<int> click(int32_t button) {
        commands.runs.clear();
        view.onDigitalStylusButtonDown(button);
        view.onDigitalStylusButtonUp(button);
        return commands.runs;
    }

    brelo::test::ClockTimerService timers;
    ConfigurationChunk* configuration = nullptr;
    int32_t button1 = 0;
    int32_t button2 = 0;
    int32_t palm = 0;
    int32_t lastPalm = 0;
    CommandLog commands;
    brelo::test::TestConditions conditions;
    CanvasView view{CanvasView::Edit};
};

using Runs = std::vector<int>;

TEST_F(CanvasViewStylusTest, ButtonSettingsRunTheirActions) {
    TestStylus stylus(3, {});
    view.onDigitalStylusAttached(&stylus);
    struct Case {
        int32_t setting;
        int32_t button;
        Runs runs;
    };
    const Case cases[] = {
        {0, 0, {29}}, {2, 0, {72}}, {4, 1, {0}}, {5, 1, {1}}, {7, 0, {27}}, {8, 0, {26}}, {12, 0, {66}},
        {6, 0, {28}}, {10, 0, {}},
        // The device default: undo on the first button and the brush and eraser toggle on the second.
        {11, 0, {0}}, {11, 1, {29}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting * 10 + c.button);
        configuration->setDigitalStylusButton1Function(c.setting);
        configuration->setDigitalStylusButton2Function(c.setting);
        EXPECT_EQ(c.runs, click(c.button));
    }
}

TEST_F(CanvasViewStylusTest, OnlyAPressedAndReleasedButtonOfTheCurrentStylusRunsItsAction) {
    TestStylus stylus(3, {});
    configuration->setDigitalStylusButton1Function(4);
    EXPECT_TRUE(click(0).empty()) << "no stylus";
    view.onDigitalStylusAttached(&stylus);
    view.onDigitalStylusButtonUp(0);
    EXPECT_TRUE(commands.runs.empty()) << "a release without a press";
    view.onDigitalStylusButtonDown(0);
    view.onDigitalStylusButtonCancel(0);
    view.onDigitalStylusButtonUp(0);
    EXPECT_TRUE(commands.runs.empty()) << "press, cancel, release";
    EXPECT_TRUE(click(5).empty()) << "a button the stylus does not have";
    view.onDigitalStylusButtonDown(0);
    view.onDigitalStylusDetached(&stylus);
    view.onDigitalStylusButtonUp(0);
    EXPECT_TRUE(commands.runs.empty()) << "released after the stylus left";
    view.onDigitalStylusAttached(&stylus);
    EXPECT_EQ((Runs{0}), click(0));
}

TEST_F(CanvasViewStylusTest, PalmRejectionCyclesAndRejectsFingersOnlyInCanvasMode) {
    TestStylus stylus(3, {DigitalStylus::kPalmRejectionDriver, DigitalStylus::kPalmRejectionHover,
                          DigitalStylus::kPalmRejectionCanvas});
    view.onDigitalStylusAttached(&stylus);
    configuration->setSelectionPalmRejectionType(0);
    configuration->setDigitalStylusButton1Function(9);
    std::vector<int32_t> modes;
    for (int i = 0; i < 3; ++i) {
        click(0);
        modes.push_back(configuration->getSelectionPalmRejectionType());
    }
    EXPECT_EQ((std::vector<int32_t>{3, 2, 0}), modes);
    struct Case {
        int32_t mode;
        int32_t pointerType;
        int32_t phase;
        bool rejected;
    };
    const Case cases[] = {
        {2, 0, 0, true}, {2, 0, 1, true}, {2, 0, 3, false}, {2, 2, 0, false}, {3, 0, 0, false}, {0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode * 100 + c.pointerType * 10 + c.phase);
        configuration->setSelectionPalmRejectionType(c.mode);
        EXPECT_EQ(c.rejected, view.shouldRejectTouch(c.pointerType, c.phase));
    }
    configuration->setSelectionPalmRejectionType(2);
    view.onDigitalStylusDetached(&stylus);
    EXPECT_FALSE(view.shouldRejectTouch(0, 0)) << "without a stylus every finger counts";
}

}  // namespace
}  // namespace veskpaint::test
