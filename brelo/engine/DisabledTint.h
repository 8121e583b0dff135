#pragma once

#include <array>

#include "brelo/engine/Color.h"

namespace brelo {

// The one colour, per quad vertex, that disabled controls are tinted with. It lives below
// the controls so that the engine can set it from the theme each time it applies one.
// Main thread only, like every control.
class DisabledTint {
public:
    static constexpr Color kInitialColor = Color(128, 128, 128, 255);
    // Theme colour the engine copies here after each refill of the theme table.
    static constexpr int kThemeColorKey = 200011;

    static void set(const Color& color);
    static const std::array<Color, 4>& get();
};

}  // namespace brelo
