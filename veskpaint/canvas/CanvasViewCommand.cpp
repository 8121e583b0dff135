#include "veskpaint/canvas/CanvasViewCommand.h"

#include "brelo/ui/control/Slider.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/CommandState.h"
#include "veskpaint/canvas/CanvasEditRecorder.h"
#include "veskpaint/canvas/CanvasPaintTool.h"
#include "veskpaint/canvas/CanvasScreenWindows.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/shortcut/KeyboardShortcutManager.h"

namespace veskpaint {

namespace {

using brelo::CommandState;

struct CommandRecord {
    int32_t id;
    const char32_t* label;
};

// Registration order; the opacity up command goes before the down command.
const CommandRecord kRecords[CanvasViewCommand::kCommandCount] = {
    {6, U"Brush"},
    {7, U"Canvas_ToolSelectionWindow_Eraser"},
    {8, nullptr},
    {9, nullptr},
    {10, U"Canvas_ToolSelectionWindow_FloodFill"},
    {11, U"Canavs_Special_Liquify"},
    {12, U"Canvas_ToolSelectionWindow_Text"},
    {13, U"Canvas_ToolSelectionWindow_Vector"},
    {14, U"Canvas_ToolSelectionWindow_FrameDivider"},
    {15, U"Canvas_ToolSelectionWindow_MagicWand"},
    {16, U"Canvas_ToolSelectionWindow_Lasso"},
    {17, U"Canvas_ToolSelectionWindow_Smudge"},
    {18, U"Canvas_ToolSelectionWindow_Blur"},
    {19, U"Canvas_ToolSelectionWindow_Special"},
    {20, U"Canvas_ToolSelectionWindow_Spuit"},
    {21, U"Canvas_ToolSelectionWindow_Effect"},
    {25, nullptr},
    {24, nullptr},
    {26, nullptr},
    {27, nullptr},
    {28, nullptr},
    {29, nullptr},
    {32, U"Settings"},
    {72, nullptr},
    {83, nullptr},
};

// Tool type of each tool command, -1 for the others.
int32_t toolOfCommand(int32_t id) {
    switch (id) {
        case 6: return 0;
        case 7: return 1;
        case 10: return 3;
        case 12: return 8;
        case 13: return 12;
        case 14: return 9;
        case 15: return 4;
        case 16: return 5;
        case 17: return 6;
        case 18: return 7;
        case 19: return 11;
        case 20: return 2;
        default: return -1;
    }
}

// The tutorial each command closes before it acts, 0 for none.
int32_t tutorialOfCommand(int32_t id) {
    switch (id) {
        case 10: return 29;
        case 12: case 13: return 30;
        case 14: return 31;
        case 15: return 23;
        case 16: return 24;
        case 17: return 26;
        case 18: return 27;
        case 19: return 28;
        case 20: return 32;
        case 21: return 25;
        case 26: return 10;
        case 28: return 5;
        case 29: return 8;
        default: return 0;
    }
}

bool isSliderCommand(int32_t id) {
    return id == CanvasViewCommand::kCommandBrushSizeUp || id == CanvasViewCommand::kCommandBrushSizeDown ||
           id == CanvasViewCommand::kCommandBrushOpacityUp || id == CanvasViewCommand::kCommandBrushOpacityDown;
}

bool isVisible(const brelo::Slider* slider) { return slider != nullptr && slider->isVisible(); }

}  // namespace

CanvasViewCommand::CanvasViewCommand(CanvasView* view) : view(view) {}

CanvasViewCommand::~CanvasViewCommand() {
    if (view != nullptr) {
        removeRepeatKeys(view->getCommandManager());
    }
    repeatKeys.clear();
}

const std::vector<int32_t>& CanvasViewCommand::getCommandIds() {
    static const std::vector<int32_t> ids = [] {
        std::vector<int32_t> list;
        for (const CommandRecord& record : kRecords) {
            list.push_back(record.id);
        }
        return list;
    }();
    return ids;
}

std::vector<brelo::CommandKeybindInfo> CanvasViewCommand::createRecords() {
    std::vector<brelo::CommandKeybindInfo> records;
    records.reserve(kCommandCount);
    for (const CommandRecord& record : kRecords) {
        const brelo::String name = record.label != nullptr ? brelo::String(record.label) : brelo::String();
        records.push_back(KeyboardShortcutManager::createCommandKeybindInfo(record.id, name, {-1}));
    }
    return records;
}

void CanvasViewCommand::registerCommands(brelo::CommandManager* manager) {
    if (manager == nullptr) {
        return;
    }
    const std::vector<brelo::CommandKeybindInfo> records = createRecords();
    manager->registerCommands(records.data(), static_cast<int>(records.size()), this);
    registeredWith = manager;
    for (const brelo::CommandKeybindInfo& record : records) {
        if (!isSliderCommand(record.commandId)) {
            continue;
        }
        for (int32_t key : record.keys) {
            repeatKeys.insert(key);
            manager->addRepeatableKeyCombination(key);
        }
    }
}

void CanvasViewCommand::unregisterCommands(brelo::CommandManager* manager) {
    if (manager == nullptr) {
        return;
    }
    manager->unregisterCommands(this);
    removeRepeatKeys(manager);
}

void CanvasViewCommand::removeRepeatKeys(brelo::CommandManager* manager) {
    if (manager != nullptr) {
        for (int32_t key : repeatKeys) {
            manager->removeRepeatableKeyCombination(key);
        }
    }
    repeatKeys.clear();
}

void CanvasViewCommand::reregisterCommands(brelo::CommandManager* manager) {
    unregisterCommands(manager);
    registerCommands(manager);
}

int32_t CanvasViewCommand::getRepeatStep(int32_t repeatCount) {
    if (repeatCount < 20) {
        return 1;
    }
    return repeatCount < 40 ? 10 : 25;
}

int32_t CanvasViewCommand::getDefaultCommandState(int32_t id) const {
    const bool blocked = view->isScreenBlocked();
    CanvasScreenWindows* windows = view->getScreenWindows();
    const bool settingsOpen = windows != nullptr && windows->isSettingsWindowOpen();
    const bool patternMode = view->getIsBrushPatternMode();
    const auto runnable = [](bool yes) { return yes ? CommandState::kRunnable : CommandState::kDisabled; };
    if (toolOfCommand(id) >= 0 || id == 11 || id == 21 || id == 26 || id == 29) {
        return runnable(!blocked && !settingsOpen && !patternMode);
    }
    switch (id) {
        case kCommandBrushSizeUp:
        case kCommandBrushSizeDown:
            return runnable(!blocked && !settingsOpen && isVisible(view->getBrushSizeSlider()));
        case kCommandBrushOpacityUp:
        case kCommandBrushOpacityDown:
            return runnable(!blocked && !settingsOpen && isVisible(view->getBrushOpacitySlider()));
        case kCommandColorWindow:
            return runnable(!blocked && !settingsOpen && windows != nullptr && windows->isColorButtonVisible());
        case kCommandToolWindow:
        case kCommandToolbarLayout:
            return runnable(!blocked && !settingsOpen);
        case kCommandSettings:
            return runnable(!blocked && !patternMode);
        case kCommandShortcutWindow:
            return runnable(!patternMode);
        default:
            return CommandState::kUnavailable;
    }
}

brelo::CommandState CanvasViewCommand::getCommandState(brelo::CommandManager* manager, int commandId, int condition,
                                                       int trigger) {
    CommandState state;
    if (view == nullptr || manager == nullptr || manager != view->getCommandManager()) {
        return state;
    }
    bool unrecognised = false;
    const bool contextMet = condition >= 0 && condition <= 3 ? view->isCommandContextActive(condition)
                                                             : view->isConditionMet(condition, &unrecognised);
    if (view->getViewMode() != CanvasView::Edit || !contextMet ||
        !view->isCommandAllowed(commandId, condition, trigger) || view->getPressCount() > 0) {
        state.state = CommandState::kDisabled;
        return state;
    }
    if (condition != -1) {
        return state;
    }
    state.state = getDefaultCommandState(commandId);
    return state;
}

void CanvasViewCommand::onCommand(brelo::CommandManager* manager, int commandId, int condition, int trigger) {
    if (view == nullptr || manager == nullptr || manager != view->getCommandManager() || condition != -1) {
        return;
    }
    if (getCommandState(manager, commandId, -1, trigger).state != CommandState::kRunnable) {
        return;
    }
    CanvasScreenWindows* windows = view->getScreenWindows();
    if (const int32_t tutorial = tutorialOfCommand(commandId); tutorial != 0 && windows != nullptr) {
        windows->closeTutorial(tutorial);
    }
    if (const int32_t tool = toolOfCommand(commandId); tool >= 0) {
        changeTool(tool);
        return;
    }
    switch (commandId) {
        case kCommandBrushSizeUp: stepSlider(manager, view->getBrushSizeSlider(), true); break;
        case kCommandBrushSizeDown: stepSlider(manager, view->getBrushSizeSlider(), false); break;
        case kCommandBrushOpacityUp: stepSlider(manager, view->getBrushOpacitySlider(), true); break;
        case kCommandBrushOpacityDown: stepSlider(manager, view->getBrushOpacitySlider(), false); break;
        case kCommandLiquify: runLiquify(); break;
        case kCommandEffect:
            view->closeFloatingWindows(1, true);
            if (windows != nullptr) {
                windows->openEffectSelector();
            }
            break;
        case kCommandLayerWindow:
            if (windows == nullptr) {
                break;
            }
            if (windows->isLayerWindowOpen()) {
                view->closeFloatingWindows(1, true);
            } else {
                view->closeFloatingWindows(1, true);
                windows->openLayerWindow(true);
            }
            break;
        case kCommandColorWindow:
            if (windows == nullptr) {
                break;
            }
            if (windows->isColorWindowOpen()) {
                view->closeFloatingWindows(1, true);
            } else {
                view->closeFloatingWindows(1, true);
                view->openColorWindow();
            }
            break;
        case kCommandToolWindow: toggleToolWindow(); break;
        case kCommandSwapBrushEraser: view->swapBrushAndEraser(); break;
        case kCommandSettings: toggleConfigurationWindow(); break;
        case kCommandToolbarLayout: view->toggleToolbarLayout(); break;
        case kCommandShortcutWindow:
            if (windows == nullptr) {
                break;
            }
            if (windows->isShortcutWindowOpen()) {
                windows->closeShortcutWindow();
            } else {
                windows->openShortcutWindow();
            }
            break;
        default: break;
    }
}

void CanvasViewCommand::onCommandMessage(brelo::CommandManager* manager, const brelo::String& message) {
    if (view != nullptr && manager == view->getCommandManager() && !manager->isKeyRepeating()) {
        view->showCommandMessage(message);
    }
}

void CanvasViewCommand::stepSlider(brelo::CommandManager* manager, brelo::Slider* slider, bool up) {
    if (slider == nullptr || manager == nullptr) {
        return;
    }
    const int32_t step = getRepeatStep(manager->getRepeatTickCount());
    if (up) {
        slider->increaseBy(step, snapToSteps);
    } else {
        slider->decreaseBy(step, snapToSteps);
    }
}

void CanvasViewCommand::runLiquify() {
    ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
    CanvasPaintTool* tool = view->getCurrentPaintTool();
    if (tool != nullptr && tool->getToolType() == CanvasView::kToolSpecial &&
        configuration->getSpecialToolMode() == kSpecialModeLiquify) {
        toggleToolWindow();
        return;
    }
    view->closeFloatingWindows(1, true);
    configuration->setSpecialToolMode(kSpecialModeLiquify);
    view->changeCurrentTool(CanvasView::kToolSpecial, true);
}

void CanvasViewCommand::changeTool(int32_t toolType) {
    CanvasPaintTool* tool = view->getCurrentPaintTool();
    if (tool == nullptr) {
        return;
    }
    if (toolType == tool->getToolType() && toolType != 2 && toolType != 5 && toolType != 10 && toolType < 13) {
        toggleToolWindow();
        return;
    }
    view->closeFloatingWindows(1, true);
    // The effect brush and unknown kinds have no tool of their own to switch to.
    if (toolType == 10 || toolType >= 13) {
        return;
    }
    view->changeCurrentTool(toolType, true);
}

void CanvasViewCommand::toggleToolWindow() {
    CanvasScreenWindows* windows = view->getScreenWindows();
    if (windows != nullptr && windows->isToolWindowOpen()) {
        view->closeFloatingWindows(1, true);
        return;
    }
    view->closeFloatingWindows(1, true);
    if (windows != nullptr) {
        windows->openToolWindow(false);
    }
}

void CanvasViewCommand::toggleConfigurationWindow() {
    CanvasScreenWindows* windows = view->getScreenWindows();
    if (windows == nullptr) {
        return;
    }
    if (windows->isSettingsWindowOpen()) {
        windows->closeSettingsWindow();
        return;
    }
    view->closeFloatingWindows(1, true);
    windows->closeTutorial(34);
    // The settings change what the next stroke draws: the one in progress ends first.
    if (CanvasEditRecorder* recorder = view->getEditRecorder(); recorder != nullptr) {
        recorder->finishCurrentDrawing(CanvasView::kFinishForSettings);
        windows->openSettingsWindow();
    }
}

}  // namespace veskpaint
