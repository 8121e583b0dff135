#pragma once

#include "brelo/geometry/CurveParameter.h"

namespace brelo {

class Curve;

// One piece of a curve kept by a cut. The curve is borrowed unless the producer says
// otherwise; a whole curve is {curve, (0, 0, 0), end of curve}.
struct CurveSubset {
    const Curve* curve = nullptr;
    CurveParameter from;
    CurveParameter to;

    bool operator==(const CurveSubset& other) const = default;
};

}  // namespace brelo
