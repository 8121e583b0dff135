#include <memory>

#include "veskpaint/chunk/CommandKeybindConfigurationSubChunk.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/config/ConfigurationKeyBindings.h"
#include "veskpaint/config/ConfigurationServices.h"

namespace veskpaint {

std::unique_ptr<CommandKeybindConfigurationSubChunk> ConfigurationChunk::getCommandKeybindConfiguration() const {
    return DeepOne<CommandKeybindConfigurationSubChunk>::copyOf(commandKeybindConfiguration);
}

void ConfigurationChunk::resetCommandKeybindConfiguration() {
    const auto manager = ConfigurationServices::getKeyBindings();
    if (!manager) {
        return;
    }
    if (!commandKeybindConfiguration) {
        commandKeybindConfiguration = std::make_unique<CommandKeybindConfigurationSubChunk>();
    }
    commandKeybindConfiguration->resetBindings(manager->getDefaultTable());
    markModified();
}

void ConfigurationChunk::normalizeCommandKeybindConfiguration() {
    if (!commandKeybindConfiguration) {
        commandKeybindConfiguration = std::make_unique<CommandKeybindConfigurationSubChunk>();
    }
    const auto manager = ConfigurationServices::getKeyBindings();
    if (commandKeybindConfiguration->bindings.empty()) {
        if (manager) {
            commandKeybindConfiguration->resetBindings(manager->adoptBuiltInTable());
        }
    } else {
        if (commandKeybindConfiguration->OperationSystem != CommandKeybindConfigurationSubChunk::kThisOperationSystem) {
            commandKeybindConfiguration->setOperationSystem(CommandKeybindConfigurationSubChunk::kThisOperationSystem);
        }
        if (manager) {
            manager->setCurrentTable(*DeepOne<CommandKeybindConfigurationSubChunk>::copyOf(commandKeybindConfiguration));
        }
    }
    if (manager) {
        manager->selectActiveTable();
    }
    markModified();
}

}  // namespace veskpaint
