#pragma once

#include <cstdint>

namespace brelo {

// The blend modes of layer and stroke composition; stored in 7 bits of a compose key.
enum class ComposeBlendType : int32_t {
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
    VividLightSimple = 16,
    VividLight = 17,
    LinearLight = 18,
    PinLight = 19,
    HardMixSimple = 20,
    HardMix = 21,
    Invert = 22,
    Difference = 23,
    Exclusion = 24,
    Divide = 25,
    HueHsl = 26,
    Hue = 27,
    SaturationHsl = 28,
    Saturation = 29,
    ColorHsl = 30,
    Color = 31,
    LuminosityHsl = 32,
    Luminosity = 33,
    AlphaMax = 34,
    Eraser = 35,
    Behind = 36,
    Chain = 37,
};

}  // namespace brelo
