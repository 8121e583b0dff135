#include "brelo/geometry/SpeechBubble.h"

#include <algorithm>
#include <cmath>

#include "brelo/geometry/Bezier.h"
#include "brelo/geometry/BezierCubic.h"
#include "brelo/geometry/BezierCubicConnected.h"
#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Line.h"
#include "brelo/geometry/Polyline.h"

namespace brelo {

namespace {

// The control point of a dragged tail stays within this many limits of the middle of the tail.
constexpr float kControlReach = 4.0f;
// A base end found on the body is pulled this far inside it.
constexpr float kBaseInset = 0.999f;
constexpr float kTailWidthShare = 0.5f;
constexpr float kTipStretch = 1.2f;
constexpr float kTipShrink = 0.8f;

// The parametric angle in degrees of p on the ellipse.
float parametricAngle(const Ellipse& e, const Vector& p) {
    const Vector d = p - e.getCenter();
    const float c = std::cos(degreesToRadians(e.getRotation()));
    const float s = std::sin(degreesToRadians(e.getRotation()));
    const float x = d.x * c + d.y * s;
    const float y = d.y * c - d.x * s;
    return radiansToDegrees(std::atan2(y * e.getRadiusX(), x * e.getRadiusY()));
}

Vector bubblePointAt(const Curve& curve, float t) {
    Vector p;
    curve.evaluate(t, &p);
    return p;
}

// The handle at p of the segment from p to q that mirrors the handle hq at q.
Vector mirrorHandle(const Vector& p, const Vector& q, const Vector& hq) {
    const Vector back = p - q;
    const Vector handle = hq - q;
    const float alpha = std::atan2(back.y, back.x) - std::atan2(handle.y, handle.x);
    const Vector third = (q - p) / 3.0f;
    const float c = std::cos(alpha);
    const float s = std::sin(alpha);
    return p + Vector(third.x * c - third.y * s, third.x * s + third.y * c);
}

Vector clampComponents(const Vector& v, const Vector& bound) {
    return {std::clamp(v.x, -bound.x, bound.x), std::clamp(v.y, -bound.y, bound.y)};
}

}  // namespace

SpeechBubble::SpeechBubble() = default;

SpeechBubble::SpeechBubble(const Ellipse& bodyValue, const SpeechBubbleTail& tail, const Vector& offset)
    : body(bodyValue), tip(tail.tip), base(tail.base), halfWidth(tail.halfWidth), controlOffset(offset) {}

std::unique_ptr<Curve> SpeechBubble::clone() const { return std::make_unique<SpeechBubble>(*this); }

String SpeechBubble::getClassName() const { return U"SpeechBubble"; }

Vector SpeechBubble::getStartPoint() const { return body.getStartPoint(); }

Vector SpeechBubble::getEndPoint() const { return body.getEndPoint(); }

void SpeechBubble::setStartPoint(const Vector& point) {}

void SpeechBubble::setEndPoint(const Vector& point) {}

void SpeechBubble::setTail(const SpeechBubbleTail& tail) {
    setTip(tail.tip);
    setBase(tail.base);
    setHalfWidth(tail.halfWidth);
}

void SpeechBubble::setForward(bool value) {
    body.setForward(value);
    clearCache();
}

void SpeechBubble::getOutlinePoints(int count, std::vector<Vector>* out, bool smooth) {
    if (smooth) {
        getSmoothOutline(count, out);
    } else {
        getSimpleOutline(count, out);
    }
}

Bezier SpeechBubble::makeSide(const Vector& end) const {
    const Vector c = body.getCenter();
    const Vector s = c + tip;
    const Vector e = c + end;
    return Bezier(s, (s + e) / 2.0f + controlOffset, e);
}

bool SpeechBubble::computeTailCurves(Bezier* first, Bezier* second, float* t1, float* t2) {
    const float cross = (tip.y - base.y) * halfWidth.x - (tip.x - base.x) * halfWidth.y;
    if ((body.isForward() && cross > 0.0f) || (!body.isForward() && cross < 0.0f)) {
        halfWidth = -halfWidth;
    }
    *first = makeSide(base + halfWidth);
    *second = makeSide(base - halfWidth);
    const bool crossed1 = body.findBoundaryCrossing(*first, t1);
    if (!crossed1) {
        *t1 = 1.0f;
    }
    const bool crossed2 = body.findBoundaryCrossing(*second, t2);
    if (!crossed2) {
        *t2 = 1.0f;
    }
    return crossed1 || crossed2;
}

void SpeechBubble::getJunctionAngles(bool crossed, const Bezier& first, float t1, const Bezier& second, float t2,
                                     float* angle1, float* angle2) const {
    if (crossed) {
        *angle1 = reduceDegrees(parametricAngle(body, bubblePointAt(first, t1)));
        *angle2 = reduceDegrees(parametricAngle(body, bubblePointAt(second, t2)));
        return;
    }
    Ellipse round = body;
    if (round.getRadiusX() == 0.0f) {
        round.setRadiusX(round.getRadiusY());
    } else if (round.getRadiusY() == 0.0f) {
        round.setRadiusY(round.getRadiusX());
    }
    *angle1 = parametricAngle(round, body.getCenter() + tip);
    *angle2 = *angle1;
}

void SpeechBubble::getSimpleOutline(int count, std::vector<Vector>* out) {
    count = normalizeDivisions(count);
    Bezier first;
    Bezier second;
    float t1 = 1.0f;
    float t2 = 1.0f;
    const bool crossed = computeTailCurves(&first, &second, &t1, &t2);
    float a1 = 0.0f;
    float a2 = 0.0f;
    getJunctionAngles(crossed, first, t1, second, t2, &a1, &a2);
    if (crossed) {
        const float f = 360.0f / static_cast<float>(count);
        float start = a1 - std::fmod(a1, f);
        float end = a2 - std::fmod(a2, f);
        if (body.isForward()) {
            start += f;
        } else {
            end += f;
        }
        body.setStartAngle(start);
        body.setEndAngle(end);
        const float l = std::abs(start - end);
        const float gapSteps = std::floor(std::min(360.0f - l, l) / f);
        count -= std::isfinite(gapSteps) ? static_cast<int>(gapSteps) : 0;
        setIsLoop(true);
        tailPointCount = 1;
    } else {
        body.setStartAngle(a1);
        body.setEndAngle(a2);
        body.setIsLoop(true);
        tailPointCount = 0;
    }
    const Vector tipPoint = body.getCenter() + tip;
    const int n = tailPointCount;
    std::vector<Vector> list{tipPoint};
    for (int i = 1; i <= n; ++i) {
        list.push_back(bubblePointAt(first, static_cast<float>(i) * t1 / static_cast<float>(n)));
    }
    for (int j = 0; j <= count; ++j) {
        list.push_back(bubblePointAt(body, static_cast<float>(j) / static_cast<float>(count)));
    }
    for (int i = n; i >= 1; --i) {
        list.push_back(bubblePointAt(second, static_cast<float>(i) * t2 / static_cast<float>(n)));
    }
    list.push_back(tipPoint);
    if (list.size() >= 4 && (list[2] - list[1]).getLength() < kJunctionCrowding * (list[3] - list[1]).getLength()) {
        list.erase(list.begin() + 2);
    }
    const size_t size = list.size();
    if (size >= 4 && (list[size - 2] - list[size - 3]).getLength() <
                         kJunctionCrowding * (list[size - 2] - list[size - 4]).getLength()) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(size - 3));
    }
    *out = std::move(list);
}

void SpeechBubble::getSmoothOutline(int count, std::vector<Vector>* out) {
    count = normalizeDivisions(count);
    Bezier first;
    Bezier second;
    float t1 = 1.0f;
    float t2 = 1.0f;
    const bool crossed = computeTailCurves(&first, &second, &t1, &t2);
    float a1 = 0.0f;
    float a2 = 0.0f;
    getJunctionAngles(crossed, first, t1, second, t2, &a1, &a2);
    body.setStartAngle(a1);
    body.setEndAngle(a2);
    setIsLoop(true);
    tailPointCount = 1;
    if (!crossed) {
        body.setIsLoop(true);
    } else if (controlOffset.x != 0.0f || controlOffset.y != 0.0f) {
        const float length = std::max(first.getLengthBetween(0.0f, t1, 0), second.getLengthBetween(0.0f, t2, 0));
        const float points = std::round((length - kShortTail) / (kLongTail - kShortTail) *
                                            static_cast<float>(kMaxTailPoints - kMinTailPoints) +
                                        static_cast<float>(kMinTailPoints));
        tailPointCount = std::isfinite(points) ? std::clamp(static_cast<int>(std::clamp(points, -1.0f, 1000.0f)),
                                                            kMinTailPoints, kMaxTailPoints)
                                               : kMinTailPoints;
    }
    const Vector tipPoint = body.getCenter() + tip;
    const int n = tailPointCount;
    out->push_back(tipPoint);
    for (int i = 1; i < n; ++i) {
        out->push_back(bubblePointAt(first, static_cast<float>(i) * t1 / static_cast<float>(n)));
    }
    for (int j = 0; j <= count; ++j) {
        out->push_back(bubblePointAt(body, static_cast<float>(j) / static_cast<float>(count)));
    }
    for (int i = n - 1; i >= 1; --i) {
        out->push_back(bubblePointAt(second, static_cast<float>(i) * t2 / static_cast<float>(n)));
    }
    out->push_back(tipPoint);
}

void SpeechBubble::getTailGuides(std::vector<Polyline>* out) const {
    const Vector c = body.getCenter();
    for (const Vector& end : {base - halfWidth, base + halfWidth}) {
        const Bezier side = makeSide(end);
        const Polyline* approximation = side.getApproximatePolyline(0);
        out->push_back(approximation != nullptr ? *approximation : Polyline());
    }
    out->emplace_back(std::vector<Vector>{c + base - halfWidth, c + base + halfWidth});
}

bool SpeechBubble::getJunctionHandles(const std::vector<Vector>& points, int bodySegments,
                                      std::vector<Vector>* handles) {
    const int n = static_cast<int>(points.size());
    std::vector<Vector> pointList = points;
    const BezierCubicConnected chain(std::move(pointList), BezierCubicConnected::ControlMethodRounder, true, false,
                                     {});
    std::vector<Vector> h;
    chain.updateExplicitControls(&h, {});
    const int m = static_cast<int>(h.size());
    const int b = (n - 1 - bodySegments) / 2;
    if (n < 2 || n - 1 != m / 2 || b < 0 || b > n - 2) {
        handles->clear();
        return false;
    }
    const auto at = [&points](int i) { return points[static_cast<size_t>(i)]; };
    const auto handle = [&h](int i) -> Vector& { return h[static_cast<size_t>(i)]; };
    handle(2 * b) = mirrorHandle(at(b), at(b + 1), handle(2 * b + 1));
    const int last = n - 2 - b;
    handle(2 * last + 1) = mirrorHandle(at(last + 1), at(last), handle(2 * last));
    *handles = std::move(h);
    return true;
}

void SpeechBubble::getSmoothBezierHandles(const std::vector<Vector>& points, int bodySegments,
                                          std::vector<Vector>* handles) {
    std::vector<Vector> h;
    if (!getJunctionHandles(points, bodySegments, &h)) {
        handles->clear();
        return;
    }
    const int n = static_cast<int>(points.size());
    const int m = static_cast<int>(h.size());
    const int b = (n - 1 - bodySegments) / 2;
    const auto at = [&points](int i) { return points[static_cast<size_t>(i)]; };
    const auto handle = [&h](int i) -> Vector& { return h[static_cast<size_t>(i)]; };
    if (b == 1) {
        handle(0) = at(0) + (at(1) - at(0)) / 3.0f;
        handle(1) = at(1) + (at(0) - at(1)) / 3.0f;
        handle(m - 2) = at(n - 2) + (at(n - 1) - at(n - 2)) / 3.0f;
        handle(m - 1) = at(n - 1) + (at(n - 2) - at(n - 1)) / 3.0f;
    } else if (b > 1) {
        handle(0) = mirrorHandle(at(0), at(1), handle(1));
        handle(2 * (n - 2) + 1) = mirrorHandle(at(n - 1), at(n - 2), handle(2 * (n - 2)));
        handle(2 * (b - 1) + 1) = mirrorHandle(at(b), at(b - 1), handle(2 * (b - 1)));
        handle(2 * (n - 1 - b)) = mirrorHandle(at(n - 1 - b), at(n - b), handle(2 * (n - 1 - b) + 1));
    }
    *handles = std::move(h);
}

void SpeechBubble::getBezierHandles(const std::vector<Vector>& points, int bodySegments,
                                    std::vector<Vector>* handles) const {
    std::vector<Vector> h;
    if (!getJunctionHandles(points, bodySegments, &h) || h.size() < 2) {
        handles->clear();
        return;
    }
    const size_t m = h.size();
    for (int k = 0; k < 2; ++k) {
        const Bezier side = makeSide(k == 0 ? base + halfWidth : base - halfWidth);
        float t = 0.0f;
        if (!body.findBoundaryCrossing(side, &t)) {
            t = 0.0f;
        }
        Vector c1;
        Vector c2;
        BezierCubic::elevateQuadraticPart(side.getStartPoint(), side.getEndPoint(), side.getControl(), t, &c1, &c2,
                                          false);
        if (k == 0) {
            h[0] = c1;
            h[1] = c2;
        } else {
            h[m - 1] = c1;
            h[m - 2] = c2;
        }
    }
    *handles = std::move(h);
}

SpeechBubbleTail SpeechBubble::makeDefaultTail(const std::array<Vector, 2>& drag, int variant) {
    Ellipse e;
    Ellipse::setInBox({drag[0].x, drag[0].y, drag[1].x, drag[1].y}, 0.0f, &e);
    e.setRadius(e.getRadius().getAbsolute());
    const Vector v = drag[1] - e.getCenter();
    const Vector tipValue =
        (variant & 1) != 0 ? Vector(kTipStretch * v.x, kTipShrink * v.y) : Vector(kTipShrink * v.x, kTipStretch * v.y);
    Vector n = tipValue.getRotated270();
    n.normalize();
    return {tipValue, Vector(), n * (std::min(e.getRadiusX(), e.getRadiusY()) * kTailWidthShare)};
}

bool SpeechBubble::makeOutlineFromDrag(int variant, int count, const std::array<Vector, 2>& drag, bool reverse,
                                       bool useGiven, float angleDegrees, std::vector<Vector>* out,
                                       SpeechBubbleTail* tail, const Vector* offset) {
    SpeechBubble bubble;
    Ellipse e;
    Ellipse::setInBox({drag[0].x, drag[0].y, drag[1].x, drag[1].y}, useGiven ? angleDegrees : 0.0f, &e);
    e.setForward(!reverse);
    e.setRadius(e.getRadius().getAbsolute());
    bubble.body = e;
    if (useGiven) {
        bubble.setTail(*tail);
        if (offset != nullptr) {
            bubble.controlOffset = *offset;
        }
    } else {
        *tail = makeDefaultTail(drag, variant);
        bubble.setTail(*tail);
    }
    bubble.getSmoothOutline(count, out);
    return true;
}

void SpeechBubble::constrainTail(SpeechBubbleTail* tail, Vector* offset, const Vector& frameSize, const Vector& limit,
                                 bool adjustBase) {
    const Vector reach = limit.getAbsolute() * 2.0f;
    tail->tip = clampComponents(tail->tip, reach);
    Ellipse frame;
    frame.setRadius(frameSize / 2.0f);
    if (frame.contains(tail->tip)) {
        frame.getPointAtTurn(parametricAngle(frame, tail->tip) / 360.0f, &tail->tip);
    }
    const Vector middle = (tail->tip + tail->base) / 2.0f;
    const Vector unclamped = *offset;
    const Vector clamped = clampComponents(unclamped, limit.getAbsolute() * kControlReach);
    const auto ratio = [](float after, float before) { return before == 0.0f ? 1.0f : after / before; };
    const float s = std::min(ratio(clamped.x, unclamped.x), ratio(clamped.y, unclamped.y));
    *offset = s < 1.0f ? unclamped * s : unclamped;
    if (!adjustBase) {
        return;
    }
    Vector n = (tail->tip - tail->base).getRotated270();
    n.normalize();
    n *= std::max(std::abs(frameSize.x), std::abs(frameSize.y));
    const Line baseLine(tail->base - n, tail->base + n);
    Vector meeting;
    if (baseLine.getIntersection(Line(tail->tip, tail->base + tail->halfWidth), &meeting, nullptr, nullptr)) {
        tail->halfWidth = meeting - tail->base;
    }
    if (!(frame.contains(tail->base + tail->halfWidth) && frame.contains(tail->base - tail->halfWidth))) {
        // The base line against the frame ellipse (centred at the origin, unturned).
        const Vector p0 = baseLine.getStartPoint();
        const Vector d = baseLine.getEndPoint() - p0;
        const float rx = frame.getRadiusX();
        const float ry = frame.getRadiusY();
        const double a = static_cast<double>(d.x) * d.x / (rx * rx) + static_cast<double>(d.y) * d.y / (ry * ry);
        const double b = 2.0 * (static_cast<double>(p0.x) * d.x / (rx * rx) + static_cast<double>(p0.y) * d.y / (ry * ry));
        const double c = static_cast<double>(p0.x) * p0.x / (rx * rx) + static_cast<double>(p0.y) * p0.y / (ry * ry) - 1.0;
        const double discriminant = b * b - 4.0 * a * c;
        if (a > 0.0 && discriminant > 0.0 && std::isfinite(discriminant)) {
            const double root = std::sqrt(discriminant);
            const Vector q1 = p0 + d * static_cast<float>((-b - root) / (2.0 * a));
            const Vector q2 = p0 + d * static_cast<float>((-b + root) / (2.0 * a));
            const Vector nearer = (q1 - tail->base).getLength() < (q2 - tail->base).getLength() ? q1 : q2;
            tail->halfWidth = (nearer - tail->base) * kBaseInset;
        }
    }
    const float widthSquared = tail->halfWidth.dot(tail->halfWidth);
    if (widthSquared > 0.0f) {
        const Vector q = middle + *offset / 2.0f;
        const float u = (q - middle).dot(tail->halfWidth) / widthSquared;
        *offset = (tail->halfWidth * u) * 2.0f;
    }
}

}  // namespace brelo
