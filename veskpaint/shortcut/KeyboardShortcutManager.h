#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/ui/view/CommandKeybindInfo.h"
#include "veskpaint/chunk/CommandKeybindConfigurationSubChunk.h"
#include "veskpaint/config/ConfigurationKeyBindings.h"
#include "veskpaint/shortcut/KeyboardShortcutWindowListener.h"

namespace veskpaint {

class ConfigurationChunk;
class KeyboardShortcutEditedBindings;
class KeyboardShortcutManagerListener;

// One binding: a command and one of its key codes.
using KeyBinding = CommandKeyPair;

// Which key codes start which command. The built-in defaults, the user's bindings, which
// always equal what the configuration's key-binding record holds once the first screen has
// started, and the key lists with which the screens' tools register their commands. Changes
// from the shortcut window are stored and saved at once, and the current screen is told.
//
// Everything runs on the main thread; only getInstance may be called first from any thread.
class KeyboardShortcutManager : public brelo::WeakProvider,
                                public KeyboardShortcutWindowListener,
                                public ConfigurationKeyBindings {
public:
    static constexpr int32_t kFirstCommandId = 0;
    static constexpr int32_t kCommandCount = CommandKeybindConfigurationSubChunk::kCommandCount;
    static constexpr int32_t kDefaultBindingCount = 86;
    // The key code of a command without keys: no key press produces it.
    static constexpr int32_t kNoKeyCode = 0;

    // The process's manager, created on first use and installed as the configuration's
    // key-binding tables and as the judge of stored binding lists.
    static KeyboardShortcutManager* getInstance();

    KeyboardShortcutManager();
    ~KeyboardShortcutManager() override;

    static const std::vector<KeyBinding>& getDefaultBindings();
    std::vector<KeyBinding> getCurrentBindings() const;

    // The screen constructed last; a screen that goes away clears it first. Not owned.
    void setListener(KeyboardShortcutManagerListener* listener);
    virtual void notifyKeyboardShortcutChanged();
    void setWindow(brelo::Weak<KeyboardShortcutEditedBindings> window);

    // At every screen start: the stored bindings are brought to this system's form (or made
    // from the defaults on a first run), taken as the current ones, and the settings saved.
    void reloadBindings();
    void reloadBindings(ConfigurationChunk& configuration);
    // The current bindings become a copy of the open window's edited list, are stored and
    // saved, and the screen is told; a failed save is thrown on and tells nobody.
    void onKeyboardShortcutWindowApply() override;
    void applyBindings(const std::vector<KeyBinding>& bindings, ConfigurationChunk& configuration);
    void onKeyboardShortcutWindowResetAll() override;
    void resetAll(ConfigurationChunk& configuration);

    // One binding per stored key, records in order, keys in stored order.
    static void readBindingsFromRecord(const CommandKeybindConfigurationSubChunk& record,
                                       std::vector<KeyBinding>& bindings);
    void resetBindingsToDefaults();

    // The record with which a tool registers one command: the command's stored keys, each
    // arrow key followed by its game-pad direction; the single key code 0 when it has none.
    static brelo::CommandKeybindInfo createCommandKeybindInfo(int32_t commandId, const brelo::String& name,
                                                              const std::vector<int32_t>& contexts);
    static brelo::CommandKeybindInfo createCommandKeybindInfo(const CommandKeybindConfigurationSubChunk* record,
                                                              int32_t commandId, const brelo::String& name,
                                                              const std::vector<int32_t>& contexts);

    // The configuration's key-binding upkeep.
    std::vector<CommandKeyPair> adoptBuiltInTable() override;
    std::vector<CommandKeyPair> getDefaultTable() const override;
    void setCurrentTable(const CommandKeybindConfigurationSubChunk& bindings) override;
    void selectActiveTable() override;

private:
    // Stores the current bindings into the record and saves; then tells the screen.
    void storeSaveAndNotify(ConfigurationChunk& configuration);

    mutable std::mutex mutex;
    std::vector<KeyBinding> currentBindings;
    KeyboardShortcutManagerListener* listener = nullptr;
    brelo::Weak<KeyboardShortcutEditedBindings> window;
};

}  // namespace veskpaint
