#include "brelo/ui/view/CommandManager.h"

#include <algorithm>

#include "brelo/engine/SystemClock.h"
#include "brelo/engine/Timer.h"
#include "brelo/util/KeyUtil.h"
#include "brelo/util/StringUtil.h"
#include "brelo/ui/view/CommandKeybindInfo.h"
#include "brelo/ui/view/CommandListener.h"
#include "brelo/ui/view/CommandManagerListener.h"

namespace brelo {

CommandManager::CommandManager()
    : repeatTimer(std::make_unique<Timer>(kRepeatTimerId, kRepeatInterval, true)),
      repeatDelayTimer(std::make_unique<Timer>(kRepeatDelayTimerId, kRepeatDelay, false)) {
    repeatTimer->listener = getWeak<TimerEventListener>();
    repeatDelayTimer->listener = getWeak<TimerEventListener>();
}

CommandManager::~CommandManager() {
    repeatTimer->listener = Weak<TimerEventListener>();
    repeatDelayTimer->listener = Weak<TimerEventListener>();
    repeatTimer.reset();
    repeatDelayTimer.reset();
}

CommandBinding* CommandManager::findBinding(uint64_t serial) const {
    auto found = bindings.find(serial);
    return found != bindings.end() ? found->second.get() : nullptr;
}

void CommandManager::registerCommands(const CommandKeybindInfo* infos, int count, CommandListener* owner) {
    if (infos == nullptr || count <= 0 || owner == nullptr) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const CommandKeybindInfo& info = infos[i];
        const String name = info.name.empty() ? String() : StringUtil::localize(info.name);
        for (int32_t key : info.keys) {
            for (int32_t condition : info.conditions) {
                registerCommand(info.commandId, name, key, condition, owner);
            }
        }
    }
}

void CommandManager::registerCommand(int commandId, const String& name, int keyCombination, int condition,
                                     CommandListener* owner) {
    if (owner == nullptr) {
        return;
    }
    auto binding = std::make_unique<CommandBinding>();
    binding->commandId = commandId;
    binding->name = name;
    binding->keyCombination = keyCombination;
    binding->condition = condition;
    binding->listener = owner;
    binding->serial = nextSerial++;
    const uint64_t serial = binding->serial;
    bindings.emplace(serial, std::move(binding));
    bindingsByKey[keyCombination].candidates.push_back(serial);
    commandsById[commandId].push_back(serial);
    owner->noteRegisteredWith(this);
}

void CommandManager::unregisterCommands(CommandListener* owner) {
    if (owner == nullptr) {
        return;
    }
    std::unordered_set<uint64_t> removed;
    for (auto it = bindings.begin(); it != bindings.end();) {
        if (it->second->listener == owner) {
            removed.insert(it->first);
            it = bindings.erase(it);
        } else {
            ++it;
        }
    }
    if (removed.empty()) {
        return;
    }
    const auto isRemoved = [&removed](uint64_t serial) { return removed.count(serial) != 0; };
    for (auto it = commandsById.begin(); it != commandsById.end();) {
        std::erase_if(it->second, isRemoved);
        it = it->second.empty() ? commandsById.erase(it) : std::next(it);
    }
    for (auto it = bindingsByKey.begin(); it != bindingsByKey.end();) {
        KeyEntry& entry = it->second;
        std::erase_if(entry.candidates, isRemoved);
        if (isRemoved(entry.lastRun)) {
            entry.lastRun = 0;
        }
        it = entry.candidates.empty() ? bindingsByKey.erase(it) : std::next(it);
    }
}

int CommandManager::getCurrentKeyCombination() const {
    if (keyState != kKeyStateOrdinaryFirst && keyState != kKeyStateModifierFirst) {
        return 0;
    }
    int flags = 0;
    int key = 0;
    bool chosen = false;
    double chosenTime = 0.0;
    for (const auto& [code, pressed] : pressedKeys) {
        const auto keyCode = static_cast<KeyCodeType>(code);
        if (keyState == kKeyStateModifierFirst && KeyUtil::isModifierKey(keyCode)) {
            flags |= KeyUtil::getModifierFlag(keyCode);
        } else if (!chosen || pressed.pressTime > chosenTime) {
            chosen = true;
            chosenTime = pressed.pressTime;
            key = code;
        }
    }
    if (key == kKeyNumEnter) {
        key = kKeyEnter;
    }
    return flags | key;
}

std::vector<uint64_t> CommandManager::filterExecutable(const std::vector<uint64_t>& candidates, int trigger) {
    std::vector<uint64_t> result;
    for (uint64_t serial : candidates) {
        const CommandBinding* binding = findBinding(serial);
        if (binding == nullptr) {
            continue;
        }
        // Owners may change the registrations while they answer: nothing of the binding is
        // read after the call without looking it up again.
        CommandListener* owner = binding->listener;
        const CommandState state = owner->getCommandState(this, binding->commandId, binding->condition, trigger);
        if (findBinding(serial) == nullptr) {
            continue;
        }
        if (state.message && !state.message->empty()) {
            owner->onCommandMessage(this, *state.message);
            if (findBinding(serial) == nullptr) {
                continue;
            }
        }
        if (state.state == CommandState::kRunnable) {
            result.push_back(serial);
        }
    }
    return result;
}

std::vector<uint64_t> CommandManager::selectByMetCondition(const std::vector<uint64_t>& candidates, int trigger,
                                                           int* condition) {
    *condition = kConditionAlways;
    if (listener == nullptr) {
        return {};
    }
    const std::vector<int32_t> priority = conditionPriority;
    for (int32_t c : priority) {
        if (!listener->isConditionMet(this, c)) {
            continue;
        }
        std::vector<uint64_t> taken;
        for (uint64_t serial : candidates) {
            const CommandBinding* binding = findBinding(serial);
            if (binding != nullptr && binding->condition == c && binding->listener != nullptr) {
                taken.push_back(serial);
            }
        }
        if (c != kConditionTextEditing) {
            if (!taken.empty()) {
                *condition = c;
                return taken;
            }
            continue;
        }
        std::vector<uint64_t> runnable = filterExecutable(taken, trigger);
        if (!runnable.empty()) {
            *condition = c;
            return runnable;
        }
    }
    *condition = kConditionAlways;
    return {};
}

uint64_t CommandManager::runFirst(const std::vector<uint64_t>& selected, int condition, int trigger,
                                  uint64_t lastRun) {
    std::vector<uint64_t> runnable;
    if (condition != kConditionTextEditing) {
        runnable = filterExecutable(selected, trigger);
    } else {
        for (uint64_t serial : selected) {
            if (findBinding(serial) != nullptr) {
                runnable.push_back(serial);
            }
        }
    }
    if (runnable.empty()) {
        return 0;
    }
    size_t index = 0;
    if (runnable.size() >= 2 && lastRun != 0) {
        auto found = std::find(runnable.begin(), runnable.end(), lastRun);
        if (found != runnable.end()) {
            index = (static_cast<size_t>(found - runnable.begin()) + 1) % runnable.size();
        }
    }
    const uint64_t serial = runnable[index];
    const CommandBinding* binding = findBinding(serial);
    if (binding == nullptr) {
        return 0;
    }
    binding->listener->onCommand(this, binding->commandId, condition, trigger);
    return serial;
}

bool CommandManager::executeKeyCommand(int keyCombination, int trigger) {
    if ((keyCombination & kKeyCombinationCodeMask) == 0) {
        return false;
    }
    auto entry = bindingsByKey.find(keyCombination);
    if (entry == bindingsByKey.end()) {
        return false;
    }
    const std::vector<uint64_t> candidates = entry->second.candidates;
    const uint64_t lastRun = entry->second.lastRun;
    int condition = kConditionAlways;
    std::vector<uint64_t> selected = selectByMetCondition(candidates, trigger, &condition);
    if (selected.empty()) {
        return false;
    }
    if (condition != kConditionTextEditing) {
        selected = filterExecutable(selected, trigger);
        if (selected.empty()) {
            return false;
        }
    }
    const uint64_t ran = runFirst(selected, condition, trigger, lastRun);
    // The command may have changed the registrations: the entry is looked up again.
    auto after = bindingsByKey.find(keyCombination);
    if (after == bindingsByKey.end()) {
        return false;
    }
    if (ran != 0 && findBinding(ran) != nullptr) {
        after->second.lastRun = ran;
    }
    return ran != 0;
}

bool CommandManager::executeCommand(int commandId, int trigger) {
    auto found = commandsById.find(commandId);
    if (found == commandsById.end()) {
        return false;
    }
    const std::vector<uint64_t> candidates = found->second;
    int condition = kConditionAlways;
    const std::vector<uint64_t> selected = selectByMetCondition(candidates, trigger, &condition);
    if (selected.empty()) {
        return false;
    }
    return runFirst(selected, condition, trigger, 0) != 0;
}

bool CommandManager::executeCommandForCondition(int commandId, int condition, int trigger) {
    auto found = commandsById.find(commandId);
    if (found == commandsById.end()) {
        return false;
    }
    std::vector<uint64_t> matching;
    for (uint64_t serial : found->second) {
        const CommandBinding* binding = findBinding(serial);
        if (binding != nullptr && binding->condition == condition) {
            matching.push_back(serial);
        }
    }
    if (matching.empty()) {
        return false;
    }
    return runFirst(matching, condition, trigger, 0) != 0;
}

int CommandManager::getCommandState(int commandId, int trigger) {
    auto found = commandsById.find(commandId);
    if (found == commandsById.end() || found->second.empty()) {
        return CommandState::kUnavailable;
    }
    const CommandBinding* binding = findBinding(found->second.front());
    if (binding == nullptr) {
        return CommandState::kUnavailable;
    }
    return binding->listener->getCommandState(this, commandId, binding->condition, trigger).state;
}

bool CommandManager::hasRunnableBinding(int commandId, int condition, int trigger, const CommandListener* except) {
    auto found = commandsById.find(commandId);
    if (found == commandsById.end()) {
        return false;
    }
    // A copy: a listener asked for its state may change the registrations.
    const std::vector<uint64_t> serials = found->second;
    for (uint64_t serial : serials) {
        const CommandBinding* binding = findBinding(serial);
        if (binding == nullptr || binding->listener == nullptr || binding->listener == except ||
            binding->condition != condition) {
            continue;
        }
        if (binding->listener->getCommandState(this, commandId, condition, trigger).state == CommandState::kRunnable) {
            return true;
        }
    }
    return false;
}

bool CommandManager::isCommandBoundToCurrentKeys(int commandId) {
    const int combination = getCurrentKeyCombination();
    if ((combination & kKeyCombinationCodeMask) == 0) {
        return false;
    }
    auto entry = bindingsByKey.find(combination);
    if (entry == bindingsByKey.end()) {
        return false;
    }
    return std::any_of(entry->second.candidates.begin(), entry->second.candidates.end(), [&](uint64_t serial) {
        const CommandBinding* binding = findBinding(serial);
        return binding != nullptr && binding->commandId == commandId;
    });
}

void CommandManager::clearPressedKeys() {
    if (keyState != kKeyStateNone) {
        pressedKeys.clear();
        keyState = kKeyStateNone;
    }
}

void CommandManager::stopRepeat() {
    repeatingKey = 0;
    repeatDelayTimer->stop();
    repeatTimer->stop();
    keyRepeating = false;
    repeatTickCount = 0;
}

void CommandManager::onKeyDown(KeyCodeType key, double time) {
    pressedKeys.try_emplace(static_cast<int>(key), PressedKey{time, 0});
    const bool modifier = KeyUtil::isModifierKey(key);
    if (keyState == kKeyStateNone) {
        keyState = modifier ? kKeyStateModifierFirst : kKeyStateOrdinaryFirst;
    } else if (keyState == kKeyStateOrdinaryFirst && modifier) {
        keyState = kKeyStateSpoiled;
    }
    if (!modifier) {
        repeatingKey = 0;
        repeatDelayTimer->stop();
        repeatTimer->stop();
        keyRepeating = false;
    }
    const int combination = getCurrentKeyCombination();
    if (repeatableKeys.count(combination) != 0) {
        repeatingKey = combination & kKeyCombinationCodeMask;
        repeatDelayTimer->start();
    }
}

void CommandManager::onKeyPress(KeyCodeType key, int repeatCount, double time) {
    auto held = pressedKeys.find(static_cast<int>(key));
    if (held == pressedKeys.end() || repeatCount >= 1) {
        return;
    }
    held->second.repeatCount = repeatCount;
    if ((keyState == kKeyStateOrdinaryFirst || keyState == kKeyStateModifierFirst) && !KeyUtil::isModifierKey(key)) {
        executeKeyCommand(getCurrentKeyCombination(), kTriggerKey);
    }
}

void CommandManager::onKeyUp(KeyCodeType key, int repeatCount, double time) {
    pressedKeys.erase(static_cast<int>(key));
    if (pressedKeys.empty()) {
        keyState = kKeyStateNone;
    } else if (keyState == kKeyStateModifierFirst && (getCurrentKeyCombination() & ~kKeyCombinationCodeMask) == 0) {
        keyState = kKeyStateSpoiled;
    }
    if (static_cast<int>(key) == repeatingKey) {
        stopRepeat();
    }
}

void CommandManager::onKeyCancel(KeyCodeType key, int repeatCount, double time) {
    if (keyState == kKeyStateOrdinaryFirst || keyState == kKeyStateModifierFirst) {
        keyState = kKeyStateSpoiled;
    }
    CommandManager::onKeyUp(key, repeatCount, time);
}

void CommandManager::onTimerElapsed(Timer* timer) {
    if (repeatingKey == 0 || timer == nullptr) {
        return;
    }
    if (timer->getId() == kRepeatDelayTimerId) {
        repeatDelayTimer->stop();
        repeatTimer->start();
        keyRepeating = true;
    } else if (timer->getId() == kRepeatTimerId) {
        ++repeatTickCount;
        onKeyPress(static_cast<KeyCodeType>(repeatingKey), 0, SystemClock::getCurrentTime());
    }
}

}  // namespace brelo
