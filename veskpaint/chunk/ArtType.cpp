#include "veskpaint/chunk/ArtType.h"

namespace veskpaint {

brelo::String getArtTypeString(ArtType type) {
    switch (type) {
        case ArtType::Illustration: return U"Illustration";
        case ArtType::Animation: return U"Animation";
        case ArtType::BrushPatternBrushGray: return U"BrushPatternBrushGray";
        case ArtType::BrushPatternBrushColor: return U"BrushPatternBrushColor";
        case ArtType::BrushPatternPaper: return U"BrushPatternPaper";
        case ArtType::BrushPatternBlurring: return U"BrushPatternBlurring";
    }
    return U"Unknown";
}

bool isBrushPatternArtType(ArtType type) {
    return type >= ArtType::BrushPatternBrushGray && type <= ArtType::BrushPatternBlurring;
}

}  // namespace veskpaint
