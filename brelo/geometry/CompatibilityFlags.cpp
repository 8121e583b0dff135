#include "brelo/geometry/CompatibilityFlags.h"

#include <cmath>

#include "brelo/geometry/GeometryMath.h"

namespace brelo {

namespace {

std::atomic<uint32_t> word{0};

}  // namespace

std::atomic<uint32_t>& CompatibilityFlags::getInstance() { return word; }

void CompatibilityFlags::release() { word.store(0); }

float CompatibilityFlags::normalizeAngle(float degrees) {
    float r = std::fmod(degrees, kFullTurn);
    if (r < 0.0f) {
        r += kFullTurn;
    }
    if (r == kFullTurn && (word.load() & kLegacy) != 0) {
        r = 0.0f;
    }
    return r;
}

}  // namespace brelo
