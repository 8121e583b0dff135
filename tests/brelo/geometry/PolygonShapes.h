#pragma once

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "brelo/engine/Random.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/geometry/Vector.h"

namespace brelo::testing {

// Twice the signed area (positive counter-clockwise with y up), in double.
inline double signedAreaOf(const std::vector<Vector>& points) {
    double sum = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector& p = points[i];
        const Vector& q = points[(i + 1) % points.size()];
        sum += static_cast<double>(p.x) * q.y - static_cast<double>(q.x) * p.y;
    }
    return sum / 2.0;
}

// A star-shaped polygon around centre: counter-clockwise, simple, with radii drawn between
// minRadius and maxRadius. With grid > 0 the points snap to multiples of it, which gives
// equal heights, collinear edges and repeated points.
inline std::vector<Vector> makeStarPolygon(Random* random, int count, const Vector& centre, float minRadius,
                                           float maxRadius, float grid = 0.0f) {
    std::vector<Vector> points;
    points.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float angle = (static_cast<float>(i) + 0.5f * random->nextFloat()) * 2.0f *
                            std::numbers::pi_v<float> / static_cast<float>(count);
        const float radius = minRadius + (maxRadius - minRadius) * random->nextFloat();
        Vector p(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
        if (grid > 0.0f) {
            p = Vector(std::round(p.x / grid) * grid, std::round(p.y / grid) * grid);
        }
        points.push_back(p);
    }
    return points;
}

// A polyline through the points, closed back to the first.
inline Polyline makeClosedPolygon(std::vector<Vector> points) {
    Polyline polygon(std::move(points));
    polygon.setIsLoop(true);
    return polygon;
}

// The closed outline of the axis-aligned rectangle from (x0, y0) to (x1, y1), in the order
// (x0, y0), (x1, y0), (x1, y1), (x0, y1).
inline Polyline makeClosedRectangle(float x0, float y0, float x1, float y1) {
    return makeClosedPolygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

}  // namespace brelo::testing
