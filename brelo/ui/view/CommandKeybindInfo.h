#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/String.h"

namespace brelo {

// How a command owner declares one command: its id, the localisation key of its name, the
// key combinations that run it and the conditions under which they count.
struct CommandKeybindInfo {
    int32_t commandId = 0;
    String name;
    std::vector<int32_t> keys;
    std::vector<int32_t> conditions;
};

}  // namespace brelo
