#include "brelo/geometry/BezierCubicConnected.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brelo {

namespace {

// Below this sine the corner counts as a straight pass.
constexpr float kStraightSine = 0.01f;
// pi / 8: the handle angle of a right-angle corner, used for every sharper one.
constexpr float kRightAngleQuarter = 0.3926991f;
constexpr float kMinimumCosine = 0.01f;
// End handles turn by at most this many degrees away from the next point.
constexpr float kEndHandleTurn = 45.0f;

float toRadians(float degrees) { return degrees * std::numbers::pi_v<float> / 180.0f; }

Vector rotatedBy(const Vector& v, float degrees) {
    const float c = std::cos(toRadians(degrees));
    const float s = std::sin(toRadians(degrees));
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

BezierCubicConnected::BezierCubicConnected(std::vector<Vector>&& pointList, int32_t method, bool loop, bool velocity,
                                           std::vector<Vector>&& controlList)
    : CurveConnected(std::move(pointList)), methodType(method), controls(std::move(controlList)) {
    setIsLoop(loop);
    hasVelocity = velocity;
    autoControls = controls.empty();
}

std::unique_ptr<Curve> BezierCubicConnected::clone() const { return std::make_unique<BezierCubicConnected>(*this); }

String BezierCubicConnected::getClassName() const { return U"BezierCubicConnected"; }

void BezierCubicConnected::appendMethodType(String* out) const {
    switch (methodType) {
        case ControlMethodCatmullRom:
            out->append(U"ControlMethodCatmullRom");
            break;
        case ControlMethodMethodMild:
            out->append(U"ControlMethodMethodMild");
            break;
        case ControlMethodMethodHard:
            out->append(U"ControlMethodMethodHard");
            break;
        case ControlMethodRounder:
            out->append(U"ControlMethodRounder");
            break;
        default:
            out->append(U"Unknown");
            break;
    }
}

bool BezierCubicConnected::getIsPassedPointsMethod() const { return true; }

int BezierCubicConnected::getSegmentCount() const { return std::max(getPointCount() - 1, 0); }

void BezierCubicConnected::getMethodControls(int i, Vector* start, Vector* end, Vector* control1,
                                             Vector* control2) const {
    if (methodType == ControlMethodCatmullRom) {
        getCatmullRomControls(i, start, end, control1, control2);
    } else if (methodType == ControlMethodRounder) {
        getRoundedControls(i, start, end, control1, control2);
    } else {
        *start = points[static_cast<size_t>(i)];
        *end = points[static_cast<size_t>(i) + 1];
    }
}

void BezierCubicConnected::getSegmentControls(int i, Vector* start, Vector* end, Vector* control1,
                                              Vector* control2) const {
    if (i < 0 || i >= getSegmentCount()) {
        return;
    }
    if (controls.size() >= static_cast<size_t>(2 * i + 2)) {
        *start = points[static_cast<size_t>(i)];
        *end = points[static_cast<size_t>(i) + 1];
        *control1 = controls[static_cast<size_t>(2 * i)];
        *control2 = controls[static_cast<size_t>(2 * i + 1)];
        return;
    }
    getMethodControls(i, start, end, control1, control2);
}

std::unique_ptr<BezierCubic> BezierCubicConnected::getSegmentCubic(int i) const {
    if (i < 0 || i >= getSegmentCount()) {
        return nullptr;
    }
    Vector start;
    Vector end;
    Vector control1;
    Vector control2;
    getSegmentControls(i, &start, &end, &control1, &control2);
    return std::make_unique<BezierCubic>(start, end, control1, control2);
}

std::unique_ptr<Curve> BezierCubicConnected::getSegmentCurve(int index) const {
    if (index < 0 || index >= getSegmentCount()) {
        return nullptr;
    }
    Vector start = points[static_cast<size_t>(index)];
    Vector end = points[static_cast<size_t>(index) + 1];
    Vector control1;
    Vector control2;
    // An explicit list that lost entries falls back to the method instead of reading past it.
    if (!autoControls && controls.size() >= static_cast<size_t>(2 * index + 2)) {
        control1 = controls[static_cast<size_t>(2 * index)];
        control2 = controls[static_cast<size_t>(2 * index + 1)];
    } else {
        getMethodControls(index, &start, &end, &control1, &control2);
    }
    return std::make_unique<BezierCubic>(start, end, control1, control2);
}

void BezierCubicConnected::getCatmullRomControls(int i, Vector* start, Vector* end, Vector* control1,
                                                 Vector* control2) const {
    const int n = getPointCount();
    const int count = getSegmentCount();
    if (i < 0 || i >= count) {
        return;
    }
    const auto at = [this](int k) { return points[static_cast<size_t>(k)]; };
    const bool closed = getIsClosed();
    *start = at(i);
    *end = at(i + 1);
    if (i > 0) {
        *control1 = at(i) + (at(i + 1) - at(i - 1)) / 6.0f;
    } else if (closed) {
        *control1 = at(0) + (at(1) - at(std::max(n - 2, 0))) / 6.0f;
    } else {
        *control1 = hasVelocity ? at(0) + (at(1) - at(0)) / 3.0f : at(0);
    }
    if (i < count - 1) {
        *control2 = at(i + 1) - (at(i + 2) - at(i)) / 6.0f;
    } else if (closed) {
        *control2 = at(i + 1) + (at(i) - at(1)) / 6.0f;
    } else {
        *control2 = hasVelocity ? at(i + 1) + (at(i) - at(i + 1)) / 3.0f : at(i + 1);
    }
}

void BezierCubicConnected::getRoundedControls(int i, Vector* start, Vector* end, Vector* control1,
                                              Vector* control2) const {
    const int n = getPointCount();
    const int count = getSegmentCount();
    if (i < 0 || i >= count) {
        return;
    }
    const auto at = [this](int k) { return points[static_cast<size_t>(k)]; };
    const bool closed = getIsClosed();
    *start = at(i);
    *end = at(i + 1);
    Vector prev = i > 0 ? at(i - 1) : (closed ? at(std::max(n - 2, 0)) : at(n - 1));
    Vector next = i < count - 1 ? at(i + 2) : (closed ? at(1) : at(0));
    Vector unused;
    if (i == 0 && !closed) {
        getRoundedEndHandle(at(i), at(i + 1), next, control1);
    } else {
        getRoundedHandles(prev, at(i), at(i + 1), &unused, control1);
    }
    if (i == count - 1 && !closed) {
        getRoundedEndHandle(at(i + 1), at(i), prev, control2);
    } else {
        getRoundedHandles(at(i), at(i + 1), next, control2, &unused);
    }
}

void BezierCubicConnected::evaluateExtrapolated(float t, Vector* out) const {
    const int n = getPointCount();
    if ((t >= 0.0f && t <= 1.0f) || n < 2) {
        evaluate(t, out);
        return;
    }
    if (t < 0.0f) {
        if (const std::unique_ptr<Curve> first = getSegmentCurve(0)) {
            first->evaluate(t, out);
        }
    } else if (const std::unique_ptr<Curve> last = getSegmentCurve(n - 2)) {
        last->evaluate(static_cast<float>(n - 1) * t - static_cast<float>(n - 2), out);
    }
}

void BezierCubicConnected::evaluateExtended(float t, Vector* out) const {
    const int n = getPointCount();
    if ((t >= 0.0f && t <= 1.0f) || n < 2) {
        evaluate(t, out);
        return;
    }
    if (t < 0.0f) {
        getSegmentCubic(0)->evaluateExtended(static_cast<float>(n - 1) * t, out);
    } else {
        getSegmentCubic(n - 2)->evaluateExtended(static_cast<float>(n - 1) * t - static_cast<float>(n - 2), out);
    }
}

void BezierCubicConnected::setExplicitControls(BezierCubicConnected* chain, std::vector<Vector>&& controlList) {
    if (controlList.empty()) {
        return;
    }
    chain->autoControls = false;
    chain->controls = std::move(controlList);
    chain->clearCache();
}

void BezierCubicConnected::updateExplicitControls(std::vector<Vector>* controlList,
                                                  const std::vector<int>& changedPoints) const {
    const int count = getSegmentCount();
    const bool byMethod = methodType == ControlMethodCatmullRom || methodType == ControlMethodRounder;
    const auto controlsOf = [&](int i, Vector* c1, Vector* c2) {
        Vector start;
        Vector end;
        if (byMethod) {
            getMethodControls(i, &start, &end, c1, c2);
        }
    };
    if (changedPoints.empty()) {
        controlList->clear();
        controlList->reserve(static_cast<size_t>(2 * count));
        for (int i = 0; i < count; ++i) {
            Vector c1;
            Vector c2;
            controlsOf(i, &c1, &c2);
            controlList->push_back(c1);
            controlList->push_back(c2);
        }
        return;
    }
    const bool closed = getIsClosed();
    for (int a : changedPoints) {
        Vector c1;
        Vector c2;
        if (a >= 1) {
            controlsOf(a - 1, &c1, &c2);
            controlList->at(static_cast<size_t>(2 * a - 1)) = c2;
        } else if (a == 0 && closed) {
            controlsOf(count - 1, &c1, &c2);
            controlList->at(static_cast<size_t>(2 * count - 1)) = c2;
        }
        if (a < count) {
            controlsOf(a, &c1, &c2);
            controlList->at(static_cast<size_t>(2 * a)) = c1;
        } else if (a == count && closed) {
            controlsOf(0, &c1, &c2);
            controlList->at(0) = c1;
        }
    }
}

float BezierCubicConnected::getAngleDegrees(const Vector& a, const Vector& b, const Vector& c) {
    const float x = (b - a).getLength();
    const float y = (c - b).getLength();
    const float z = (a - c).getLength();
    const float k = std::clamp((x * x + y * y - z * z) / (2.0f * x * y), -1.0f, 1.0f);
    // Coincident points leave no angle; a straight pass is the neutral answer.
    if (std::isnan(k)) {
        return 180.0f;
    }
    return std::acos(k) * 180.0f / std::numbers::pi_v<float>;
}

float BezierCubicConnected::getRoundedHandleLength(const Vector& a, const Vector& b, const Vector& c) {
    const float e = getAngleDegrees(a, b, c);
    const float f = (c - a).getLength();
    if (e >= 90.0f) {
        const float s = std::sin(e * std::numbers::pi_v<float> / 180.0f);
        if (s <= kStraightSine) {
            return f / 3.0f;
        }
        return f * 4.0f * std::tan((180.0f - e) * 0.25f * std::numbers::pi_v<float> / 180.0f) / 3.0f / s;
    }
    return std::tan(kRightAngleQuarter) * f * 4.0f / 3.0f;
}

void BezierCubicConnected::getRoundedHandles(const Vector& a, const Vector& b, const Vector& c, Vector* before,
                                             Vector* after) {
    const float h = (a - c).getLength();
    if (h == 0.0f) {
        *before = b;
        *after = b;
        return;
    }
    const float m = (a - b).getLength();
    const float t = (c - b).getLength();
    if (m == 0.0f || t == 0.0f) {
        *before = b + (a - b) / 3.0f;
        *after = b + (c - b) / 3.0f;
        return;
    }
    const float u = getRoundedHandleLength(a, b, c);
    const float alpha = getAngleDegrees(c, a, b);
    const float gamma = getAngleDegrees(b, c, a);
    const float delta = alpha - gamma;
    const float phi = delta * 0.5f;
    const Vector v = (a - c) * (u / h * std::max(std::cos(toRadians(phi)), kMinimumCosine));
    const Vector plus = rotatedBy(v, phi);
    const Vector minus = rotatedBy(v, -phi);
    const Vector w = c - b;
    const bool usePlus = (delta > 0.0f && w.dot(minus) < w.dot(plus)) || (delta < 0.0f && w.dot(plus) < w.dot(minus));
    const Vector r = usePlus ? plus : minus;
    *before = b + r * (m / (m + t));
    *after = b - r * (t / (m + t));
}

void BezierCubicConnected::getRoundedEndHandle(const Vector& e, const Vector& n, const Vector& q, Vector* out) {
    if (e == n || e == q || n == q) {
        *out = e + (n - e) / 3.0f;
        return;
    }
    float theta = getAngleDegrees(q, e, n);
    const float u = getRoundedHandleLength(e, n, q);
    const float d = (e - n).getLength();
    const float w = d / ((q - n).getLength() + d);
    const Vector v = (n - e) * (w * u / d);
    if (theta > kEndHandleTurn) {
        theta = kEndHandleTurn * std::sin(((2.0f * theta / 3.0f) + 60.0f) * std::numbers::pi_v<float> / 180.0f);
    }
    const Vector plus = rotatedBy(v, theta);
    const Vector minus = rotatedBy(v, -theta);
    const Vector g = e - q;
    *out = e + (g.dot(minus) < g.dot(plus) ? plus : minus);
}

void BezierCubicConnected::computeRoundedControls(const Vector& p, const Vector& q, const Vector& r, const Vector& s,
                                                  bool qIsEnd, bool rIsEnd, Vector* control1, Vector* control2) {
    Vector unused;
    if (qIsEnd) {
        getRoundedEndHandle(q, r, s, control1);
    } else {
        getRoundedHandles(p, q, r, &unused, control1);
    }
    if (rIsEnd) {
        getRoundedEndHandle(r, q, p, control2);
    } else {
        getRoundedHandles(q, r, s, control2, &unused);
    }
}

}  // namespace brelo
