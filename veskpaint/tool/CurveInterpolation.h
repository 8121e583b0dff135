#pragma once

#include <cstdint>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "veskpaint/tool/FigureTouchPoint.h"

namespace veskpaint {

struct CurveInterpolationParameters;

// Samples the pieces that the brush tools' curve builder lays through a figure's points, so
// that a figure's brush path follows the same curve as a stroke drawn through those points.
class CurveInterpolation {
public:
    // Each piece sampled at j / density (j = 0 .. density - 1), the last piece also at its end;
    // fewer than two points give the first point alone. A closed list gets the piece back to
    // its first point.
    static std::vector<brelo::Vector> interpolatePoints(int32_t density, const CurveInterpolationParameters& parameters,
                                                        bool closed, const std::vector<brelo::Vector>& points,
                                                        const std::vector<brelo::Vector>& handles);
    // The same positions as canvas points, the i-th of n at startTime + i (endTime - startTime) / n.
    static void interpolateTouchPoints(int32_t density, double startTime, double endTime,
                                       const CurveInterpolationParameters& parameters, bool closed,
                                       const std::vector<brelo::Vector>& points,
                                       const std::vector<brelo::Vector>& handles, FigurePointLists* out);
};

}  // namespace veskpaint
