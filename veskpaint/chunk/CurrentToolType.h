#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace veskpaint {

// The tool kinds of the editing screen as the records store them.
class CurrentToolType {
public:
    static constexpr int32_t kBrush = 0;
    static constexpr int32_t kSmudge = 6;
    static constexpr int32_t kBlur = 7;
    static constexpr int32_t kText = 8;
    static constexpr int32_t kFrameDivider = 9;
    static constexpr int32_t kVector = 12;

    // The name the record dumps print: "Brush" .. "Vector", "Unknown" for any other value.
    static brelo::String getName(int32_t tool);
};

}  // namespace veskpaint
