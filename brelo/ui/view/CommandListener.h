#pragma once

#include <vector>

#include "brelo/engine/Weak.h"
#include "brelo/ui/view/CommandState.h"

namespace brelo {

class CommandManager;

// The owner of key commands (a tool, a window, a screen). Its registrations end with it:
// destroying an owner removes its bindings from every manager it registered with, so a
// forgotten unregisterCommands never leaves a binding to a dead owner.
class CommandListener {
public:
    CommandListener() = default;
    CommandListener(const CommandListener&) = delete;
    CommandListener& operator=(const CommandListener&) = delete;
    virtual ~CommandListener();

    virtual void onCommand(CommandManager* manager, int commandId, int condition, int trigger) {}
    virtual CommandState getCommandState(CommandManager* manager, int commandId, int condition, int trigger) {
        return CommandState();
    }
    virtual void onCommandMessage(CommandManager* manager, const String& message) {}

private:
    friend class CommandManager;
    void noteRegisteredWith(CommandManager* manager);

    std::vector<Weak<CommandManager>> managers;
};

}  // namespace brelo
