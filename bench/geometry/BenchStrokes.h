#pragma once

#include <cmath>
#include <vector>

#include "brelo/engine/Random.h"
#include "brelo/geometry/Vector.h"

namespace brelo::bench {

// A stroke-like walk of count points from start, always from the same seed: the heading
// turns by up to half of turn either way at each point, and each step is minStep plus up to
// stepRange long.
inline std::vector<Vector> makeWanderingStroke(int count, const Vector& start, float turn, float minStep,
                                               float stepRange) {
    Random random(42);
    std::vector<Vector> points;
    Vector p = start;
    float heading = 0.0f;
    for (int i = 0; i < count; ++i) {
        points.push_back(p);
        heading += (random.nextFloat() - 0.5f) * turn;
        p += Vector(std::cos(heading), std::sin(heading)) * (minStep + random.nextFloat() * stepRange);
    }
    return points;
}

}  // namespace brelo::bench
