#pragma once

#include <cstdint>

namespace veskpaint {

// Keys of the scrambled sky samples: the generator of the data files scrambles with them
// and the texture table reads with them, so they change only together with those files.
constexpr uint64_t kAnimeDaySeed = 0x5DA7C0FFEE0A1E01ULL;
constexpr uint64_t kAnimeEveningSeed = 0x3E4E11A9B0C7D202ULL;
constexpr uint64_t kAnimeNightSeed = 0x1A7E5EED90F3AB03ULL;

}  // namespace veskpaint
