#pragma once

#include <vector>

#include "veskpaint/chunk/CommandKeybindConfigurationSubChunk.h"

namespace veskpaint {

// The open shortcut window as the manager reads it: its edited copy of the bindings, which
// replaces the user's bindings when the window is applied.
class KeyboardShortcutEditedBindings {
public:
    virtual ~KeyboardShortcutEditedBindings() = default;
    virtual std::vector<CommandKeyPair> getEditedBindings() const = 0;
};

}  // namespace veskpaint
