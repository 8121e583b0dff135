#pragma once

#include <cstdint>

#include "brelo/engine/Color.h"

namespace brelo {

// One byte of an RGBA8bit pixel, by its index.
enum class ColorElementType : int32_t {
    R = 0,
    G = 1,
    B = 2,
    A = 3,
};

}  // namespace brelo
