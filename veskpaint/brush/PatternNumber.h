#pragma once

#include <cstdint>

namespace veskpaint {

// How presets and older data name a pattern: a built-in index of its kind's table, or the
// number of an online pattern on the service.
struct PatternNumber {
    int32_t number = 0;
    bool isCustom = false;

    bool operator==(const PatternNumber& other) const = default;
};

constexpr PatternNumber makeBuiltInPatternNumber(int32_t number) { return PatternNumber{number, false}; }
constexpr PatternNumber makeCustomPatternNumber(int32_t number) { return PatternNumber{number, true}; }

}  // namespace veskpaint
