#include "brelo/geometry/HalfLine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "brelo/geometry/Curve.h"
#include "brelo/geometry/Line.h"
#include "brelo/geometry/Rectangle.h"

namespace brelo {

namespace {

constexpr float kPi = 3.1415927f;
constexpr double kPiDouble = 3.141592653589793;
constexpr double kFullTurn = 360.0;
constexpr double kHalfTurn = 180.0;

double reduceDegrees(double degrees) {
    double reduced = std::fmod(degrees, kFullTurn);
    if (reduced < 0.0) {
        reduced += kFullTurn;
    }
    return reduced;
}

// Angle in degrees, in [0, 360), from the origin to the point; differences in float.
double getAngleFrom(const Vector& origin, const Vector& point) {
    const float dx = point.x - origin.x;
    const float dy = point.y - origin.y;
    const double degrees = std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * kHalfTurn / kPiDouble;
    return degrees == 0.0 ? 0.0 : reduceDegrees(degrees);
}

bool isInsideOpen(double value, double low, double high) { return low < value && value < high; }

// A hit of the ray with one border line, with its two strict half-tests.
struct BorderHit {
    bool exists = false;
    Vector point;
    bool firstPassed = false;
    bool secondPassed = false;

    bool passes() const { return exists && firstPassed && secondPassed; }
};

}  // namespace

HalfLine::HalfLine(const Vector& originPoint, float degrees) : origin(originPoint), angle(degrees) {
    const float radians = degrees * kPi / 180.0f;
    cosine = std::cos(radians);
    sine = std::sin(radians);
}

String HalfLine::toString() const {
    String text = U"HalfLine(start=(";
    text += String::fromFloat(origin.x);
    text += U",";
    text += String::fromFloat(origin.y);
    text += U"), angle=";
    text += String::fromFloat(angle);
    text += U")";
    return text;
}

int HalfLine::getCrossingSign(const Curve& segment) const {
    const double b = getAngleFrom(origin, segment.getStartPoint());
    const double d = getAngleFrom(origin, segment.getEndPoint());
    const double e = reduceDegrees(d - b);
    const double f = angle;
    if (f == b && f == d) {
        return 0;
    }
    if (e < kHalfTurn) {
        if (f == b) {
            return 1;
        }
        if (f == d) {
            return 0;
        }
        return (isInsideOpen(f, b, b + e) || isInsideOpen(f + kFullTurn, b, b + e)) ? 1 : 0;
    }
    if (e == kHalfTurn) {
        // The origin lies on the segment between its ends.
        if (f == b) {
            return 1;
        }
        if (f == d) {
            return -1;
        }
        return (isInsideOpen(f, b, b + kHalfTurn) || isInsideOpen(f + kFullTurn, b, b + kHalfTurn)) ? 1 : -1;
    }
    if (f == b) {
        return 0;
    }
    if (f == d) {
        return -1;
    }
    const double sweep = kFullTurn - e;
    return (isInsideOpen(f, d, d + sweep) || isInsideOpen(f + kFullTurn, d, d + sweep)) ? -1 : 0;
}

bool HalfLine::getSegmentInRectangle(const Rectangle& rect, Line* out) const {
    const float left = rect.x;
    const float right = rect.x + rect.width;
    const float top = rect.y;
    const float bottom = rect.y + rect.height;
    const float ox = origin.x;
    const float oy = origin.y;
    BorderHit hitLeft;
    BorderHit hitRight;
    BorderHit hitTop;
    BorderHit hitBottom;
    if (cosine != 0.0f) {
        const float tLeft = (left - ox) / cosine;
        if (tLeft > 0.0f) {
            hitLeft = {true, {left, tLeft * sine + oy}};
        }
        const float tRight = (right - ox) / cosine;
        if (tRight > 0.0f) {
            hitRight = {true, {right, tRight * sine + oy}};
        }
    }
    if (sine != 0.0f) {
        const float tTop = (top - oy) / sine;
        if (tTop > 0.0f) {
            hitTop = {true, {tTop * cosine + ox, top}};
        }
        const float tBottom = (bottom - oy) / sine;
        if (tBottom > 0.0f) {
            hitBottom = {true, {tBottom * cosine + ox, bottom}};
        }
    }
    // First half-test: towards the top (side hits) or the left (top and bottom hits).
    for (BorderHit* side : {&hitLeft, &hitRight}) {
        side->firstPassed = top < side->point.y;
        side->secondPassed = side->point.y < bottom;
    }
    for (BorderHit* across : {&hitTop, &hitBottom}) {
        across->firstPassed = left < across->point.x;
        across->secondPassed = across->point.x < right;
    }
    // Hits on two adjacent border lines that agree about their shared corner become that
    // exact corner, so a ray through a corner (within rounding) meets it once.
    const bool originLeft = ox < left;
    const bool originRight = right < ox;
    const bool originTop = oy < top;
    const bool originBottom = bottom < oy;
    if (originLeft == originTop && hitLeft.exists && hitTop.exists &&
        (top < hitLeft.point.y) == (left < hitTop.point.x)) {
        hitLeft.point = hitTop.point = {left, top};
        hitLeft.firstPassed = hitTop.firstPassed = true;
    }
    if (originRight == originTop && hitRight.exists && hitTop.exists &&
        (top < hitRight.point.y) == (hitTop.point.x < right)) {
        hitRight.point = hitTop.point = {right, top};
        hitRight.firstPassed = hitTop.secondPassed = true;
    }
    if (originLeft == originBottom && hitLeft.exists && hitBottom.exists &&
        (hitLeft.point.y < bottom) == (left < hitBottom.point.x)) {
        hitLeft.point = hitBottom.point = {left, bottom};
        hitLeft.secondPassed = hitBottom.firstPassed = true;
    }
    if (originRight == originBottom && hitRight.exists && hitBottom.exists &&
        (hitRight.point.y < bottom) == (hitBottom.point.x < right)) {
        hitRight.point = hitBottom.point = {right, bottom};
        hitRight.secondPassed = hitBottom.secondPassed = true;
    }
    std::vector<Vector> collected;
    for (const BorderHit* hit : {&hitLeft, &hitRight, &hitTop, &hitBottom}) {
        if (!hit->passes()) {
            continue;
        }
        const bool repeated = (hit == &hitTop || hit == &hitBottom) &&
                              std::find(collected.begin(), collected.end(), hit->point) != collected.end();
        if (!repeated) {
            collected.push_back(hit->point);
        }
    }
    const bool originInside = (rect.state == Rectangle::kStateNormal && left <= ox && ox <= right && top <= oy &&
                               oy <= bottom) ||
                              rect.state == Rectangle::kStateInfinite;
    if (originInside) {
        if (collected.size() != 1) {
            return false;
        }
        out->setStartPoint(origin);
        out->setEndPoint(collected.front());
        return true;
    }
    if (collected.size() != 2) {
        return false;
    }
    const Vector first = collected[0] - origin;
    const Vector second = collected[1] - origin;
    // On a tie the second hit comes first.
    const bool firstNearer = first.dot(first) < second.dot(second);
    out->setStartPoint(firstNearer ? collected[0] : collected[1]);
    out->setEndPoint(firstNearer ? collected[1] : collected[0]);
    return true;
}

}  // namespace brelo
