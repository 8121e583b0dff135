#pragma once

#include <cstdint>

// The runtime's colour value: alpha first, then red, green, blue.

namespace winrt::Windows::UI {

struct Color {
    uint8_t A = 0;
    uint8_t R = 0;
    uint8_t G = 0;
    uint8_t B = 0;
};

}  // namespace winrt::Windows::UI
