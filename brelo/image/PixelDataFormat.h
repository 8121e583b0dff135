#pragma once

#include <cstdint>

namespace brelo {

// Low 8 bits: bits per component; bits 8 to 15: colour model (0 RGB, 1 RGBA, 2 CMYK,
// 3 gray, 4 gray with alpha).
enum PixelDataFormat : int32_t {
    RGB8bit = 8,
    RGBA8bit = 264,
    CMYK8bit = 520,
    Gray1bit = 769,
    Gray8bit = 776,
    GrayAlpha8bit = 1032,
};

}  // namespace brelo
