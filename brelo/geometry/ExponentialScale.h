#pragma once

namespace brelo {

// Maps a linear position onto a value range along an exponential curve and back, so
// that equal movements change small values finely and large values coarsely. The
// curvature k bends the curve: the larger k, the smaller the values mid-range.
class ExponentialScale {
public:
    // For min < 0 each side of zero is scaled separately; the result is the magnitude.
    static double getValue(double position, double min, double max, double curvature);
    // The inverse of getValue; carries the sign of the value.
    static double getPosition(double value, double min, double max, double curvature);
    static double getValueCore(double position, double low, double high, double curvature);
    static double getPositionCore(double value, double low, double high, double curvature);
};

}  // namespace brelo
