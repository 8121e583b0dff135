#include "veskpaint/chunk/CommandKeybindValidator.h"

#include <mutex>

namespace veskpaint {

namespace {

struct KeybindValidatorHolder {
    std::mutex mutex;
    std::shared_ptr<const CommandKeybindValidator> validator;
};

KeybindValidatorHolder& keybindValidatorHolder() {
    static KeybindValidatorHolder holder;
    return holder;
}

}  // namespace

void CommandKeybindValidator::install(std::shared_ptr<const CommandKeybindValidator> validator) {
    KeybindValidatorHolder& holder = keybindValidatorHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    holder.validator = std::move(validator);
}

std::shared_ptr<const CommandKeybindValidator> CommandKeybindValidator::getInstalled() {
    KeybindValidatorHolder& holder = keybindValidatorHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    return holder.validator;
}

}  // namespace veskpaint
