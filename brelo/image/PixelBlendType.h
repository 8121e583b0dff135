#pragma once

#include <cstdint>

namespace brelo {

// The blend types of CPU layer compositing; 0 and every value outside 1..33 compose as Normal.
enum class PixelBlendType : uint32_t {
    Normal = 0,
    Add = 1,
    Subtract = 2,
    Multiply = 3,
    Screen = 4,
    Overlay = 5,
    Darken = 6,
    ColorBurn = 7,
    LinearBurn = 8,
    DarkerColor = 9,
    Lighten = 10,
    ColorDodge = 11,
    LinearDodge = 12,
    LighterColor = 13,
    SoftLight = 14,
    HardLight = 15,
    VividLight = 16,
    VividLight2 = 17,
    LinearLight = 18,
    PinLight = 19,
    HardMix = 20,
    HardMix2 = 21,
    Invert = 22,
    Difference = 23,
    Exclusion = 24,
    Divide = 25,
    Hue = 26,
    Hue2 = 27,
    Saturation = 28,
    Saturation2 = 29,
    Color = 30,
    Color2 = 31,
    Luminosity = 32,
    Luminosity2 = 33,
};

}  // namespace brelo
