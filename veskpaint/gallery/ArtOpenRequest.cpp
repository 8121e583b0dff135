#include "veskpaint/gallery/ArtOpenRequest.h"

#include <cmath>

#include "veskpaint/chunk/ArtInfoSubChunk.h"
#include "veskpaint/gallery/ArtTool.h"

namespace veskpaint {

namespace {

bool isWholePositive(float side) {
    return std::isfinite(side) && side > 0.0f && std::floor(side) == side;
}

bool isFiniteNonNegative(float side) {
    return std::isfinite(side) && side >= 0.0f;
}

}  // namespace

bool ArtOpenRequest::isValid(const brelo::File& folder) const {
    if (mode != kModeEdit && !art) {
        return false;
    }
    if (ArtTool::isInDownloadsDirectory(folder)) {
        if (mode == kModeEdit || mode == kModeUpload) {
            return false;
        }
        if (mode == kModeSave && (!art || art->getArtType() != ArtType::Animation)) {
            return false;
        }
    }
    if (!art) {
        if (sizeKind == kSizeKindExistingArt || !isWholePositive(canvasWidth) || !isWholePositive(canvasHeight) ||
            resolution < 0 || !isFiniteNonNegative(physicalWidth) || !isFiniteNonNegative(physicalHeight) ||
            (sizeKind == kSizeKindTemplate && !canvasTemplate)) {
            return false;
        }
    }
    if (playPosition != -1 && mode != kModePlay) {
        return false;
    }
    if (!art) {
        const bool animationSize = sizeKind == kSizeKindAnimation || sizeKind == kSizeKindAnimationTemplate;
        if (animationSize && !animationTemplate) {
            return false;
        }
        if (sizeKind == kSizeKindBrushPattern && !brushPatternDescription) {
            return false;
        }
        if (creationKind == 1 && !animationSize) {
            return false;
        }
        if (creationKind >= 2 && creationKind <= 5 && sizeKind != kSizeKindBrushPattern) {
            return false;
        }
    }
    return true;
}

}  // namespace veskpaint
