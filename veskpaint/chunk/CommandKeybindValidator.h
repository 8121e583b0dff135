#pragma once

#include <memory>
#include <vector>

namespace veskpaint {

class CommandKeybindSubChunk;

// The keyboard shortcut manager's judgement of a binding list (reserved keys, duplicates)
// lives above this library; the manager installs it at start.
class CommandKeybindValidator {
public:
    virtual ~CommandKeybindValidator() = default;

    // True when the manager accepts the bindings as they stand.
    virtual bool validateBindings(const std::vector<std::unique_ptr<CommandKeybindSubChunk>>& bindings) const = 0;

    static void install(std::shared_ptr<const CommandKeybindValidator> validator);
    static std::shared_ptr<const CommandKeybindValidator> getInstalled();
};

}  // namespace veskpaint
