#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace brelo {

class CommandListener;

// One command under one key combination and one condition, as the command manager keeps it.
struct CommandBinding {
    int32_t commandId = 0;
    String name;
    int32_t keyCombination = 0;
    int32_t condition = 0;
    // The owner; its registrations end with it, so the link never dangles.
    CommandListener* listener = nullptr;
    // Identifies the binding across calls into owners, which may unregister it.
    uint64_t serial = 0;
};

}  // namespace brelo
