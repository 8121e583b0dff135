#pragma once

#include <cstdint>

namespace brelo {

// One button of a pointer; value b stands for bit b of the platform's button bits, in
// the order of its pointer-message button flags. Only First drives touch handling.
enum class PointerButtonType : int32_t {
    First = 0,
    Second = 1,
    Third = 2,
    Fourth = 3,
    Fifth = 4,
};

}  // namespace brelo
