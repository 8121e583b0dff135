#include "brelo/geometry/ExponentialScale.h"

#include <cmath>

namespace brelo {

namespace {

constexpr double kCurvatureBase = 0.1;
constexpr double kE = 2.718281828459045;

// The side of zero that a signed argument falls on: its magnitude is mapped over
// [0, far end of that side].
double sideEnd(double argument, double min, double max) { return argument < 0.0 ? -min : max; }

}  // namespace

double ExponentialScale::getValueCore(double position, double low, double high, double curvature) {
    if (low == high) {
        return low;
    }
    const double p = std::pow(kCurvatureBase, curvature);
    const double ratio = ((p + 1.0) * high - low) / (p * high);
    const double s = (position - low) / (high - low);
    return p * high * std::pow(kE, s * std::log(ratio)) - p * high + low;
}

double ExponentialScale::getPositionCore(double value, double low, double high, double curvature) {
    if (low == high) {
        return low;
    }
    const double p = std::pow(kCurvatureBase, curvature);
    return std::log((p * high + value - low) / (p * high)) / std::log(((p + 1.0) * high - low) / (p * high)) *
               (high - low) +
           low;
}

double ExponentialScale::getValue(double position, double min, double max, double curvature) {
    if (min >= 0.0) {
        return getValueCore(position, min, max, curvature);
    }
    return getValueCore(std::fabs(position), 0.0, sideEnd(position, min, max), curvature);
}

double ExponentialScale::getPosition(double value, double min, double max, double curvature) {
    if (min >= 0.0) {
        return getPositionCore(value, min, max, curvature);
    }
    const double magnitude = getPositionCore(std::fabs(value), 0.0, sideEnd(value, min, max), curvature);
    return value < 0.0 ? -magnitude : magnitude;
}

}  // namespace brelo
