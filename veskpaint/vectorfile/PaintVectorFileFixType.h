#pragma once

#include <cstdint>

namespace veskpaint {

// What opening does with a damaged drawing file: 0 only reports it; any other value hands
// it to the repair, which gives 2 a rule of its own.
enum class PaintVectorFileFixType : int32_t {
    None = 0,
    Automatic = 1,
    Restoration = 2,
};

}  // namespace veskpaint
