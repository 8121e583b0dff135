#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace brelo {

// One choice of a drop-down list. A negative id makes the entry a group title in the list.
struct DropDownEntry {
    int32_t id = 0;
    String text;
};

}  // namespace brelo
