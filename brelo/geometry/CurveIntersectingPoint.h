#pragma once

#include <cstdint>

#include "brelo/geometry/CurveParameter.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

// One meeting of a curve with a polygon's boundary. Lists of these are kept sorted along
// the curve (by segment, then ratio). Producers that do not pair crossings at polygon
// corners leave the four direction vectors zero.
struct CurveIntersectingPoint {
    // Not usable; classifiers produce it, crossing lists never hold it.
    static constexpr int32_t None = 0;
    // The curve meets the boundary and stays on the same side.
    static constexpr int32_t Touch = 1;
    // The curve passes from one side to the other.
    static constexpr int32_t Cross = 2;
    // The curve starts to run along the boundary (or crosses at a polygon corner and is
    // paired with the record after it).
    static constexpr int32_t RunStart = 3;
    // The curve leaves a run along the boundary, closing the piece opened before it.
    static constexpr int32_t RunEnd = 4;

    int32_t type = None;
    Vector point;
    CurveParameter parameter;
    // From the point back along the curve.
    Vector curveBackward;
    // From the point back along the polygon edge that ends there.
    Vector polygonBackward;
    // From the point forward along the curve.
    Vector curveForward;
    // From the point along the polygon edge that starts there.
    Vector polygonForward;
};

}  // namespace brelo
