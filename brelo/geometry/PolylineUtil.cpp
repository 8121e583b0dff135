#include "brelo/geometry/PolylineUtil.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "brelo/geometry/CurveConnected.h"
#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Line.h"

namespace brelo {

namespace {

float reduceAngle(float degrees) {
    float reduced = std::fmod(degrees, kFullTurn);
    if (reduced < 0.0f) {
        reduced += kFullTurn;
    }
    return reduced;
}

// Whether angle lies on the arc from start to end, both ends included.
bool isOnArc(float angle, float start, float end) {
    if (start < end) {
        return start <= angle && angle <= end;
    }
    return angle >= start || angle <= end;
}

// Boundary angle -> summed counter; the map keeps the boundaries sorted and distinct.
using BoundaryCounts = std::map<float, int>;

}  // namespace

void intersectAngleRanges(float a0, float a1, float b0, float b1, std::vector<float>* out) {
    out->clear();
    if (a0 > a1 || b0 > b1) {
        return;
    }
    const float p0 = reduceAngle(a0);
    const float p1 = reduceAngle(a1);
    const float q0 = reduceAngle(b0);
    const float q1 = reduceAngle(b1);
    // A NaN or infinite end has no place on the circle; it would also break the ordering.
    if (std::isnan(p0) || std::isnan(p1) || std::isnan(q0) || std::isnan(q1)) {
        return;
    }
    if (a0 == a1) {
        bool meets;
        if (b0 == b1) {
            meets = p0 == q0;
        } else {
            meets = q0 == q1 || isOnArc(p0, q0, q1);
        }
        if (meets) {
            out->push_back(p0);
            out->push_back(p0);
        }
        return;
    }
    BoundaryCounts counts{{0.0f, 0}, {kFullTurn, 0}};
    counts[p0] += 1;
    counts[p1] -= 1;
    counts[q0] += 1;
    counts[q1] -= 1;
    // A range that wraps (or whose reduced ends coincide: a full circle) also covers the
    // stretch from 0 to 360 once more.
    if (p0 >= p1) {
        counts[0.0f] += 1;
        counts[kFullTurn] -= 1;
    }
    if (q0 >= q1) {
        counts[0.0f] += 1;
        counts[kFullTurn] -= 1;
    }
    int sum = 0;
    bool open = false;
    for (const auto& [boundary, count] : counts) {
        sum += count;
        if (!open && sum > 1) {
            out->push_back(boundary);
            open = true;
        } else if (open && sum < 2) {
            out->push_back(boundary);
            open = false;
        }
    }
}

void intersectAngleRangeSets(const std::vector<float>& a, const std::vector<float>& b, std::vector<float>* out) {
    BoundaryCounts counts{{0.0f, 0}, {kFullTurn, 0}};
    std::vector<float> overlap;
    for (size_t i = 0; i + 1 < a.size(); i += 2) {
        for (size_t j = 0; j + 1 < b.size(); j += 2) {
            intersectAngleRanges(a[i], a[i + 1], b[j], b[j + 1], &overlap);
            for (size_t k = 0; k + 1 < overlap.size(); k += 2) {
                counts[overlap[k]] += 1;
                counts[overlap[k + 1]] -= 1;
            }
        }
    }
    std::vector<float> result;
    int sum = 0;
    bool open = false;
    for (const auto& [boundary, count] : counts) {
        sum += count;
        if (!open && sum > 0) {
            result.push_back(boundary);
            open = true;
        } else if (open && sum == 0) {
            result.push_back(boundary);
            open = false;
        }
    }
    *out = std::move(result);
}

bool makeRegularPolygonPoints(int samplesPerEdge, const Vector& centre, const Vector& firstVertex, int sides,
                              bool negativeAngles, std::vector<Vector>* out) {
    std::vector<Vector> vertices{firstVertex};
    const Vector arm = firstVertex - centre;
    for (int k = 1; k < sides; ++k) {
        float degrees = static_cast<float>(k) * kFullTurn / static_cast<float>(sides);
        if (negativeAngles) {
            degrees = -degrees;
        }
        const float radians = degreesToRadians(degrees);
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        vertices.push_back(centre + Vector(c * arm.x - s * arm.y, c * arm.y + s * arm.x));
    }
    vertices.push_back(firstVertex);
    const int edges = std::max(sides, 0);
    if (samplesPerEdge > 0) {
        for (int k = 0; k < edges; ++k) {
            const Vector start = vertices[k];
            const Vector step = vertices[k + 1] - start;
            for (int j = 0; j < samplesPerEdge; ++j) {
                const float fraction = static_cast<float>(j);
                const float count = static_cast<float>(samplesPerEdge);
                out->push_back({step.x * fraction / count + start.x, step.y * fraction / count + start.y});
            }
        }
    }
    out->push_back(firstVertex);
    return true;
}

void removeCollinearPoints(const std::vector<Vector>& ring, std::vector<Vector>* out) {
    const size_t n = ring.size();
    if (n == 0) {
        return;
    }
    if (n == 1) {
        out->push_back(ring.front());
        return;
    }
    const auto isDropped = [&](size_t k) {
        return Line::isPointOnSegment(ring[(k + n - 1) % n], ring[(k + 1) % n], ring[k], false, nullptr);
    };
    std::vector<bool> dropped(n);
    size_t first = n;
    for (size_t k = 0; k < n; ++k) {
        dropped[k] = isDropped(k);
        if (!dropped[k] && first == n) {
            first = k;
        }
    }
    if (first == n) {
        out->push_back(ring.front());
        out->push_back(ring.back());
        return;
    }
    for (size_t step = 0; step < n; ++step) {
        const size_t k = (first + step) % n;
        if (!dropped[k]) {
            out->push_back(ring[k]);
        }
    }
}

void simplifyOutline(float radius, const std::vector<Vector>& outline, CurveConnected* out) {
    out->clearPoints();
    const size_t n = outline.size();
    if (n == 0) {
        out->setIsLoop(true);
        return;
    }
    const std::vector<float> fullCircle{0.0f, kFullTurn};
    std::vector<Vector> kept{outline.front()};
    size_t anchor = 0;
    std::vector<float> allowed = fullCircle;
    std::vector<float> cone(2);
    for (size_t i = 2; i <= n; ++i) {
        const Vector& point = outline[i % n];
        const Vector v = point - outline[anchor];
        const float distance = v.getLength();
        const float direction = radiansToDegrees(std::atan2(v.y, v.x));
        if (radius >= distance) {
            cone = fullCircle;
        } else {
            const float half = reduceAngle(radiansToDegrees(std::asin(radius / distance)));
            cone = {direction - half, direction + half};
        }
        intersectAngleRangeSets(allowed, cone, &allowed);
        // Does the line from the anchor towards this point pass within radius of every point
        // taken in since the anchor?
        const float towards = reduceAngle(direction);
        bool reachable = false;
        for (size_t k = 0; k + 1 < allowed.size(); k += 2) {
            if (allowed[k] <= towards && towards <= allowed[k + 1]) {
                reachable = true;
                break;
            }
        }
        if (!reachable) {
            kept.push_back(outline[i - 1]);
            anchor = i - 1;
            allowed = fullCircle;
        }
    }
    std::vector<Vector> result;
    removeCollinearPoints(kept, &result);
    out->setPoints(std::move(result));
    out->setIsLoop(true);
}

}  // namespace brelo
