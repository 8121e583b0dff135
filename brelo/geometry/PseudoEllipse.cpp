#include "brelo/geometry/PseudoEllipse.h"

#include <algorithm>
#include <cmath>

#include "brelo/geometry/GeometryMath.h"

namespace brelo {

namespace {

constexpr const char* kTrimmingFormat = "%.2f";

float spanOf(float a, float b) { return QuasiCircle::normalizeArcAngle(b - a); }

bool increasing(float a, float b, float c) { return a < b && b < c; }

// x lies strictly inside the range from a to b on the circle.
bool strictlyBetween(float x, float a, float b) {
    return increasing(a, x, b) || increasing(x, b, a) || increasing(b, a, x);
}

bool nonDecreasing(float w, float x, float y, float z) { return w <= x && x <= y && y <= z; }

bool inCyclicOrder(float w, float x, float y, float z) {
    return nonDecreasing(w, x, y, z) || nonDecreasing(x, y, z, w) || nonDecreasing(y, z, w, x) ||
           nonDecreasing(z, w, x, y);
}

}  // namespace

String TrimmingAngle::toString() const {
    String text(U"TrimmingAngle(Start=");
    text.append(String::formatFloat(start, kTrimmingFormat));
    text.append(U", End=");
    text.append(String::formatFloat(end, kTrimmingFormat));
    text.append(U")");
    return text;
}

void PseudoEllipse::evaluateFraction(float numerator, float denominator, Vector* out) const {
    getPseudoPoint(numerator / denominator, out);
}

std::unique_ptr<Curve> PseudoEllipse::clone() const { return std::make_unique<PseudoEllipse>(*this); }

void PseudoEllipse::appendDescription(String* out, bool verbose) const {
    Ellipse::appendDescription(out, verbose);
    out->append(U", AngleArray=[");
    for (size_t i = 0; i < angleArray.size(); ++i) {
        if (i > 0) {
            out->append(U",");
        }
        out->append(angleArray[i].toString());
    }
    out->append(U"], PseudoStartAngle=");
    out->append(String::formatFloat(pseudoStartAngle, kTrimmingFormat));
    out->append(U", PseudoEndAngle=");
    out->append(String::formatFloat(pseudoEndAngle, kTrimmingFormat));
    out->append(U", PseudoIncludingAngle=");
    out->append(String::formatFloat(pseudoIncludingAngle, kTrimmingFormat));
}

String PseudoEllipse::getClassName() const { return U"PseudoEllipse"; }

float PseudoEllipse::getEccentricTurn(const Vector& p) const {
    const Vector d = p - center;
    const float c = std::cos(degreesToRadians(getRotation()));
    const float s = std::sin(degreesToRadians(getRotation()));
    const float u = d.x * c + d.y * s;
    const float v = d.y * c - d.x * s;
    return getAngleDegrees(v * getRadiusX(), u * getRadiusY()) / 360.0f;
}

bool PseudoEllipse::getNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter,
                                    int divisions, float step) const {
    if (byLength) {
        return Ellipse::getNearestPoint(byLength, point, outPoint, outParameter, divisions, step);
    }
    const float f = getEccentricTurn(point);
    if (outPoint != nullptr) {
        getPointAtTurn(f, outPoint);
    }
    if (outParameter != nullptr) {
        *outParameter = f;
    }
    return true;
}

bool PseudoEllipse::getAxisExtent(float margin, const Rectangle& rect, float* min, float* max) const {
    // The constructor turns negative extents around, whatever the given rectangle's state.
    const Rectangle box(rect.x - margin, rect.y - margin, rect.width + 2.0f * margin, rect.height + 2.0f * margin);
    const float x = box.x;
    const float y = box.y;
    const float width = box.width;
    const float height = box.height;
    const bool yMajor = getRadiusY() > getRadiusX();
    const float axis = degreesToRadians(yMajor ? getRotation() + 90.0f : getRotation());
    const Vector a(std::cos(axis), std::sin(axis));
    const Vector corners[] = {{x, y}, {x + width, y}, {x, y + height}, {x + width, y + height}};
    *min = (corners[0] - center).dot(a);
    *max = *min;
    for (int i = 1; i < 4; ++i) {
        const float value = (corners[i] - center).dot(a);
        if (value < *min) {
            *min = value;
        } else if (value > *max) {
            *max = value;
        }
    }
    return yMajor;
}

void PseudoEllipse::addTrimmingAngle(float distance, float radius, float axisAngle, std::vector<TrimmingAngle>* out) {
    if (!(radius > std::abs(distance))) {
        return;
    }
    const float alpha = radiansToDegrees(std::acos(distance / radius));
    out->push_back({normalizeArcAngle(axisAngle - alpha), normalizeArcAngle(axisAngle + alpha)});
}

void PseudoEllipse::setTrimmingRectangle(float margin, const Rectangle& rect) {
    angleArray.clear();
    float min = 0.0f;
    float max = 0.0f;
    if (getAxisExtent(margin, rect, &min, &max)) {
        addTrimmingAngle(max, getRadiusY(), 90.0f, &angleArray);
        addTrimmingAngle(-min, getRadiusY(), 270.0f, &angleArray);
    } else {
        addTrimmingAngle(max, getRadiusX(), 0.0f, &angleArray);
        addTrimmingAngle(-min, getRadiusX(), 180.0f, &angleArray);
    }
    updatePseudoAngles();
    clearCache();
}

void PseudoEllipse::setTrimmingSize(float margin, const Vector& size) {
    Rectangle rect;
    rect.x = size.x < 0.0f ? size.x : 0.0f;
    rect.y = size.y < 0.0f ? size.y : 0.0f;
    rect.width = std::abs(size.x);
    rect.height = std::abs(size.y);
    setTrimmingRectangle(margin, rect);
}

void PseudoEllipse::updatePseudoAngles() {
    float s = 0.0f;
    float e = 0.0f;
    float including = 0.0f;
    getArcAngles(&s, &e, &including);
    if (getIsClosed()) {
        for (const TrimmingAngle& range : angleArray) {
            including -= spanOf(range.start, range.end);
        }
        if (!angleArray.empty()) {
            s = forward ? angleArray.front().end : angleArray.front().start;
            e = forward ? angleArray.front().start : angleArray.front().end;
        }
    } else {
        for (const TrimmingAngle& range : angleArray) {
            const float a = range.start;
            const float b = range.end;
            if (forward ? inCyclicOrder(a, s, e, b) : inCyclicOrder(a, e, s, b)) {
                including = 0.0f;
                break;
            }
            if (strictlyBetween(s, a, b)) {
                including -= forward ? spanOf(s, b) : spanOf(a, s);
                s = forward ? b : a;
            }
            if (strictlyBetween(e, a, b)) {
                including -= forward ? spanOf(a, e) : spanOf(e, b);
                e = forward ? a : b;
            }
            if (s == e) {
                continue;
            }
            if (forward ? inCyclicOrder(s, a, b, e) : inCyclicOrder(e, a, b, s)) {
                including -= spanOf(a, b);
            }
        }
    }
    pseudoStartAngle = s;
    pseudoEndAngle = e;
    pseudoIncludingAngle = including;
}

void PseudoEllipse::getPseudoPoint(float t, Vector* out) const {
    const float s = pseudoStartAngle;
    float theta = forward ? s + t * pseudoIncludingAngle : s - t * pseudoIncludingAngle;
    if (!angleArray.empty() && theta + 1.0f != theta) {
        std::vector<bool> used(angleArray.size(), false);
        const size_t count = angleArray.size();
        // Every pass that moves theta uses a range up, so there are at most count + 1 passes.
        for (size_t pass = 0; pass <= count; ++pass) {
            const float before = theta;
            for (size_t k = 0; k < count; ++k) {
                const size_t index = forward ? k : count - 1 - k;
                if (used[index]) {
                    continue;
                }
                const float a = angleArray[index].start;
                const float b = angleArray[index].end;
                if (strictlyBetween(theta, a, b)) {
                    theta += forward ? spanOf(a, b) : -spanOf(a, b);
                    used[index] = true;
                } else if (theta != s && (forward ? inCyclicOrder(s, a, b, theta) : inCyclicOrder(theta, a, b, s))) {
                    theta += forward ? spanOf(a, b) : -spanOf(a, b);
                    used[index] = true;
                }
                theta = normalizeArcAngle(theta);
            }
            if (theta == before) {
                break;
            }
        }
    }
    getPointAtTurn(theta / 360.0f, out);
}

float PseudoEllipse::getSubArcLength(float from, float to, int divisions) const {
    Ellipse part;
    part.setCenter(center);
    part.setRadius(getRadius());
    part.setRotation(getRotation());
    part.setForward(forward);
    part.setStartAngle(from);
    part.setEndAngle(to);
    return part.getLength(divisions);
}

float PseudoEllipse::getPseudoLength(int divisions, bool minorArc) const {
    float start = 0.0f;
    float end = 0.0f;
    float sweep = 0.0f;
    getArcAngles(&start, &end, &sweep);
    // The shorter way round is measured on a copy walking the other direction.
    if (minorArc && sweep > 180.0f) {
        PseudoEllipse reversed = *this;
        reversed.setForward(!forward);
        return reversed.getPseudoLength(divisions, false);
    }
    float length = getLength(divisions);
    if (getIsClosed()) {
        // A closed arc loses every range whatever its start angle.
        for (const TrimmingAngle& range : angleArray) {
            length -= forward ? getSubArcLength(range.start, range.end, divisions)
                              : getSubArcLength(range.end, range.start, divisions);
        }
        return std::max(length, 0.0f);
    }
    for (const TrimmingAngle& range : angleArray) {
        const float a = range.start;
        const float b = range.end;
        if (forward ? inCyclicOrder(a, start, end, b) : inCyclicOrder(a, end, start, b)) {
            return 0.0f;
        }
        if (strictlyBetween(start, a, b)) {
            length -= getSubArcLength(start, forward ? b : a, divisions);
        }
        if (strictlyBetween(end, a, b)) {
            length -= getSubArcLength(forward ? a : b, end, divisions);
        }
        if (start != end && (forward ? inCyclicOrder(start, a, b, end) : inCyclicOrder(end, a, b, start))) {
            length -= forward ? getSubArcLength(a, b, divisions) : getSubArcLength(b, a, divisions);
        }
    }
    return length;
}

void PseudoEllipse::buildParameterTable(int count, std::vector<float>* table) const {
    table->clear();
    if (count < 1) {
        return;
    }
    std::vector<float> lengths{0.0f};
    Vector previous;
    getPseudoPoint(0.0f, &previous);
    for (int k = 1; k <= kTableLengthSamples; ++k) {
        Vector p;
        getPseudoPoint(static_cast<float>(k) / kTableLengthSamples, &p);
        lengths.push_back(lengths.back() + (p - previous).getLength());
        previous = p;
    }
    const float total = lengths.back();
    const float spacing = total / static_cast<float>(count);
    size_t k = 1;
    for (int i = 0; i < count; ++i) {
        const float target = spacing * static_cast<float>(i);
        while (k + 1 < lengths.size() && lengths[k] < target) {
            ++k;
        }
        const float piece = lengths[k] - lengths[k - 1];
        const float within = piece > 0.0f ? std::clamp((target - lengths[k - 1]) / piece, 0.0f, 1.0f) : 0.0f;
        table->push_back((static_cast<float>(k - 1) + within) / kTableLengthSamples);
    }
}

void PseudoEllipse::getPointByTable(float t, Vector* out, const std::vector<float>& table) const {
    if (table.empty()) {
        return;
    }
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    const float x = static_cast<float>(table.size() - 1) * t;
    const size_t lo = static_cast<size_t>(std::floor(x));
    const size_t hi = static_cast<size_t>(std::ceil(x));
    float p = table[lo];
    if (hi != lo) {
        const float f = x - std::floor(x);
        p = (1.0f - f) * table[lo] + f * table[hi];
    }
    getPseudoPoint(p, out);
}

}  // namespace brelo
