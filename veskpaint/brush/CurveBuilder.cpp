#include "veskpaint/brush/CurveBuilder.h"

#include <cstddef>

#include "brelo/geometry/Bezier.h"
#include "brelo/geometry/BezierCubic.h"
#include "brelo/geometry/Line.h"
#include "veskpaint/brush/BrushTool.h"

namespace veskpaint {

namespace {

brelo::Vector positionOf(const TouchPoint& p) { return {p.x, p.y}; }

TouchPoint midpointOf(const TouchPoint& a, const TouchPoint& b) {
    TouchPoint m;
    BrushTool::interpolateTouchPoint(&m, a, b, 0.5);
    return m;
}

}  // namespace

std::unique_ptr<brelo::Curve> CurveBuilder::createNextCurve(int32_t curveType, bool final,
                                                            const std::vector<TouchPoint>& points,
                                                            const std::vector<brelo::Vector>& controlPoints,
                                                            int32_t* index) {
    const auto n = static_cast<int32_t>(points.size());
    const int32_t i = *index;
    if (i < 0) {
        return nullptr;
    }
    std::unique_ptr<brelo::Curve> curve;
    if (curveType == kCatmullRom || curveType == kRounder) {
        const int32_t lastIndex = final ? n - 2 : n - 3;
        if (n < 2 || i > lastIndex) {
            return nullptr;
        }
        curve = createCubicSegment(final && i == n - 2, points, controlPoints, i);
    } else {
        const int32_t lastIndex = final ? n - 1 : n - 2;
        if (n < 2 || i > lastIndex) {
            return nullptr;
        }
        curve = createMidpointSegment(final && i == n - 1, points, i);
    }
    *index = i + 1;
    return curve;
}

std::unique_ptr<brelo::Curve> CurveBuilder::createMidpointSegment(bool last, const std::vector<TouchPoint>& p,
                                                                  int32_t i) {
    const auto at = [&](int32_t k) -> const TouchPoint& { return p[static_cast<size_t>(k)]; };
    const TouchPoint start = i == 0 ? at(0) : midpointOf(at(i - 1), at(i));
    const TouchPoint end = last ? at(static_cast<int32_t>(p.size()) - 1) : midpointOf(at(i), at(i + 1));
    startPoint = start;
    endPoint = end;
    if (i == 0 || last) {
        isLastSegment = i != 0;
        return std::make_unique<brelo::Line>(positionOf(start), positionOf(end));
    }
    isLastSegment = false;
    return std::make_unique<brelo::Bezier>(positionOf(start), positionOf(at(i)), positionOf(end));
}

// Without given controls the tangents are those of the uniform Catmull-Rom spline; the open
// ends get zero tangents. The rounder fit uses the same controls until its own rule is wired.
std::unique_ptr<brelo::Curve> CurveBuilder::createCubicSegment(bool last, const std::vector<TouchPoint>& p,
                                                               const std::vector<brelo::Vector>& controlPoints,
                                                               int32_t i) {
    const auto at = [&](int32_t k) { return positionOf(p[static_cast<size_t>(k)]); };
    const brelo::Vector before = i > 0 ? at(i - 1) : at(1);
    const brelo::Vector after = last ? at(i) : at(i + 2);
    brelo::Vector c1;
    brelo::Vector c2;
    if (static_cast<size_t>(2 * i + 1) < controlPoints.size()) {
        c1 = controlPoints[static_cast<size_t>(2 * i)];
        c2 = controlPoints[static_cast<size_t>(2 * i + 1)];
    } else {
        c1 = at(i) + (at(i + 1) - before) / 6.0f;
        c2 = at(i + 1) + (at(i) - after) / 6.0f;
    }
    startPoint = p[static_cast<size_t>(i)];
    endPoint = p[static_cast<size_t>(i + 1)];
    isLastSegment = last;
    return std::make_unique<brelo::BezierCubic>(at(i), at(i + 1), c1, c2);
}

}  // namespace veskpaint
