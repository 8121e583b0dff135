// Keys and the built-in commands of the screen view: key routing through the top window,
// the command manager and the view listeners; the conditions and the nine commands.

#include <algorithm>
#include <mutex>

#include "brelo/ui/view/CommandKeybindInfo.h"
#include "brelo/ui/view/CommandManager.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewCommandSelector.h"
#include "brelo/ui/view/ViewEditField.h"
#include "brelo/ui/view/ViewKeyEventListener.h"
#include "brelo/ui/view/ViewTitleBar.h"
#include "brelo/ui/view/ViewWindow.h"

namespace brelo {

namespace {

// The hardware Back key of the platform.
constexpr int kKeyBack = 225;
// The command manager's trigger for stylus buttons and other secondary inputs.
constexpr int kTriggerSecondary = 1;

int runnableWhen(bool condition) {
    return condition ? CommandState::kRunnable : CommandState::kDisabled;
}

const std::vector<CommandKeybindInfo>& builtInCommands() {
    static const std::vector<CommandKeybindInfo> table{
        {View::kCommandExit, String("Brelo_Command_Exit"), {kKeyBack}, {View::kConditionAlways}},
        {View::kCommandBack, String("Back"), {kKeyBackspace, kKeyBack}, {View::kConditionBack}},
        {View::kCommandCancel, String("Cancel"), {kKeyEsc, kKeyBackspace, kKeyBack}, {View::kConditionCancel}},
        {View::kCommandDone, String("Done"), {kKeyEnter}, {View::kConditionDone}},
        {View::kCommandLeaveFocus, String("Brelo_Command_Leave_Focus"), {kKeyEsc, kKeyBack}, {View::kConditionFocus}},
        {View::kCommandMoveFocusNext, String("Brelo_Command_Move_Focus_Next"), {kKeyTab},
         {View::kConditionAlways, View::kConditionFocus}},
        {View::kCommandMoveFocusPrevious, String("Brelo_Command_Move_Focus_Previous"), {kModifierShift | kKeyTab},
         {View::kConditionAlways, View::kConditionFocus}},
        {View::kCommandEditEndDone, String("Brelo_Command_Edit_End_Done"), {kKeyEnter}, {View::kConditionFocus}},
        {View::kCommandEditEndNext, String("Brelo_Command_Edit_End_Next"), {kKeyEnter}, {View::kConditionFocus}},
    };
    return table;
}

}  // namespace

bool View::isKeyInputBlocked(KeyCodeType key, double time) {
    return !(inputReady && !finishing && isAcceptingEvents() && lifecycleState != kStateStopped);
}

bool View::keyDown(KeyCodeType key, double time) {
    if (isKeyInputBlocked(key, time)) {
        clearPressedKeys();
        return true;
    }
    if (ViewWindow* top = getTopWindow(); top != nullptr && top->onWindowKeyDown(key, time)) {
        return true;
    }
    commandManager->onKeyDown(key, time);
    for (ViewKeyEventListener* listener : std::vector<ViewKeyEventListener*>(viewListeners)) {
        listener->onKeyDown(this, key);
    }
    return true;
}

bool View::keyPress(KeyCodeType key, int repeatCount, double time) {
    if (isKeyInputBlocked(key, time)) {
        clearPressedKeys();
        return true;
    }
    if (ViewWindow* top = getTopWindow(); top != nullptr && top->onWindowKeyPress(key, repeatCount, time)) {
        return true;
    }
    commandManager->onKeyPress(key, repeatCount, time);
    for (ViewKeyEventListener* listener : std::vector<ViewKeyEventListener*>(viewListeners)) {
        listener->onKeyPress(this, key);
    }
    return true;
}

bool View::keyUp(KeyCodeType key, int repeatCount, double time) {
    if (isKeyInputBlocked(key, time)) {
        clearPressedKeys();
        return true;
    }
    if (ViewWindow* top = getTopWindow(); top != nullptr && top->onWindowKeyUp(key, repeatCount, time)) {
        return true;
    }
    commandManager->onKeyUp(key, repeatCount, time);
    for (ViewKeyEventListener* listener : std::vector<ViewKeyEventListener*>(viewListeners)) {
        listener->onKeyUp(this, key);
    }
    return true;
}

bool View::keyCancel(KeyCodeType key, int repeatCount, double time) {
    if (isKeyInputBlocked(key, time)) {
        clearPressedKeys();
        return true;
    }
    commandManager->onKeyCancel(key, repeatCount, time);
    for (ViewKeyEventListener* listener : std::vector<ViewKeyEventListener*>(viewListeners)) {
        listener->onKeyCancel(this, key);
    }
    return true;
}

void View::clearPressedKeys() {
    commandManager->clearPressedKeys();
}

bool View::executeKeyCommand(int keyCombination, int trigger) {
    return commandManager ? commandManager->executeKeyCommand(keyCombination, trigger) : false;
}

void View::releaseCommandKey(KeyCodeType key, int repeatCount, double time) {
    if (commandManager) {
        commandManager->onKeyUp(key, repeatCount, time);
    }
}

void View::addViewListener(ViewKeyEventListener* listener) {
    if (listener == nullptr || std::find(viewListeners.begin(), viewListeners.end(), listener) != viewListeners.end()) {
        return;
    }
    viewListeners.push_back(listener);
    listener->views.push_back(getWeak<Component>());
}

void View::removeViewListener(ViewKeyEventListener* listener) {
    auto it = std::find(viewListeners.begin(), viewListeners.end(), listener);
    if (listener == nullptr || it == viewListeners.end()) {
        return;
    }
    viewListeners.erase(it);
    std::erase_if(listener->views, [this](const Weak<Component>& weak) {
        Component* view = weak.get();
        return view == nullptr || view == this;
    });
}

// Commands.

std::unique_ptr<ViewCommandSelector> View::createCommandSelector() {
    return std::make_unique<ViewCommandSelector>();
}

void View::setUpCommands() {
    if (commandSelector) {
        commandSelector->setView(nullptr);
    }
    commandSelector = createCommandSelector();
    if (commandSelector) {
        commandSelector->setView(this);
    }
    commandManager->unregisterCommands(this);
    const std::vector<CommandKeybindInfo>& table = builtInCommands();
    commandManager->registerCommands(table.data(), static_cast<int>(table.size()), this);
}

bool View::isConditionMet(int condition, bool* unrecognised) {
    switch (condition) {
        case kConditionAlways:
            return true;
        case kConditionCancel:
            if ((waitIndicator && waitIndicator->showsCancelButton()) || modalWindow || getLastWindow() != nullptr) {
                return true;
            }
            return hasWindow();
        case kConditionDone:
            if (modalWindow || getTopModalBarWindow() != nullptr) {
                return true;
            }
            return hasWindow();
        case kConditionBack: {
            if (engine != nullptr && engine->getViewCount() > 1) {
                return true;
            }
            auto* bar = dynamic_cast<ViewTitleBar*>(getTitleBar());
            if (bar != nullptr && bar->canGoBack()) {
                return true;
            }
            // A page stack on the screen takes the back key while it can pop.
            return commandManager && commandManager->hasRunnableBinding(kCommandBack, kConditionBack,
                                                                        CommandManager::kTriggerKey, this);
        }
        case kConditionFocus:
            return getFocusedControl() != nullptr;
        case kConditionPopupTable: {
            ViewWindow* top = getTopWindow();
            return top != nullptr && top->isPopupTable();
        }
        default:
            if (unrecognised != nullptr) {
                *unrecognised = true;
            }
            return false;
    }
}

bool View::isCommandAllowed(int command, int condition, int trigger) {
    if (!inputReady || finishing || !attached || lifecycleState == kStateStopped) {
        return false;
    }
    if (trigger == kTriggerSecondary) {
        return pressCount == 0;
    }
    if (trigger != 0) {
        return pressCount == 0 && buttonPressCount == 0;
    }
    return buttonPressCount <= pressCount;
}

int View::getCommandState(int command, int condition, int trigger) {
    bool unrecognised = false;
    const bool met = isConditionMet(condition, &unrecognised);
    if (unrecognised) {
        return CommandState::kUnavailable;
    }
    if (!met || !isCommandAllowed(command, condition, trigger)) {
        return CommandState::kDisabled;
    }
    if (const int overridden = getCommandStateOverride(command, condition, trigger); overridden != 0) {
        return overridden;
    }
    const auto onlyUnder = [condition](int required, int state) {
        return condition == required ? state : CommandState::kUnavailable;
    };
    switch (command) {
        case kCommandExit:
            return onlyUnder(kConditionAlways, getExitCommandState());
        case kCommandBack:
            return onlyUnder(kConditionBack, getBackCommandState());
        case kCommandCancel:
            return onlyUnder(kConditionCancel, getCancelCommandState());
        case kCommandDone:
            return onlyUnder(kConditionDone, getDoneCommandState());
        case kCommandLeaveFocus:
        case kCommandMoveFocusNext:
        case kCommandMoveFocusPrevious:
        case kCommandEditEndDone:
        case kCommandEditEndNext:
            return getFocusCommandState(command, condition);
        default:
            return CommandState::kUnavailable;
    }
}

int View::getExitCommandState() {
    return runnableWhen(!isWaitIndicatorShown() && getFocusedControl() == nullptr && engine != nullptr &&
                        engine->getViewCount() == 1 && engine->getCurrentView() == this);
}

int View::getBackCommandState() {
    if (isWaitIndicatorShown() || getFocusedControl() != nullptr) {
        return CommandState::kDisabled;
    }
    auto* bar = dynamic_cast<ViewTitleBar*>(getTitleBar());
    const bool canGoBack = (engine != nullptr && engine->getViewCount() >= 2) || (bar != nullptr && bar->canGoBack());
    if (!canGoBack) {
        return CommandState::kDisabled;
    }
    bool unrecognised = false;
    const bool cancelAvailable = isConditionMet(kConditionCancel, &unrecognised) &&
                                 getCancelCommandState() == CommandState::kRunnable;
    const bool doneAvailable =
        isConditionMet(kConditionDone, &unrecognised) && getDoneCommandState() == CommandState::kRunnable;
    return runnableWhen(!cancelAvailable && !doneAvailable);
}

int View::getCancelCommandState() {
    return runnableWhen(!isWaitIndicatorShown() || (waitIndicator && waitIndicator->showsCancelButton()));
}

int View::getDoneCommandState() {
    return runnableWhen(!isWaitIndicatorShown() &&
                        (modalWindow != nullptr || (getTopWindow() != nullptr && getTopWindow() == getTopModalBarWindow())));
}

int View::getFocusCommandState(int command, int condition) {
    const bool waiting = isWaitIndicatorShown();
    if (condition == kConditionFocus) {
        if (command == kCommandEditEndDone || command == kCommandEditEndNext) {
            auto* field = dynamic_cast<ViewEditField*>(getFocusedControl());
            if (field == nullptr) {
                return CommandState::kDisabled;
            }
            const bool next = field->getReturnKeyType() == ViewEditField::kReturnKeyNext;
            return runnableWhen(!waiting && (command == kCommandEditEndNext) == next);
        }
        return runnableWhen(!waiting);
    }
    if (condition == kConditionAlways && (command == kCommandMoveFocusNext || command == kCommandMoveFocusPrevious)) {
        return runnableWhen(!waiting && !getFocusCandidates().empty());
    }
    return CommandState::kUnavailable;
}

void View::executeCommand(int command, int condition, int trigger) {
    if (getCommandState(command, condition, trigger) != CommandState::kRunnable ||
        executeCommandOverride(command, condition, trigger)) {
        return;
    }
    switch (command) {
        case kCommandExit:
            executeExitCommand();
            break;
        case kCommandBack:
            executeBackCommand();
            break;
        case kCommandCancel:
            executeCancelCommand();
            break;
        case kCommandDone:
            executeDoneCommand();
            break;
        default:
            executeFocusCommand(command, condition);
            break;
    }
}

void View::executeExitCommand() {
    if (engine != nullptr) {
        engine->terminate();
    } else {
        finish(0, nullptr);
    }
}

void View::executeBackCommand() {
    auto* bar = dynamic_cast<ViewTitleBar*>(getTitleBar());
    if (bar != nullptr && bar->canGoBack()) {
        bar->goBack();
    } else {
        finish(0, nullptr);
    }
}

void View::executeCancelCommand() {
    if (isWaitIndicatorShown()) {
        if (waitIndicator && waitIndicator->showsCancelButton()) {
            waitIndicator->cancelWait();
        }
    } else if (modalWindow) {
        if (modalWindow->canUserClose()) {
            std::unique_ptr<ViewWindow> closed = modalWindow->close(true);
        }
    } else if (ViewWindow* top = getTopWindow()) {
        if (top->canUserClose()) {
            cancelWindow(top, true);
        }
    } else if (hasWindow()) {
        cancelTopWindow(true);
    }
}

void View::executeDoneCommand() {
    if (modalWindow) {
        if (modalWindow->canUserClose()) {
            std::unique_ptr<ViewWindow> closed = modalWindow->close(true);
        }
    } else if (ViewWindow* top = getTopWindow()) {
        if (top->canUserClose()) {
            doneWindow(top, true);
        }
    } else if (hasWindow()) {
        doneTopWindow(true);
    }
}

void View::executeFocusCommand(int command, int condition) {
    Control* focused = getFocusedControl();
    switch (command) {
        case kCommandLeaveFocus:
        case kCommandEditEndDone:
            if (focused != nullptr) {
                focused->releaseFocus();
            }
            break;
        case kCommandEditEndNext:
            moveFocus(1);
            break;
        case kCommandMoveFocusNext:
        case kCommandMoveFocusPrevious: {
            const int step = command == kCommandMoveFocusNext ? 1 : -1;
            if (condition == kConditionFocus) {
                moveFocus(step);
                break;
            }
            std::vector<Control*> candidates;
            collectFocusableControls(candidates, focused);
            if (!candidates.empty()) {
                Control* chosen = step > 0 ? candidates.front() : candidates.back();
                if (chosen != focused) {
                    chosen->requestFocus();
                }
            }
            break;
        }
        default:
            break;
    }
}

void View::onCommand(CommandManager* manager, int commandId, int condition, int trigger) {
    if (manager == commandManager.get()) {
        executeCommand(commandId, condition, trigger);
    }
}

CommandState View::getCommandState(CommandManager* manager, int commandId, int condition, int trigger) {
    CommandState state;
    if (manager == commandManager.get()) {
        state.state = getCommandState(commandId, condition, trigger);
    }
    return state;
}

}  // namespace brelo
