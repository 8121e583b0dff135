#include "brelo/geometry/FloatRange.h"

#include <cmath>
#include <limits>

#include "brelo/geometry/GeometryMath.h"

namespace brelo {

namespace {

bool isPositiveInfinity(float value) { return value == kFloatInfinity; }
bool isNegativeInfinity(float value) { return value == -kFloatInfinity; }

}  // namespace

FloatRange::FloatRange(float minValue, float maxValue) { set(minValue, maxValue); }

void FloatRange::set(float minValue, float maxValue) {
    if (isPositiveInfinity(minValue) || isNegativeInfinity(maxValue)) {
        return;
    }
    if (std::isfinite(minValue) && std::isfinite(maxValue) && maxValue < minValue) {
        return;
    }
    min = minValue;
    max = maxValue;
}

void FloatRange::setMin(float minValue) {
    if (isPositiveInfinity(minValue)) {
        return;
    }
    if (std::isfinite(minValue) && std::isfinite(max) && minValue > max) {
        return;
    }
    min = minValue;
}

void FloatRange::setMax(float maxValue) {
    if (isNegativeInfinity(maxValue)) {
        return;
    }
    if (std::isfinite(maxValue) && std::isfinite(min) && maxValue < min) {
        return;
    }
    max = maxValue;
}

void FloatRange::setUnbounded() { set(-kFloatInfinity, kFloatInfinity); }

void FloatRange::setUnset() {
    set(std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN());
}

void FloatRange::setAtLeast(float minValue) {
    if (std::isfinite(minValue)) {
        set(minValue, kFloatInfinity);
    }
}

float FloatRange::clamp(float value) const {
    if (isUnset() || isUnbounded()) {
        return value;
    }
    if (std::isfinite(min) && value < min) {
        value = min;
    }
    if (std::isfinite(max) && value > max) {
        value = max;
    }
    return value;
}

bool FloatRange::isValid() const { return !(std::isfinite(min) && std::isfinite(max) && max < min); }

bool FloatRange::isUnset() const { return std::isnan(min) || std::isnan(max); }

bool FloatRange::isUnbounded() const { return std::isinf(min) && std::isinf(max); }

bool FloatRange::isMinInfinite() const { return std::isinf(min); }

bool FloatRange::isMaxInfinite() const { return std::isinf(max); }

bool FloatRange::operator==(const FloatRange& other) const {
    if (isUnset() || other.isUnset()) {
        return isUnset() == other.isUnset();
    }
    if (isUnbounded() || other.isUnbounded()) {
        return isUnbounded() == other.isUnbounded();
    }
    if (std::isinf(min) != std::isinf(other.min)) {
        return false;
    }
    if (!std::isinf(min) && min != other.min) {
        return false;
    }
    if (std::isinf(max) && std::isinf(other.max)) {
        return true;
    }
    return std::isfinite(max) && std::isfinite(other.max) && max == other.max;
}

}  // namespace brelo
