#pragma once

#include <vector>

#include "veskpaint/chunk/CommandKeybindConfigurationSubChunk.h"

namespace veskpaint {

// The keyboard-shortcut manager's tables as the configuration's key-binding upkeep needs them;
// the manager implements it and installs it through ConfigurationServices.
class ConfigurationKeyBindings {
public:
    virtual ~ConfigurationKeyBindings() = default;
    // The built-in key table, which also becomes the manager's current table.
    virtual std::vector<CommandKeyPair> adoptBuiltInTable() = 0;
    // The current key table, for a reset of the stored bindings.
    virtual std::vector<CommandKeyPair> getDefaultTable() const = 0;
    virtual void setCurrentTable(const CommandKeybindConfigurationSubChunk& bindings) = 0;
    virtual void selectActiveTable() = 0;
};

}  // namespace veskpaint
