#include "brelo/geometry/HalfLine.h"

#include <cmath>

#include "brelo/geometry/Curve.h"
#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Line.h"
#include "brelo/geometry/Rectangle.h"

namespace brelo {

namespace {

constexpr double kHalfTurn = 180.0;

// Into [0, 360); an exact 0 stays as it is.
double normalizeDegrees(double degrees) {
    if (degrees == 0.0) {
        return degrees;
    }
    double r = std::fmod(degrees, kFullTurnDouble);
    if (r < 0.0) {
        r += kFullTurnDouble;
    }
    return r;
}

double directionDegrees(const Vector& from, const Vector& to) {
    const float dy = to.y - from.y;
    const float dx = to.x - from.x;
    return normalizeDegrees(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * 180.0 / kPiDouble);
}

bool inOpenInterval(double f, double lo, double hi) {
    return (f > lo && f < hi) || (f + kFullTurnDouble > lo && f + kFullTurnDouble < hi);
}

// One border hit of the clipping with its two strict half-tests.
struct Hit {
    bool exists = false;
    Vector point;
    bool forcedLow = false;
    bool forcedHigh = false;
};

}  // namespace

HalfLine::HalfLine(const Vector& originPoint, float degrees)
    : origin(originPoint),
      angle(degrees),
      cosine(std::cos(degreesToRadians(degrees))),
      sine(std::sin(degreesToRadians(degrees))) {}

int HalfLine::getCrossingSign(const Curve& segment) const {
    const double b = directionDegrees(origin, segment.getStartPoint());
    const double d = directionDegrees(origin, segment.getEndPoint());
    const double e = normalizeDegrees(d - b);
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
        return inOpenInterval(f, b, b + e) ? 1 : 0;
    }
    if (e == kHalfTurn) {
        if (f == b) {
            return 1;
        }
        if (f == d) {
            return -1;
        }
        return inOpenInterval(f, b, b + kHalfTurn) ? 1 : -1;
    }
    if (e > kHalfTurn) {
        if (f == b) {
            return 0;
        }
        if (f == d) {
            return -1;
        }
        return inOpenInterval(f, d, d + kFullTurnDouble - e) ? -1 : 0;
    }
    // An angle that is no number (NaN coordinates) crosses nothing.
    return 0;
}

bool HalfLine::getSegmentInRectangle(const Rectangle& rect, Line* out) const {
    const float left = rect.x;
    const float right = rect.x + rect.width;
    const float top = rect.y;
    const float bottom = rect.y + rect.height;
    const float ox = origin.x;
    const float oy = origin.y;

    Hit hitLeft;
    Hit hitRight;
    Hit hitTop;
    Hit hitBottom;
    if (cosine != 0.0f) {
        float t = (left - ox) / cosine;
        if (t > 0.0f) {
            hitLeft.exists = true;
            hitLeft.point = Vector(left, t * sine + oy);
        }
        t = (right - ox) / cosine;
        if (t > 0.0f) {
            hitRight.exists = true;
            hitRight.point = Vector(right, t * sine + oy);
        }
    }
    if (sine != 0.0f) {
        float t = (top - oy) / sine;
        if (t > 0.0f) {
            hitTop.exists = true;
            hitTop.point = Vector(t * cosine + ox, top);
        }
        t = (bottom - oy) / sine;
        if (t > 0.0f) {
            hitBottom.exists = true;
            hitBottom.point = Vector(t * cosine + ox, bottom);
        }
    }

    // A ray through a corner hits two border lines within rounding of each other; when
    // both hits lean the same way they become that exact corner.
    const bool originLeft = ox < left;
    const bool originRight = right < ox;
    const bool originTop = oy < top;
    const bool originBottom = bottom < oy;
    if (originLeft == originTop && hitLeft.exists && hitTop.exists &&
        (top < hitLeft.point.y) == (left < hitTop.point.x)) {
        hitLeft.point = hitTop.point = rect.getCornerPoint(0);
        hitLeft.forcedLow = true;
        hitTop.forcedLow = true;
    }
    if (originRight == originTop && hitRight.exists && hitTop.exists &&
        (top < hitRight.point.y) == (hitTop.point.x < right)) {
        hitRight.point = hitTop.point = rect.getCornerPoint(1);
        hitRight.forcedLow = true;
        hitTop.forcedHigh = true;
    }
    if (originLeft == originBottom && hitLeft.exists && hitBottom.exists &&
        (hitLeft.point.y < bottom) == (left < hitBottom.point.x)) {
        hitLeft.point = hitBottom.point = rect.getCornerPoint(2);
        hitLeft.forcedHigh = true;
        hitBottom.forcedLow = true;
    }
    if (originRight == originBottom && hitRight.exists && hitBottom.exists &&
        (hitRight.point.y < bottom) == (hitBottom.point.x < right)) {
        hitRight.point = hitBottom.point = rect.getCornerPoint(3);
        hitRight.forcedHigh = true;
        hitBottom.forcedHigh = true;
    }

    auto passesSide = [top, bottom](const Hit& hit) {
        return hit.exists && (hit.forcedLow || top < hit.point.y) && (hit.forcedHigh || hit.point.y < bottom);
    };
    auto passesTopOrBottom = [left, right](const Hit& hit) {
        return hit.exists && (hit.forcedLow || left < hit.point.x) && (hit.forcedHigh || hit.point.x < right);
    };
    Vector collected[4];
    int count = 0;
    auto collect = [&collected, &count](const Vector& p, bool unique) {
        if (unique) {
            for (int i = 0; i < count; ++i) {
                if (collected[i] == p) {
                    return;
                }
            }
        }
        collected[count++] = p;
    };
    if (passesSide(hitLeft)) {
        collect(hitLeft.point, false);
    }
    if (passesSide(hitRight)) {
        collect(hitRight.point, false);
    }
    if (passesTopOrBottom(hitTop)) {
        collect(hitTop.point, true);
    }
    if (passesTopOrBottom(hitBottom)) {
        collect(hitBottom.point, true);
    }

    const bool originInside = rect.state == Rectangle::kStateNormal && left <= ox && ox <= right && top <= oy &&
                              oy <= bottom;
    if (originInside || rect.state == Rectangle::kStateInfinite) {
        if (count != 1) {
            return false;
        }
        out->setStartPoint(origin);
        out->setEndPoint(collected[0]);
        return true;
    }
    if (count != 2) {
        return false;
    }
    const Vector toFirst = collected[0] - origin;
    const Vector toSecond = collected[1] - origin;
    const bool firstIsNearer = toFirst.dot(toFirst) < toSecond.dot(toSecond);
    out->setStartPoint(firstIsNearer ? collected[0] : collected[1]);
    out->setEndPoint(firstIsNearer ? collected[1] : collected[0]);
    return true;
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

}  // namespace brelo
