#include "veskpaint/tool/FigureFrame.h"

#include <algorithm>
#include <cmath>

#include "brelo/geometry/Matrix.h"
#include "veskpaint/tool/DrawingModeType.h"

namespace veskpaint {

using brelo::Vector;

namespace {

constexpr double kPi = 3.14159265358979323846;

bool collapsesToLine(int32_t mode) {
    return mode == kDrawingModeOff || mode == kDrawingModeRectangle || mode == kDrawingModeEllipse ||
           mode == kDrawingModeFreehand || mode == kDrawingModeRoundedRectangle || mode == kDrawingModeSpeechBubble;
}

// Brought into [0, 360).
double wrapDegrees(double d) {
    d = std::fmod(d, 360.0);
    if (d < 0.0) {
        d += 360.0;
    }
    return d == 0.0 ? 0.0 : d;
}

}  // namespace

// Quarter turns are exact, as in the turned rectangles of the shapes, so a frame turned by
// 90 degrees keeps a side of exactly zero.
Vector FigureFrame::rotate(const Vector& v, float degrees) {
    brelo::Matrix rotation;
    rotation.setRotation(degrees);
    return rotation.transformPoint(v);
}

FigureFrame::FigureFrame(int32_t modeValue, const Vector& start, const Vector& end, float angle, int32_t sidesValue,
                         float radiusRatioValue)
    : mode(modeValue), sides(static_cast<float>(sidesValue)), radiusRatio(radiusRatioValue) {
    if (mode >= kDrawingModeLine && mode <= kDrawingModeThinArrow) {
        if (mode == kDrawingModeCircle) {
            setCircleFrame(start, end);
        } else if (mode == kDrawingModeRegularPolygon) {
            setPolygonFrame(start, end);
        } else if (mode != kDrawingModeCurve && mode != kDrawingModePolyline && mode != kDrawingModeFreehand) {
            setTwoPointFrame(start, end, angle);
        }
    }
    auxiliaryPoint = Vector();
    const bool flatWidth = frame[2] == 0.0f;
    const bool flatHeight = frame[3] == 0.0f;
    if (!flatWidth && !flatHeight) {
        effectiveMode = mode;
    } else if (flatWidth != flatHeight) {
        effectiveMode = collapsesToLine(mode) ? kDrawingModeLine : mode;
    }
}

brelo::RotatedRectangle FigureFrame::getFrame() const {
    return brelo::RotatedRectangle(frame[0], frame[1], frame[2], frame[3], frame[4]);
}

Vector FigureFrame::toCanvas(const Vector& unit) const {
    return Vector(frame[0], frame[1]) + rotate(Vector(unit.x * frame[2], unit.y * frame[3]), frame[4]);
}

Vector FigureFrame::toUnit(const Vector& point) const {
    const Vector own = rotate(point - Vector(frame[0], frame[1]), -frame[4]);
    return {own.x / frame[2], own.y / frame[3]};
}

void FigureFrame::getAnchorPoints(Vector* start, Vector* end) const {
    if (start != nullptr) {
        *start = toCanvas(startAnchor);
    }
    if (end != nullptr) {
        *end = toCanvas(endAnchor);
    }
}

Vector FigureFrame::getCentre() const {
    Vector start;
    Vector end;
    getAnchorPoints(&start, &end);
    switch (mode) {
        case kDrawingModeLine:
        case kDrawingModeRectangle:
        case kDrawingModeEllipse:
        case kDrawingModeRoundedRectangle:
        case kDrawingModeSpeechBubble:
            return (start + end) * 0.5f;
        case kDrawingModeCircle:
        case kDrawingModeRegularPolygon:
            return start;
        default:
            return {};
    }
}

int32_t FigureFrame::getSides() const { return static_cast<int32_t>(std::lround(sides)); }

void FigureFrame::setBubbleTail(const float values[6]) {
    tailFirst = Vector(values[0], values[1]);
    tailSecond = Vector(values[2], values[3]);
    tailWidth = Vector(values[4], values[5]).getLength();
}

std::array<float, 6> FigureFrame::getBubbleTailGeometry() const {
    const Vector d = tailFirst - tailSecond;
    Vector across(tailWidth, 0.0f);
    const float length = d.getLength();
    if (length != 0.0f) {
        across = Vector(d.y, -d.x) * (tailWidth / length);
    }
    return {tailFirst.x, tailFirst.y, tailSecond.x, tailSecond.y, across.x, across.y};
}

void FigureFrame::setArrowParameters(const ArrowParameters& parameters) { arrowParameters = parameters.values; }

FigureFrame::ArrowParameters FigureFrame::getArrowParameters() const {
    ArrowParameters result;
    result.values = arrowParameters;
    return result;
}

void FigureFrame::setFrame(const FrameValues& values) { frame = values; }

void FigureFrame::setTwoPointFrame(const Vector& p1, const Vector& p2, float angle) {
    const Vector p2t = p1 + rotate(p2 - p1, -angle);
    const Vector c(std::min(p1.x, p2t.x), std::min(p1.y, p2t.y));
    const float width = std::fabs(p2t.x - p1.x);
    const float height = std::fabs(p2t.y - p1.y);
    const auto unit = [](float value, float origin, float size, float fallback) {
        const float u = (value - origin) / size;
        return (size == 0.0f || std::isnan(u)) ? fallback : u;
    };
    startAnchor = Vector(unit(p1.x, c.x, width, 0.0f), unit(p1.y, c.y, height, 0.0f));
    endAnchor = Vector(unit(p2t.x, c.x, width, 1.0f), unit(p2t.y, c.y, height, 1.0f));
    const Vector origin = p1 + rotate(c - p1, angle);
    frame = {origin.x, origin.y, width, height, angle};
}

void FigureFrame::setCircleFrame(const Vector& centre, const Vector& rim) {
    const float r = (rim - centre).getLength();
    frame = {centre.x - r, centre.y - r, 2.0f * r, 2.0f * r, 0.0f};
    startAnchor = Vector(0.5f, 0.5f);
    endAnchor = toUnit(rim);
}

void FigureFrame::setPolygonFrame(const Vector& p1, const Vector& p2) {
    const int n = std::max(1, getSides());
    const double f = (p2 - p1).getLength();
    const double d = wrapDegrees(90.0 - 180.0 / n);
    double g = wrapDegrees(std::atan2(static_cast<double>(p2.y - p1.y), static_cast<double>(p2.x - p1.x)) * 180.0 /
                               kPi -
                           d);
    if (g > 180.0) {
        g -= 360.0;
    }
    const int k1 = (n + 2) % 4 == 3 ? (n + 5) / 4 : (n + 2) / 4;
    const double h = std::sin((2 * k1 - 1) * kPi / n);
    const int k2 = (n + 1) / 2;
    const double l = std::cos((2 * k2 - 1) * kPi / n);
    const int a = 3 * n + 2;
    const int k3 = a % 4 > 2 ? (a + 3) / 4 : a / 4;
    const double t = std::sin((2 * k3 - 1) * kPi / n);
    const float angle = static_cast<float>(g);
    const Vector origin = p1 + rotate(Vector(static_cast<float>(-h * f), static_cast<float>(l * f)), angle);
    frame = {origin.x, origin.y, static_cast<float>((h - t) * f), static_cast<float>((std::cos(kPi / n) - l) * f),
             angle};
    startAnchor = toUnit(p1);
    endAnchor = toUnit(p2);
}

void FigureFrame::updateFromPoints(const Vector& p1, const Vector& p2, float angle, bool keepsFigureAngle) {
    const bool lineLike = mode == kDrawingModeLine || mode == kDrawingModeThinArrow;
    if (lineLike && keepsFigureAngle) {
        setTwoPointFrame(p1, p2, angle);
        return;
    }
    if (lineLike || mode == kDrawingModeRectangle || mode == kDrawingModeEllipse ||
        mode == kDrawingModeRoundedRectangle || mode == kDrawingModeSpeechBubble) {
        const Vector p2t = p1 + rotate(p2 - p1, -angle);
        const float width = startAnchor.x != 0.0f ? p1.x - p2t.x : p2t.x - p1.x;
        const float height = startAnchor.y != 0.0f ? p1.y - p2t.y : p2t.y - p1.y;
        const Vector origin = p1 - rotate(Vector(startAnchor.x * width, startAnchor.y * height), angle);
        frame = {origin.x, origin.y, width, height, angle};
        return;
    }
    if (mode == kDrawingModeCircle) {
        Vector oldStart;
        Vector oldEnd;
        getAnchorPoints(&oldStart, &oldEnd);
        const float oldLength = (oldStart - oldEnd).getLength();
        const float s = oldLength == 0.0f ? 1.0f : (p1 - p2).getLength() / oldLength;
        const float turn = angle - frame[4];
        const Vector offset = Vector(frame[0], frame[1]) - oldStart;
        const Vector origin = p1 + rotate(offset, turn) * s;
        frame = {origin.x, origin.y, frame[2] * s, frame[3] * s, angle};
        return;
    }
    if (mode == kDrawingModeRegularPolygon) {
        setPolygonFrame(p1, p2);
    }
}

void FigureFrame::rebuildPolygon() {
    if (mode != kDrawingModeRegularPolygon) {
        return;
    }
    Vector start;
    Vector end;
    getAnchorPoints(&start, &end);
    setPolygonFrame(start, end);
}

}  // namespace veskpaint
