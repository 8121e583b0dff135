#include "veskpaint/brush/FloatRounder.h"

#include <cmath>

namespace veskpaint {

namespace {

float roundAxis(float value, float along, float across, bool halfDownWhenAcrossPositive) {
    if (along < 0.0f) {
        return std::floor(value);
    }
    if (along > 0.0f) {
        return std::ceil(value);
    }
    const float fraction = value - std::trunc(value);
    if (std::fabs(fraction) != 0.5f) {
        return std::round(value);
    }
    const bool down = halfDownWhenAcrossPositive ? across > 0.0f : across < 0.0f;
    return down ? std::floor(value) : std::ceil(value);
}

}  // namespace

void FloatRounder::roundAwayByDirection(const brelo::Vector& direction, const brelo::Vector& point,
                                        brelo::Vector* out) {
    out->x = roundAxis(point.x, direction.x, direction.y, false);
    out->y = roundAxis(point.y, direction.y, direction.x, true);
}

}  // namespace veskpaint
