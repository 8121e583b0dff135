#include "brelo/geometry/ThinArrow.h"

#include <algorithm>
#include <cmath>

#include "brelo/geometry/BezierCubicConnected.h"
#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Line.h"
#include "brelo/geometry/Polyline.h"

namespace brelo {

namespace {

// The barbs open this far to either side of the line back from the tip.
constexpr float kBarbTurn = 0.5235988f;
constexpr float kBarbSpread = 1.0471976f;
constexpr float kBarbFraction = 6.0f;
// Segments that stay straight at the end of a chain with a straight tail.
constexpr int kStraightTailPoints = 5;

Vector turnedByRadians(const Vector& v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector shaftPoint(const ArrowChord& chord, const Vector& control, float t) {
    return (chord.tip - control) * (t * t) + (control - chord.start) * (2.0f * t - t * t) + chord.start;
}

float degreesOf(const Vector& v) { return radiansToDegrees(std::atan2(v.y, v.x)); }

}  // namespace

float ArrowHead::mirrorSecondWing(const Vector& start, const Vector& tip, const Vector& control) {
    Vector tangent;
    ThinArrow::getEndTangent(start, tip, control, &tangent);
    const Vector r = -tangent;
    const float phi = degreesToRadians(degreesOf(r) - degreesOf(wing1));
    const Vector v(std::cos(phi) * r.x - std::sin(phi) * r.y, std::cos(phi) * r.y + std::sin(phi) * r.x);
    const float l = wing1.getLength();
    const float length = v.getLength();
    wing2 = length != 0.0f ? v / length * l : Vector(l, 0.0f);
    return length;
}

ThinArrow::ThinArrow(const Vector& startPoint, const Vector& tip, const Vector& controlPoint, const ArrowHead& head)
    : Bezier(startPoint, controlPoint, tip), wing1(head.wing1), wing2(head.wing2) {}

std::unique_ptr<Curve> ThinArrow::clone() const { return std::make_unique<ThinArrow>(*this); }

String ThinArrow::getClassName() const { return U"ThinArrow"; }

ArrowHead ThinArrow::getArrowHead() const { return {kArrowKind, wing1, wing2}; }

void ThinArrow::setArrowHead(const ArrowHead& head) {
    wing1 = head.wing1;
    wing2 = head.wing2;
}

bool ThinArrow::getArrowPoints(int n, bool withHead, bool closedHead, std::vector<Vector>* out) const {
    const ArrowChord chord{getStartPoint(), getEndPoint()};
    const ArrowHead head = getArrowHead();
    float limit = 1.0f;
    if (closedHead) {
        getShaftLimit(chord, getControl(), head, &limit);
    }
    sampleShaft(n, chord, getControl(), limit, out);
    if (withHead && !out->empty()) {
        appendHead(chord, getControl(), head, out->back(), closedHead, out);
    }
    return true;
}

ArrowHead ThinArrow::createArrowHead(const ArrowChord& chord, int kind) {
    const Vector d = chord.start - chord.tip;
    ArrowHead head;
    head.kind = kind;
    head.wing1 = turnedByRadians(d, -kBarbTurn) / kBarbFraction;
    head.wing2 = turnedByRadians(head.wing1, kBarbSpread);
    return head;
}

int ThinArrow::getPartCount(int kind) {
    if (kind == 0) {
        return 2;
    }
    return kind == 1 || kind == 2 ? 3 : 0;
}

void ThinArrow::getHeadPart(const ArrowChord& chord, const ArrowHead& head, int part, bool closed,
                            std::vector<Vector>* out) {
    out->clear();
    const Vector t = chord.tip;
    const Vector w1 = t + head.wing1;
    const Vector w2 = t + head.wing2;
    switch (head.kind) {
        case 0:
            if (part == 1) {
                *out = closed ? std::vector<Vector>{w1, t, w2, w1} : std::vector<Vector>{w1, t, w2};
            }
            break;
        case 1:
            if (part == 1) {
                *out = closed ? std::vector<Vector>{t, w1, w2} : std::vector<Vector>{t, w1};
            } else if (part == 2) {
                *out = {t, w2};
            }
            break;
        case 2:
            if (part == 1) {
                *out = closed ? std::vector<Vector>{w2, w1, t} : std::vector<Vector>{w1, t};
            } else if (part == 2) {
                *out = {w2, t};
            }
            break;
        default:
            break;
    }
}

void ThinArrow::getClosedHead(const ArrowChord& chord, ArrowHead* head, bool keepHead, std::vector<Vector>* out) {
    if (!keepHead) {
        *head = createArrowHead(chord, head->kind);
    }
    const Vector t = chord.tip;
    out->insert(out->end(), {t + head->wing1, t, t + head->wing2});
    out->push_back(out->front());
}

void ThinArrow::sampleShaft(int n, const ArrowChord& chord, const Vector& control, float limit,
                            std::vector<Vector>* out) {
    const int steps = std::max(n, 1);
    for (int i = 0; i <= steps; ++i) {
        out->push_back(shaftPoint(chord, control, static_cast<float>(i) * limit / static_cast<float>(steps)));
    }
}

void ThinArrow::appendHead(const ArrowChord& chord, const Vector& control, const ArrowHead& head,
                           const Vector& lastShaftPoint, bool closed, std::vector<Vector>* out) {
    const Vector t = chord.tip;
    const Vector w1 = t + head.wing1;
    const Vector w2 = t + head.wing2;
    if (!closed) {
        out->insert(out->end(), {w1, t, w2});
        return;
    }
    const float l = Line::getPointDistance(w1, t, lastShaftPoint, true);
    const float m = Line::getPointDistance(t, w2, lastShaftPoint, true);
    const float o = Line::getPointDistance(w2, w1, lastShaftPoint, true);
    if (l <= m && l <= o) {
        out->insert(out->end(), {w1, w2, t});
    } else if (m <= o) {
        out->insert(out->end(), {t, w1, w2});
    } else {
        out->insert(out->end(), {w1, t, w2});
    }
    out->push_back(lastShaftPoint);
}

bool ThinArrow::createArrowPoints(int n, const ArrowChord& chord, Vector* controlOffset, bool withHead, bool keepHead,
                                  std::vector<Vector>* out, ArrowHead* head, bool closedHead) {
    if (!keepHead) {
        *head = createArrowHead(chord, head->kind);
        *controlOffset = Vector();
    }
    const Vector control = (chord.start + chord.tip) / 2.0f + *controlOffset;
    float limit = 1.0f;
    if (closedHead) {
        getShaftLimit(chord, control, *head, &limit);
    }
    sampleShaft(n, chord, control, limit, out);
    if (withHead && !out->empty()) {
        appendHead(chord, control, *head, out->back(), closedHead, out);
    }
    return true;
}

void ThinArrow::getShaftLimit(const ArrowChord& chord, const Vector& control, const ArrowHead& head, float* limit) {
    Vector tangent;
    getEndTangent(chord.start, chord.tip, control, &tangent);
    const Vector t = chord.tip;
    std::vector<Vector> triangle{t, t + head.wing1, t + head.wing2};
    const Vector centroid = (triangle[0] + triangle[1] + triangle[2]) / 3.0f;
    if ((centroid - t).dot(tangent) > 0.0f) {
        *limit = 1.0f;
        return;
    }
    Polyline polygon(std::move(triangle));
    polygon.setIsLoop(true);
    if (!polygon.isCounterClockwise()) {
        std::vector<Vector> reversed(polygon.getPoints().rbegin(), polygon.getPoints().rend());
        polygon.setPoints(std::move(reversed));
    }
    const std::vector<Vector>& corners = polygon.getPoints();
    bool startsInside = !corners.empty();
    for (size_t i = 0; i < corners.size() && startsInside; ++i) {
        const Vector& p = corners[i];
        const Vector& next = corners[(i + 1) % corners.size()];
        startsInside = (next - p).crossPrecise(chord.start - p) >= 0.0;
    }
    findEntryParameter(Bezier(chord.start, control, chord.tip), polygon, startsInside, limit);
}

void ThinArrow::findEntryParameter(const Bezier& shaft, const Polyline& convexPolygon, bool startsInside,
                                   float* parameter) {
    const auto inside = [&](float t) {
        Vector p;
        shaft.evaluate(t, &p);
        return convexPolygon.containsPointConvex(p);
    };
    bool previous = startsInside;
    bool recorded = false;
    float largest = 0.0f;
    for (int i = 1; i <= kEntrySamples; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(kEntrySamples);
        const bool now = inside(t);
        if (!previous && now) {
            float lo = static_cast<float>(i - 1) / static_cast<float>(kEntrySamples);
            float hi = t;
            while (hi - lo > kEntryResolution) {
                const float mid = (lo + hi) / 2.0f;
                if (inside(mid)) {
                    hi = mid;
                } else {
                    lo = mid;
                }
            }
            largest = recorded ? std::max(largest, lo) : lo;
            recorded = true;
        }
        previous = now;
    }
    *parameter = recorded ? largest : 1.0f;
}

void ThinArrow::getEndTangent(const Vector& start, const Vector& tip, const Vector& control, Vector* out) {
    Bezier(start, control, tip).evaluateDerivative(1.0f, out);
}

float ThinArrow::getHeadAngle(const Vector& start, const Vector& tip, const Vector& control, const Vector& wing,
                              float* out) {
    Vector tangent;
    getEndTangent(start, tip, control, &tangent);
    const float wingAngle = degreesOf(wing);
    *out = degreesOf(-tangent) - wingAngle;
    return wingAngle;
}

RotatedRectangle ThinArrow::getArrowBounds(const Vector& start, const Vector& tip, const Vector& controlOffset,
                                          const ArrowHead& head, float angleDegrees) {
    const Bezier shaft(start, (start + tip) / 2.0f + controlOffset, tip);
    RotatedRectangle bounds;
    bounds.angle = angleDegrees;
    if (const Polyline* outline = shaft.getApproximatePolyline(0)) {
        for (const Vector& p : outline->getPoints()) {
            bounds.unionWithPoint(p);
        }
    }
    bounds.unionWithPoint(tip + head.wing1);
    bounds.unionWithPoint(tip + head.wing2);
    return bounds;
}

void ThinArrow::calculateControlPoints(const std::vector<Vector>& points, std::vector<Vector>* out, bool loop,
                                       bool straightTailOnly) {
    const int k = static_cast<int>(points.size());
    std::vector<Vector> pointList = points;
    const BezierCubicConnected chain(std::move(pointList), BezierCubicConnected::ControlMethodRounder, loop, false, {});
    out->clear();
    std::vector<Vector> controls;
    chain.updateExplicitControls(&controls, {});
    if (k < 2 || static_cast<int>(controls.size()) != 2 * (k - 1)) {
        return;
    }
    const int s = straightTailOnly ? std::max(k - kStraightTailPoints, 0) : 0;
    const auto at = [&points](int i) { return points[static_cast<size_t>(i)]; };
    if (straightTailOnly && s >= 1) {
        controls[static_cast<size_t>(2 * (s - 1) + 1)] = at(s - 1) + (at(s) - at(s - 1)) * (2.0f / 3.0f);
    }
    for (int j = s; j <= k - 2; ++j) {
        controls[static_cast<size_t>(2 * j)] = at(j) + (at(j + 1) - at(j)) / 3.0f;
        controls[static_cast<size_t>(2 * j + 1)] = at(j) + (at(j + 1) - at(j)) * (2.0f / 3.0f);
    }
    *out = std::move(controls);
}

}  // namespace brelo
