#pragma once

#include <cstdint>

namespace brelo {

// Theme colours for the controls, read in a file of their own because the theme table's
// colour type shares its name with the drawing colour of the controls.
class ControlThemeColors {
public:
    // The colour as one number 0xRRGGBBAA.
    static uint32_t getRgba(int key);
};

}  // namespace brelo
