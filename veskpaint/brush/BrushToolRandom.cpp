#include "veskpaint/brush/BrushToolRandom.h"

#include "brelo/engine/Exception.h"

namespace veskpaint {

BrushToolRandom::BrushToolRandom() { setSeed(0); }

brelo::Random& BrushToolRandom::generator(int channel) {
    if (channel < 0 || channel >= kChannelCount) {
        throw brelo::Exception(brelo::Exception::kStandardException, U"[BrushToolRandom] no such jitter channel.");
    }
    return generators[static_cast<size_t>(channel)];
}

float BrushToolRandom::nextFloat(int channel) { return generator(channel).nextFloat(); }

float BrushToolRandom::nextBitReversedFloat(int channel) { return generator(channel).nextReversedFloat(); }

void BrushToolRandom::setSeed(int64_t seed) {
    for (brelo::Random& random : generators) {
        random.setSeed(seed);
    }
}

}  // namespace veskpaint
