#include "veskpaint/shortcut/KeyboardShortcutManager.h"

#include <utility>

#include "veskpaint/chunk/CommandKeybindSubChunk.h"
#include "veskpaint/chunk/CommandKeybindValidator.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/config/ConfigurationServices.h"
#include "veskpaint/shortcut/KeyCodeNames.h"
#include "veskpaint/shortcut/KeyboardShortcutEditedBindings.h"
#include "veskpaint/shortcut/KeyboardShortcutManagerListener.h"

namespace veskpaint {

namespace {

// The built-in bindings, in the order the defaults list them.
constexpr KeyBinding kDefaultBindings[] = {
    {32, 0x1004B},  {73, 0x40051},  {57, 0x10053},  {58, 0x90053},  {83, 0x4002F},  {76, 0x10030},
    {72, 0x90046},  {55, 0x80048},  {56, 0x80056},  {64, 0x10015},  {63, 0x10013},  {85, 0x2D},
    {86, 0x3D},     {86, 0x5E},     {74, 0x1003D},  {74, 0x1003B},  {74, 0x1005E},  {75, 0x1002D},
    {36, 0x8004D},  {35, 0x80053},  {34, 0x80043},  {33, 0x80052},  {23, 0x4D},     {27, 0x43},
    {26, 0x4C},     {28, 0x50},     {66, 0x10052},  {70, 0x80013},  {71, 0x80015},  {65, 0x80047},
    {59, 0x10041},  {60, 0x10044},  {61, 0x50049},  {61, 0x400A6},  {62, 0x5004F},  {2, 0x10058},
    {3, 0x10043},   {4, 0x10056},   {0, 0x1005A},   {1, 0x10059},   {1, 0x5005A},   {8, 0x5D},
    {9, 0x5B},      {25, 0x4005D},  {24, 0x4005B},  {29, 0x58},     {53, 0x10050},  {69, 0x10002},
    {43, 0x10049},  {44, 0xC0048},  {45, 0xC0056},  {39, 0x10045},  {46, 0x50002},  {46, 0x50019},
    {37, 0x5004E},  {38, 0x90047},  {47, 0x1004C},  {50, 0x10047},  {51, 0x50041},  {42, 0x1004A},
    {52, 0x50043},  {48, 0x90056},  {49, 0x1004E},  {49, 0xA1},     {54, 0x50052},  {40, 0x8005D},
    {41, 0x8005B},  {30, 0x10054},  {31, 0x50054},  {15, 0x57},     {16, 0x4004C},  {21, 0x46},
    {67, 0x40046},  {68, 0x10055},  {6, 0x42},      {7, 0x45},      {17, 0x59},     {18, 0x4A},
    {19, 0x53},     {11, 0x40053},  {10, 0x47},     {13, 0x56},     {12, 0x54},     {14, 0x55},
    {20, 0x49},     {22, 0x40043},
};

static_assert(sizeof kDefaultBindings / sizeof kDefaultBindings[0] == KeyboardShortcutManager::kDefaultBindingCount);

// The manager's verdict on a stored list: any list of commands it knows. Keeping keys
// unique and unreserved is the shortcut window's work, so those are not judged here.
class KnownCommandValidator : public CommandKeybindValidator {
public:
    bool validateBindings(const std::vector<std::unique_ptr<CommandKeybindSubChunk>>& bindings) const override {
        for (const auto& binding : bindings) {
            if (!binding || binding->CommandId < KeyboardShortcutManager::kFirstCommandId ||
                binding->CommandId >= KeyboardShortcutManager::kCommandCount) {
                return false;
            }
        }
        return true;
    }
};

std::shared_ptr<KeyboardShortcutManager> createInstance() {
    auto manager = std::make_shared<KeyboardShortcutManager>();
    ConfigurationServices::setKeyBindings(manager);
    CommandKeybindValidator::install(std::make_shared<KnownCommandValidator>());
    return manager;
}

}  // namespace

KeyboardShortcutManager* KeyboardShortcutManager::getInstance() {
    static const std::shared_ptr<KeyboardShortcutManager> instance = createInstance();
    return instance.get();
}

KeyboardShortcutManager::KeyboardShortcutManager() = default;

KeyboardShortcutManager::~KeyboardShortcutManager() = default;

const std::vector<KeyBinding>& KeyboardShortcutManager::getDefaultBindings() {
    static const std::vector<KeyBinding> bindings(std::begin(kDefaultBindings), std::end(kDefaultBindings));
    return bindings;
}

std::vector<KeyBinding> KeyboardShortcutManager::getCurrentBindings() const {
    std::lock_guard<std::mutex> hold(mutex);
    return currentBindings;
}

void KeyboardShortcutManager::setListener(KeyboardShortcutManagerListener* value) { listener = value; }

void KeyboardShortcutManager::notifyKeyboardShortcutChanged() {
    if (listener != nullptr) {
        listener->onKeyboardShortcutChanged();
    }
}

void KeyboardShortcutManager::setWindow(brelo::Weak<KeyboardShortcutEditedBindings> value) {
    window = std::move(value);
}

void KeyboardShortcutManager::reloadBindings() { reloadBindings(*ConfigurationChunk::getConfigurationChunk()); }

void KeyboardShortcutManager::reloadBindings(ConfigurationChunk& configuration) {
    // The configuration hands the stored bindings back through setCurrentTable, or asks for
    // the built-in table on a first run, and marks itself modified either way.
    configuration.normalizeCommandKeybindConfiguration();
    configuration.save(false);
}

void KeyboardShortcutManager::onKeyboardShortcutWindowApply() {
    brelo::WeakLock<KeyboardShortcutEditedBindings> open = window.lock();
    if (!open) {
        return;
    }
    applyBindings(open->getEditedBindings(), *ConfigurationChunk::getConfigurationChunk());
}

void KeyboardShortcutManager::applyBindings(const std::vector<KeyBinding>& bindings, ConfigurationChunk& configuration) {
    {
        std::lock_guard<std::mutex> hold(mutex);
        currentBindings = bindings;
    }
    storeSaveAndNotify(configuration);
}

void KeyboardShortcutManager::onKeyboardShortcutWindowResetAll() { resetAll(*ConfigurationChunk::getConfigurationChunk()); }

void KeyboardShortcutManager::resetAll(ConfigurationChunk& configuration) {
    resetBindingsToDefaults();
    storeSaveAndNotify(configuration);
}

void KeyboardShortcutManager::storeSaveAndNotify(ConfigurationChunk& configuration) {
    configuration.resetCommandKeybindConfiguration();
    configuration.save(false);
    notifyKeyboardShortcutChanged();
}

void KeyboardShortcutManager::readBindingsFromRecord(const CommandKeybindConfigurationSubChunk& record,
                                                     std::vector<KeyBinding>& bindings) {
    bindings.clear();
    for (const auto& command : record.bindings) {
        if (!command) {
            continue;
        }
        for (int32_t keyCode : command->keySet) {
            bindings.push_back(KeyBinding{command->CommandId, keyCode});
        }
    }
}

void KeyboardShortcutManager::resetBindingsToDefaults() {
    std::lock_guard<std::mutex> hold(mutex);
    currentBindings = getDefaultBindings();
}

brelo::CommandKeybindInfo KeyboardShortcutManager::createCommandKeybindInfo(int32_t commandId,
                                                                            const brelo::String& name,
                                                                            const std::vector<int32_t>& contexts) {
    const std::unique_ptr<CommandKeybindConfigurationSubChunk> record =
        ConfigurationChunk::getConfigurationChunk()->getCommandKeybindConfiguration();
    return createCommandKeybindInfo(record.get(), commandId, name, contexts);
}

brelo::CommandKeybindInfo KeyboardShortcutManager::createCommandKeybindInfo(
    const CommandKeybindConfigurationSubChunk* record, int32_t commandId, const brelo::String& name,
    const std::vector<int32_t>& contexts) {
    brelo::CommandKeybindInfo info;
    info.commandId = commandId;
    info.name = name;
    info.conditions = contexts;
    if (record != nullptr) {
        for (const auto& command : record->bindings) {
            if (!command || command->CommandId != commandId) {
                continue;
            }
            for (int32_t keyCode : command->keySet) {
                info.keys.push_back(keyCode);
                // An arrow key also answers to the game pad's direction of the same way.
                const int32_t gamePad = KeyCodeNames::getGamePadCounterpart(keyCode & KeyCodeNames::kKeyMask);
                if (gamePad != 0) {
                    info.keys.push_back(static_cast<int32_t>(static_cast<uint32_t>(keyCode) & 0xFFFF0000U) | gamePad);
                }
            }
            break;
        }
    }
    if (info.keys.empty()) {
        info.keys.push_back(kNoKeyCode);
    }
    return info;
}

std::vector<CommandKeyPair> KeyboardShortcutManager::adoptBuiltInTable() {
    resetBindingsToDefaults();
    return getCurrentBindings();
}

std::vector<CommandKeyPair> KeyboardShortcutManager::getDefaultTable() const { return getCurrentBindings(); }

void KeyboardShortcutManager::setCurrentTable(const CommandKeybindConfigurationSubChunk& bindings) {
    std::vector<KeyBinding> read;
    readBindingsFromRecord(bindings, read);
    std::lock_guard<std::mutex> hold(mutex);
    currentBindings = std::move(read);
}

void KeyboardShortcutManager::selectActiveTable() {
    // The current bindings are the ones in effect from here on; the keys reach the commands
    // when the screens register them.
}

}  // namespace veskpaint
