#pragma once

#include <cstdint>

namespace brelo {

// Easing of an animation's progress; any other value behaves as Linear.
enum class EaseType : int32_t {
    Linear = 0,
    In = 1,
    Out = 2,
};

}  // namespace brelo
