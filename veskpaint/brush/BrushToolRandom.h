#pragma once

#include <array>
#include <cstdint>

#include "brelo/engine/Random.h"

namespace veskpaint {

// One generator per jitter channel of a brush tool, so that adding or removing one jitter
// never shifts another; reseeded at the start of every stroke so that a replay repeats the
// jitter of the stroke as it was first drawn.
class BrushToolRandom {
public:
    static constexpr int kChannelCount = 10;
    static constexpr int kRotation = 0;
    static constexpr int kOpacity = 1;
    static constexpr int kThickness = 2;
    static constexpr int kScatter = 3;
    static constexpr int kSpacing = 4;
    static constexpr int kBlurring = 5;
    static constexpr int kHue = 6;
    static constexpr int kSaturation = 7;
    static constexpr int kBrightness = 8;

    BrushToolRandom();

    // In [0, 1): the next 24 bits of the channel's generator.
    float nextFloat(int channel);
    // The next 32 bits of the channel's generator with their bit order reversed, in [0, 1].
    float nextBitReversedFloat(int channel);
    void setSeed(int64_t seed);

private:
    brelo::Random& generator(int channel);

    std::array<brelo::Random, kChannelCount> generators;
};

}  // namespace veskpaint
