#pragma once

#include <limits>

namespace brelo {

// Closed interval of floats with an unset state (a NaN bound) and open ends (infinite
// bounds). Setters keep min below +infinity, max above -infinity and, when both are
// finite, min <= max; a pair that would break that is ignored.
class FloatRange {
public:
    float min = std::numeric_limits<float>::quiet_NaN();
    float max = std::numeric_limits<float>::quiet_NaN();

    FloatRange() = default;
    // A rejected pair leaves the range unset.
    FloatRange(float minValue, float maxValue);

    void set(float minValue, float maxValue);
    void setMin(float minValue);
    void setMax(float maxValue);
    void setUnbounded();
    void setUnset();
    void setAtLeast(float minValue);

    float clamp(float value) const;
    bool isValid() const;
    bool isUnset() const;
    bool isUnbounded() const;
    bool isMinInfinite() const;
    bool isMaxInfinite() const;

    bool operator==(const FloatRange& other) const;
    bool operator!=(const FloatRange& other) const { return !(*this == other); }
};

}  // namespace brelo
