#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/ui/view/CommandBinding.h"
#include "brelo/ui/view/KeyCodeType.h"

namespace brelo {

class CommandListener;
class CommandManagerListener;
struct CommandKeybindInfo;
class Timer;

// Follows the held keys, turns them into a key combination, and runs the command bound to
// it under the highest-priority condition that is met; runs commands by id for buttons and
// menus; repeats repeatable combinations while they are held. Main thread only.
class CommandManager : public Object, public WeakProvider, public TimerEventListener {
public:
    // Conditions of the framework, asked in this priority order after the screen's own.
    static constexpr int32_t kConditionTextEditing = -4;
    static constexpr int32_t kConditionAlways = -1;
    // The trigger of key-driven runs.
    static constexpr int32_t kTriggerKey = 2;

    static constexpr int32_t kKeyStateNone = 0;
    static constexpr int32_t kKeyStateOrdinaryFirst = 1;
    static constexpr int32_t kKeyStateModifierFirst = 2;
    static constexpr int32_t kKeyStateSpoiled = 3;

    static constexpr int kRepeatDelayTimerId = 1;
    static constexpr int kRepeatTimerId = 2;
    // Kept as the single-precision values the repeat has always used.
    static constexpr double kRepeatDelay = static_cast<double>(0.4f);
    static constexpr double kRepeatInterval = static_cast<double>(0.1f);

    CommandManager();
    ~CommandManager() override;

    virtual void onKeyDown(KeyCodeType key, double time);
    virtual void onKeyPress(KeyCodeType key, int repeatCount, double time);
    virtual void onKeyUp(KeyCodeType key, int repeatCount, double time);
    virtual void onKeyCancel(KeyCodeType key, int repeatCount, double time);

    void onTimerStart(Timer* timer) override {}
    void onTimerStop(Timer* timer) override {}
    void onTimerElapsed(Timer* timer) override;

    void registerCommands(const CommandKeybindInfo* infos, int count, CommandListener* listener);
    void registerCommand(int commandId, const String& name, int keyCombination, int condition,
                         CommandListener* listener);
    void unregisterCommands(CommandListener* listener);
    bool executeKeyCommand(int keyCombination, int trigger);
    bool executeCommand(int commandId, int trigger);
    bool executeCommandForCondition(int commandId, int condition, int trigger);
    int getCommandState(int commandId, int trigger);
    // Whether a listener other than except can run the command under the condition now:
    // a control that shares the screen's back key (a page stack) claims it this way.
    bool hasRunnableBinding(int commandId, int condition, int trigger, const CommandListener* except);
    bool isCommandBoundToCurrentKeys(int commandId);
    int getCurrentKeyCombination() const;
    void addRepeatableKeyCombination(int keyCombination) { repeatableKeys.insert(keyCombination); }
    void removeRepeatableKeyCombination(int keyCombination) { repeatableKeys.erase(keyCombination); }
    void clearPressedKeys();
    bool isKeyRepeating() const { return keyRepeating; }
    // How often the held repeatable key has repeated so far.
    int32_t getRepeatTickCount() const { return repeatTickCount; }

    CommandManagerListener* getListener() const { return listener; }
    void setListener(CommandManagerListener* value) { listener = value; }
    const std::vector<int32_t>& getConditionPriority() const { return conditionPriority; }
    void setConditionPriority(std::vector<int32_t> value) { conditionPriority = std::move(value); }
    int32_t getKeyState() const { return keyState; }
    size_t getBindingCount() const { return bindings.size(); }

private:
    struct KeyEntry {
        // Serials of the bindings in first-registration order.
        std::vector<uint64_t> candidates;
        uint64_t lastRun = 0;
    };
    struct PressedKey {
        double pressTime = 0.0;
        int32_t repeatCount = 0;
    };

    CommandBinding* findBinding(uint64_t serial) const;
    std::vector<uint64_t> filterExecutable(const std::vector<uint64_t>& candidates, int trigger);
    std::vector<uint64_t> selectByMetCondition(const std::vector<uint64_t>& candidates, int trigger,
                                               int* condition);
    uint64_t runFirst(const std::vector<uint64_t>& selected, int condition, int trigger, uint64_t lastRun);
    void stopRepeat();

    CommandManagerListener* listener = nullptr;
    std::unordered_map<uint64_t, std::unique_ptr<CommandBinding>> bindings;
    std::unordered_map<int32_t, std::vector<uint64_t>> commandsById;
    std::unordered_map<int32_t, KeyEntry> bindingsByKey;
    std::unordered_map<int, PressedKey> pressedKeys;
    int32_t keyState = kKeyStateNone;
    std::vector<int32_t> conditionPriority;
    std::unique_ptr<Timer> repeatTimer;
    std::unique_ptr<Timer> repeatDelayTimer;
    int32_t repeatingKey = 0;
    std::unordered_set<int32_t> repeatableKeys;
    bool keyRepeating = false;
    int32_t repeatTickCount = 0;
    uint64_t nextSerial = 1;
};

}  // namespace brelo
