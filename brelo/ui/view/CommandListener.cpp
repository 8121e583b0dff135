#include "brelo/ui/view/CommandListener.h"

#include <algorithm>

#include "brelo/ui/view/CommandManager.h"

namespace brelo {

CommandListener::~CommandListener() {
    std::vector<Weak<CommandManager>> registered = std::move(managers);
    for (const Weak<CommandManager>& weak : registered) {
        if (CommandManager* manager = weak.get()) {
            manager->unregisterCommands(this);
        }
    }
}

void CommandListener::noteRegisteredWith(CommandManager* manager) {
    const bool known = std::any_of(managers.begin(), managers.end(),
                                   [manager](const Weak<CommandManager>& weak) { return weak.get() == manager; });
    if (!known) {
        managers.push_back(manager->getWeak<CommandManager>());
    }
}

}  // namespace brelo
