#include "veskpaint/canvas/ArtOrientation.h"

namespace veskpaint {

bool isDisplayedLandscape(int32_t width, int32_t height, int32_t quarterTurns) {
    const bool odd = (quarterTurns & 1) != 0;
    return height >= width ? odd : !odd;
}

int32_t getQuarterTurnsForOrientation(int32_t orientation, bool landscape) {
    const bool odd = (orientation & 1) != 0;
    if (landscape) {
        return odd ? 0 : 1;
    }
    if (orientation == 1) {
        return 3;
    }
    if (orientation == 3) {
        return 1;
    }
    return 0;
}

int32_t convertLegacyOrientation(int32_t value) { return (130 >> ((value & 3) * 2)) & 3; }

int32_t convertLegacySquareOrientation(int32_t value) { return (78 >> ((value & 3) * 2)) & 3; }

void updateSquareOrientationParity(int32_t width, int32_t height, int8_t orientation, int32_t otherOrientation,
                                   uint8_t* flag) {
    if (flag != nullptr && width == height && orientation != -1) {
        *flag = static_cast<uint8_t>((orientation ^ otherOrientation) & 1);
    }
}

}  // namespace veskpaint
