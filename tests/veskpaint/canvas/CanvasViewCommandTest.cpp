#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "brelo/component/GestureTouchEventListener.h"
#include "brelo/ui/control/Slider.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/KeyCodeType.h"
#include "tests/brelo/ui/view/CommandTestSupport.h"
#include "tests/veskpaint/canvas/CanvasTestSupport.h"
#include "veskpaint/canvas/CanvasScreenWindows.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/canvas/CanvasViewCommand.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/config/ConfigurationServices.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/shortcut/KeyboardShortcutManager.h"

namespace veskpaint::test {
namespace {

using brelo::CommandState;
using brelo::test::viewTestNow;

constexpr int32_t kShift = brelo::kModifierShift;

// The screen's windows as flags, every open and close written down.
class RecordingWindows : public CanvasScreenWindows {
public:
    void closeFloatingWindows(int32_t reason, bool animated) override {
        log.push_back("close all");
        toolWindow = layerWindow = colorWindow = false;
    }
    bool isToolWindowOpen() const override { return toolWindow; }
    void openToolWindow(bool animated) override { open("tool", toolWindow); }
    bool isLayerWindowOpen() const override { return layerWindow; }
    void openLayerWindow(bool animated) override { open("layer", layerWindow); }
    bool isColorWindowOpen() const override { return colorWindow; }
    void openColorWindow() override { open("colour", colorWindow); }
    bool isColorButtonVisible() const override { return colorButton; }
    bool isSettingsWindowOpen() const override { return settingsWindow; }
    void openSettingsWindow() override { open("settings", settingsWindow); }
    void closeSettingsWindow() override { close("settings", settingsWindow); }
    bool isShortcutWindowOpen() const override { return shortcutWindow; }
    void openShortcutWindow() override { open("shortcuts", shortcutWindow); }
    void closeShortcutWindow() override { close("shortcuts", shortcutWindow); }
    void openEffectSelector() override { log.push_back("effects"); }
    bool isToolSelectionPopupOpen() const override { return toolPopup; }
    void openToolSelectionPopup() override { open("tool popup", toolPopup); }
    void openFileMenu() override { log.push_back("file menu"); }
    void closeTutorial(int32_t type) override { log.push_back("tutorial " + std::to_string(type)); }

    void open(const std::string& name, bool& flag) {
        log.push_back("open " + name);
        flag = true;
    }
    void close(const std::string& name, bool& flag) {
        log.push_back("close " + name);
        flag = false;
    }

    std::vector<std::string> log;
    bool toolWindow = false;
    bool layerWindow = false;
    bool colorWindow = false;
    bool colorButton = true;
    bool settingsWindow = false;
    bool shortcutWindow = false;
    bool toolPopup = false;
};

class KeyedCanvasView : public CanvasView {
public:
    using CanvasView::CanvasView;
    bool isScreenBlocked() const override { return blocked; }
    void makeInteractive() {
        onAttached();
        onStarted();
        onEnteredForeground();
        setInputReady(true);
        restoreState(nullptr);
    }
    bool blocked = false;
};

// The undo and redo of the edit tool, as the taps reach them.
class EditCommands : public brelo::CommandListener {
public:
    void onCommand(brelo::CommandManager* manager, int commandId, int condition, int trigger) override {
        runs.push_back(commandId);
    }
    CommandState getCommandState(brelo::CommandManager* manager, int commandId, int condition, int trigger) override {
        CommandState state;
        state.state = CommandState::kRunnable;
        return state;
    }
    std::vector<int> runs;
};

// An editing screen ready for keys, with the default key bindings and a brush as the tool.
class CanvasViewCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        configuration = ConfigurationChunk::getConfigurationChunk();
        specialMode = configuration->getSpecialToolMode();
        noTwoFingerUndo = configuration->getConfigurationFlag(CanvasView::kFlagNoTwoFingerUndo);
        noThreeFingerRedo = configuration->getConfigurationFlag(CanvasView::kFlagNoThreeFingerRedo);
        configuration->setConfigurationFlag(CanvasView::kFlagNoTwoFingerUndo, false);
        configuration->setConfigurationFlag(CanvasView::kFlagNoThreeFingerRedo, false);
        configuration->setSpecialToolMode(0);
        bindings = std::make_shared<KeyboardShortcutManager>();
        ConfigurationServices::setKeyBindings(bindings);
        bindings->resetBindingsToDefaults();
        configuration->resetCommandKeybindConfiguration();
        view = makeView(CanvasView::Edit);
    }
    void TearDown() override {
        view.reset();
        bindings->resetBindingsToDefaults();
        configuration->resetCommandKeybindConfiguration();
        ConfigurationServices::setKeyBindings(nullptr);
        configuration->setSpecialToolMode(specialMode);
        configuration->setConfigurationFlag(CanvasView::kFlagNoTwoFingerUndo, noTwoFingerUndo);
        configuration->setConfigurationFlag(CanvasView::kFlagNoThreeFingerRedo, noThreeFingerRedo);
    }

    std::unique_ptr<KeyedCanvasView> makeView(int32_t mode) {
        auto made = std::make_unique<KeyedCanvasView>(mode);
        made->setSize(400.0f, 300.0f, false);
        made->setPaintToolFactory(&factory);
        made->setScreenWindows(&windows);
        made->setArtType(0);
        made->makeInteractive();
        made->changeCurrentTool(CanvasView::kToolBrush, true);
        return made;
    }

    // One key combination pressed and released through the screen.
    void type(int32_t combination) {
        std::vector<brelo::KeyCodeType> held;
        if ((combination & kShift) != 0) {
            held.push_back(brelo::kKeyShift);
        }
        if ((combination & brelo::kModifierCtrl) != 0) {
            held.push_back(brelo::kKeyCtrl);
        }
        held.push_back(static_cast<brelo::KeyCodeType>(combination & 0xFFFF));
        for (brelo::KeyCodeType key : held) {
            view->keyDown(key, viewTestNow);
        }
        view->keyPress(held.back(), 0, viewTestNow);
        for (auto key = held.rbegin(); key != held.rend(); ++key) {
            view->keyUp(*key, 0, viewTestNow);
        }
        viewTestNow += 0.01;
    }

    int32_t stateOf(int32_t commandId, int32_t condition = -1) {
        return view->getViewCommand()
            ->getCommandState(view->getCommandManager(), commandId, condition, brelo::CommandManager::kTriggerKey)
            .state;
    }

    std::unique_ptr<brelo::Slider> makeSlider(int min, int max, int value) {
        auto slider = std::make_unique<brelo::Slider>(1, 0.0f, 0.0f, 200.0f, 28.0f);
        slider->setRange(min, max);
        slider->setValue(value, false);
        return slider;
    }

    brelo::test::ClockTimerService timers;
    ConfigurationChunk* configuration = nullptr;
    int32_t specialMode = 0;
    bool noTwoFingerUndo = false;
    bool noThreeFingerRedo = false;
    std::shared_ptr<KeyboardShortcutManager> bindings;
    std::vector<std::string> log;
    RecordingToolFactory factory{&log};
    RecordingWindows windows;
    std::unique_ptr<KeyedCanvasView> view;
};

TEST_F(CanvasViewCommandTest, EachCommandReportsItsStateInEachSituation) {
    auto size = makeSlider(1, 500, 10);
    auto opacity = makeSlider(1, 100, 50);
    view->setBrushSizeSlider(size.get(), nullptr);
    view->setBrushOpacitySlider(opacity.get());
    const std::vector<int32_t> tools = {6, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 26, 29};
    const std::vector<int32_t> sliders = {8, 9, 24, 25};
    const std::vector<int32_t> layout = {27, 28, 72};
    struct Case {
        const char* name;
        bool settingsOpen;
        bool patternMode;
        bool blocked;
        int32_t tools;
        int32_t sliders;
        int32_t layout;
        int32_t settings;
        int32_t shortcuts;
    };
    const Case cases[] = {
        {"editing", false, false, false, 3, 3, 3, 3, 3},
        {"settings open", true, false, false, 2, 2, 2, 3, 3},
        {"brush pattern", false, true, false, 2, 3, 3, 2, 2},
        {"blocked", false, false, true, 2, 2, 2, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows.settingsWindow = c.settingsOpen;
        view->setArtType(c.patternMode ? 2 : 0);
        view->blocked = c.blocked;
        for (int32_t id : tools) {
            EXPECT_EQ(c.tools, stateOf(id)) << id;
        }
        for (int32_t id : sliders) {
            EXPECT_EQ(c.sliders, stateOf(id)) << id;
        }
        for (int32_t id : layout) {
            EXPECT_EQ(c.layout, stateOf(id)) << id;
        }
        EXPECT_EQ(c.settings, view->getViewCommand()->getDefaultCommandState(32));
        EXPECT_EQ(c.shortcuts, view->getViewCommand()->getDefaultCommandState(83));
        EXPECT_EQ(CommandState::kUnavailable, stateOf(30));
    }
}

TEST_F(CanvasViewCommandTest, CommandsNeedTheirControlsTheCanvasContextAndEditing) {
    EXPECT_EQ(CommandState::kDisabled, stateOf(8)) << "no brush size slider";
    EXPECT_EQ(CommandState::kDisabled, stateOf(25)) << "no opacity slider";
    auto size = makeSlider(1, 500, 10);
    size->setVisible(false, false);
    view->setBrushSizeSlider(size.get(), nullptr);
    EXPECT_EQ(CommandState::kDisabled, stateOf(9)) << "hidden slider";
    windows.colorButton = false;
    EXPECT_EQ(CommandState::kDisabled, stateOf(27));
    // A parameter other than the screen's own is not answered, and the command does not run.
    EXPECT_EQ(CommandState::kUnavailable, stateOf(6, 0));
    view->getViewCommand()->onCommand(view->getCommandManager(), 28, 0, brelo::CommandManager::kTriggerKey);
    EXPECT_FALSE(windows.toolWindow);
    auto replay = makeView(CanvasView::Play);
    EXPECT_EQ(CommandState::kDisabled,
              replay->getViewCommand()
                  ->getCommandState(replay->getCommandManager(), 6, -1, brelo::CommandManager::kTriggerKey)
                  .state);
    // Another screen's manager is not this screen's business.
    EXPECT_EQ(CommandState::kUnavailable,
              view->getViewCommand()
                  ->getCommandState(replay->getCommandManager(), 6, -1, brelo::CommandManager::kTriggerKey)
                  .state);
}

TEST_F(CanvasViewCommandTest, ToolKeysSwitchToolsOrToggleTheToolWindowOfTheCurrentOne) {
    type('B');
    EXPECT_TRUE(windows.toolWindow) << "the brush key on the brush opens the tool window";
    type('B');
    EXPECT_FALSE(windows.toolWindow) << "and closes it";
    type('E');
    EXPECT_EQ(CanvasView::kToolEraser, view->getCurrentToolType());
    type('I');
    EXPECT_EQ(CanvasView::kToolSpuit, view->getCurrentToolType());
    type(kShift | 'L');
    EXPECT_EQ(5, view->getCurrentToolType());
    windows.log.clear();
    // The lasso key on the lasso selects it again instead of opening the tool window.
    type(kShift | 'L');
    EXPECT_EQ(5, view->getCurrentToolType());
    EXPECT_FALSE(windows.toolWindow);
    EXPECT_EQ((std::vector<std::string>{"tutorial 24", "close all"}), windows.log);
    type('G');
    EXPECT_EQ(CanvasView::kToolFloodFill, view->getCurrentToolType());
    type('X');
    EXPECT_EQ(CanvasView::kToolEraser, view->getCurrentToolType()) << "without an artwork the swap gives the eraser";
    view->setLayerManager(std::make_unique<LayerManager>());
    type('G');
    type('X');
    EXPECT_EQ(CanvasView::kToolBrush, view->getCurrentToolType()) << "swap from the fill gives the brush";
    type('X');
    EXPECT_EQ(CanvasView::kToolEraser, view->getCurrentToolType());
    type('X');
    EXPECT_EQ(CanvasView::kToolBrush, view->getCurrentToolType());
}

TEST_F(CanvasViewCommandTest, TheLiquifyKeySelectsTheModeThenTogglesTheToolWindow) {
    type(kShift | 'S');
    EXPECT_EQ(CanvasView::kToolSpecial, view->getCurrentToolType());
    EXPECT_EQ(CanvasViewCommand::kSpecialModeLiquify, configuration->getSpecialToolMode());
    EXPECT_FALSE(windows.toolWindow);
    type(kShift | 'S');
    EXPECT_TRUE(windows.toolWindow);
    type(kShift | 'S');
    EXPECT_FALSE(windows.toolWindow);
    // In another special mode the key switches the mode instead.
    configuration->setSpecialToolMode(0);
    type(kShift | 'S');
    EXPECT_EQ(CanvasViewCommand::kSpecialModeLiquify, configuration->getSpecialToolMode());
    EXPECT_FALSE(windows.toolWindow);
}

TEST_F(CanvasViewCommandTest, WindowKeysToggleTheirWindows) {
    type('L');
    EXPECT_TRUE(windows.layerWindow);
    type('L');
    EXPECT_FALSE(windows.layerWindow);
    type('C');
    EXPECT_TRUE(windows.colorWindow);
    type('C');
    EXPECT_FALSE(windows.colorWindow);
    type('P');
    EXPECT_TRUE(windows.toolWindow);
    type('F');
    EXPECT_FALSE(windows.toolWindow) << "the effect picker closes the windows over the canvas";
    EXPECT_EQ("effects", windows.log.back());
    type(kShift | '/');
    EXPECT_TRUE(windows.shortcutWindow);
    type(kShift | '/');
    EXPECT_FALSE(windows.shortcutWindow);
}

TEST_F(CanvasViewCommandTest, TheSettingsKeyOpensAfterFinishingTheStrokeAndStillClosesThem) {
    RecordingEditRecorder recorder;
    view->setEditRecorder(&recorder);
    type(brelo::kModifierCtrl | 'K');
    ASSERT_TRUE(windows.settingsWindow);
    EXPECT_EQ((std::vector<int32_t>{CanvasView::kFinishForSettings}), recorder.finishCodes);
    // With the settings open the tool keys are disabled, the settings key is not.
    type('E');
    EXPECT_EQ(CanvasView::kToolBrush, view->getCurrentToolType());
    type(brelo::kModifierCtrl | 'K');
    EXPECT_FALSE(windows.settingsWindow);
    // Without an edit tool the window is not shown.
    view->setEditRecorder(nullptr);
    type(brelo::kModifierCtrl | 'K');
    EXPECT_FALSE(windows.settingsWindow);
}

TEST_F(CanvasViewCommandTest, HoldingBrushSizeUpAcceleratesTheStepRoundedToIt) {
    auto size = makeSlider(1, 2000, 1);
    view->setBrushSizeSlider(size.get(), nullptr);
    brelo::CommandManager* manager = view->getCommandManager();
    view->keyDown(static_cast<brelo::KeyCodeType>(']'), viewTestNow);
    view->keyPress(static_cast<brelo::KeyCodeType>(']'), 0, viewTestNow);
    std::map<int, int> valueAfterTick{{0, size->getValue()}};
    while (manager->getRepeatTickCount() < 45) {
        timers.advanceTo(viewTestNow + 0.02);
        valueAfterTick[manager->getRepeatTickCount()] = size->getValue();
    }
    view->keyUp(static_cast<brelo::KeyCodeType>(']'), 0, viewTestNow);
    EXPECT_EQ(2, valueAfterTick[0]) << "the press itself steps by one";
    for (int tick = 1; tick < 20; ++tick) {
        EXPECT_EQ(valueAfterTick[tick - 1] + 1, valueAfterTick[tick]) << tick;
    }
    EXPECT_EQ(30, valueAfterTick[20]) << "from 21 by ten, rounded";
    for (int tick = 21; tick < 40; ++tick) {
        EXPECT_EQ(valueAfterTick[tick - 1] + 10, valueAfterTick[tick]) << tick;
    }
    EXPECT_EQ(220, valueAfterTick[39]);
    EXPECT_EQ(0, valueAfterTick[40] % 25);
    EXPECT_GT(valueAfterTick[40], 220);
    for (int tick = 41; tick <= 45; ++tick) {
        EXPECT_EQ(valueAfterTick[tick - 1] + 25, valueAfterTick[tick]) << tick;
    }
    // Released, the key stops, and the next hold starts from single steps again.
    const int released = size->getValue();
    timers.advanceTo(viewTestNow + 1.0);
    EXPECT_EQ(released, size->getValue());
    type('[');
    EXPECT_EQ(released - 1, size->getValue());
}

TEST_F(CanvasViewCommandTest, OpacityKeysStepTheOpacitySlider) {
    auto opacity = makeSlider(1, 100, 50);
    view->setBrushOpacitySlider(opacity.get());
    type(kShift | ']');
    EXPECT_EQ(51, opacity->getValue());
    type(kShift | '[');
    type(kShift | '[');
    EXPECT_EQ(49, opacity->getValue());
}

TEST_F(CanvasViewCommandTest, RebindingASliderKeyLeavesOnlyTheNewKeyRepeating) {
    const std::unordered_set<int32_t> defaults{']', '[', kShift | ']', kShift | '['};
    EXPECT_EQ(defaults, view->getViewCommand()->getRepeatKeys());
    std::vector<KeyBinding> edited;
    for (const KeyBinding& binding : KeyboardShortcutManager::getDefaultBindings()) {
        if (binding.CommandId == CanvasViewCommand::kCommandBrushSizeUp) {
            edited.push_back({binding.CommandId, '0'});
        } else {
            edited.push_back(binding);
        }
    }
    bindings->applyBindings(edited, *configuration);
    view->onKeyboardShortcutChanged();
    const std::unordered_set<int32_t> rebound{'0', '[', kShift | ']', kShift | '['};
    EXPECT_EQ(rebound, view->getViewCommand()->getRepeatKeys());
    auto size = makeSlider(1, 2000, 100);
    view->setBrushSizeSlider(size.get(), nullptr);
    brelo::CommandManager* manager = view->getCommandManager();
    // The old key neither runs nor repeats any more.
    view->keyDown(static_cast<brelo::KeyCodeType>(']'), viewTestNow);
    view->keyPress(static_cast<brelo::KeyCodeType>(']'), 0, viewTestNow);
    timers.advanceTo(viewTestNow + 1.0);
    EXPECT_FALSE(manager->isKeyRepeating());
    view->keyUp(static_cast<brelo::KeyCodeType>(']'), 0, viewTestNow);
    EXPECT_EQ(100, size->getValue());
    view->keyDown(static_cast<brelo::KeyCodeType>('0'), viewTestNow);
    view->keyPress(static_cast<brelo::KeyCodeType>('0'), 0, viewTestNow);
    timers.advanceTo(viewTestNow + 1.0);
    EXPECT_TRUE(manager->isKeyRepeating());
    view->keyUp(static_cast<brelo::KeyCodeType>('0'), 0, viewTestNow);
    EXPECT_GT(size->getValue(), 101);
    // Going away, the screen takes its repeat keys out of the manager.
    view->getViewCommand()->unregisterCommands(manager);
    EXPECT_TRUE(view->getViewCommand()->getRepeatKeys().empty());
}

TEST_F(CanvasViewCommandTest, ToolbarButtonsRunTheirCommands) {
    struct Case {
        int32_t button;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {CanvasView::kButtonTool, {"tutorial 5", "close all", "open tool"}},
        {CanvasView::kButtonLayer, {"tutorial 10", "close all", "open layer"}},
        {CanvasView::kButtonColor, {"close all", "close all", "open colour"}},
        {CanvasView::kButtonFileMenu, {"tutorial 15", "file menu"}},
        {CanvasView::kButtonToolSelection, {"tutorial 9", "close all", "open tool popup"}},
        {CanvasView::kButtonToolSelection, {"tutorial 9"}},
        {CanvasView::kButtonEraserToggle, {"tutorial 8", "close all"}},
        {CanvasView::kButtonToolbarPosition, {"close all"}},
        {800, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        windows.log.clear();
        view->onToolbarButtonTap(c.button);
        EXPECT_EQ(c.log, windows.log);
    }
    EXPECT_EQ(CanvasView::kToolEraser, view->getCurrentToolType());
    EXPECT_EQ(1, view->getToolbarPosition());
}

TEST_F(CanvasViewCommandTest, TheBackKeyOpensTheFileMenuOnlyWhileEditing) {
    type(2);
    EXPECT_EQ("file menu", windows.log.back());
    view = makeView(CanvasView::Play);
    windows.log.clear();
    type(2);
    type(225);
    EXPECT_TRUE(windows.log.empty());
    EXPECT_FALSE(view->getCommandManager()->executeCommand(CanvasView::kCommandFileMenu, 0));
}

TEST_F(CanvasViewCommandTest, TwoAndThreeFingerTapsUndoAndRedoUnlessTurnedOff) {
    EditCommands edits;
    const brelo::CommandKeybindInfo records[] = {{0, brelo::String(), {0}, {-1}}, {1, brelo::String(), {0}, {-1}}};
    view->getCommandManager()->registerCommands(records, 2, &edits);
    using G = brelo::GestureTouchEventListener;
    EXPECT_TRUE(view->onGestureTouch(G::kTwoFingerTap));
    EXPECT_TRUE(view->onGestureTouch(G::kThreeFingerTap));
    EXPECT_FALSE(view->onGestureTouch(G::kScrollToTop));
    EXPECT_EQ((std::vector<int>{0, 1}), edits.runs);
    configuration->setConfigurationFlag(CanvasView::kFlagNoTwoFingerUndo, true);
    EXPECT_FALSE(view->onGestureTouch(G::kTwoFingerTap));
    configuration->setConfigurationFlag(CanvasView::kFlagNoThreeFingerRedo, true);
    EXPECT_FALSE(view->onGestureTouch(G::kThreeFingerTap));
    configuration->setConfigurationFlag(CanvasView::kFlagNoTwoFingerUndo, false);
    view->blocked = true;
    EXPECT_FALSE(view->onGestureTouch(G::kTwoFingerTap));
    EXPECT_EQ((std::vector<int>{0, 1}), edits.runs);
}

}  // namespace
}  // namespace veskpaint::test
