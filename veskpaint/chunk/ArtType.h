#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace veskpaint {

// The kind of an artwork, stored as one unsigned byte; an unknown stored value is kept.
enum class ArtType : uint8_t {
    Illustration = 0,
    Animation = 1,
    BrushPatternBrushGray = 2,
    BrushPatternBrushColor = 3,
    BrushPatternPaper = 4,
    BrushPatternBlurring = 5,
};

brelo::String getArtTypeString(ArtType type);
// Kinds 2 to 5 are brush-pattern artworks.
bool isBrushPatternArtType(ArtType type);

}  // namespace veskpaint
