#pragma once

#include <cstdint>
#include <vector>

namespace brelo {

// Checks ICC profile headers before a profile reaches the colour-management library.
class IccUtil {
public:
    static constexpr int32_t kColorSpaceRgb = 0;
    static constexpr int32_t kColorSpaceCmyk = 1;
    static constexpr int32_t kColorSpaceOther = 4;

    static bool isValidIccFile(const std::vector<uint8_t>& data);
    // kColorSpaceRgb, kColorSpaceCmyk, or kColorSpaceOther for every other or unreadable profile.
    static int32_t getColorSpaceType(const std::vector<uint8_t>& data);
};

}  // namespace brelo
