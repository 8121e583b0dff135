#include "brelo/geometry/Rectangle.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Line.h"
#include "brelo/geometry/Polyline.h"

#include "brelo/geometry/Line.h"

namespace brelo {

Rectangle::Rectangle(const Vector& position, const Vector& size) { set(position, size); }

Rectangle::Rectangle(float xValue, float yValue, float widthValue, float heightValue) {
    set(xValue, yValue, widthValue, heightValue);
}

Rectangle::Rectangle(const Rectangle& other)
    : state(other.state), x(other.x), y(other.y), width(other.width), height(other.height) {
    normalize();
}

Rectangle& Rectangle::operator=(const Rectangle& other) {
    state = other.state;
    x = other.x;
    y = other.y;
    width = other.width;
    height = other.height;
    normalize();
    return *this;
}

Rectangle Rectangle::infinite() {
    Rectangle result;
    result.state = kStateInfinite;
    result.x = -kFloatInfinity;
    result.y = -kFloatInfinity;
    result.width = kFloatInfinity;
    result.height = kFloatInfinity;
    return result;
}

Rectangle Rectangle::boundsOfTurned(const Vector& origin, float width, float height, float degrees) {
    const double radians = static_cast<double>(degrees) * 3.14159265358979323846 / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    const Vector corners[4] = {{0.0f, 0.0f}, {width, 0.0f}, {0.0f, height}, {width, height}};
    float minX = 0.0f;
    float minY = 0.0f;
    float maxX = 0.0f;
    float maxY = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i].x * c - corners[i].y * s;
        const float y = corners[i].x * s + corners[i].y * c;
        minX = i == 0 ? x : std::min(minX, x);
        maxX = i == 0 ? x : std::max(maxX, x);
        minY = i == 0 ? y : std::min(minY, y);
        maxY = i == 0 ? y : std::max(maxY, y);
    }
    return Rectangle(origin.x + minX, origin.y + minY, maxX - minX, maxY - minY);
}

void Rectangle::normalize() {
    if (state != kStateNormal) {
        return;
    }
    if (width < 0.0f) {
        x += width;
        width = -width;
    }
    if (height < 0.0f) {
        y += height;
        height = -height;
    }
}

void Rectangle::set(float xValue, float yValue, float widthValue, float heightValue) {
    state = kStateNormal;
    x = xValue;
    y = yValue;
    width = widthValue;
    height = heightValue;
    normalize();
}

void Rectangle::set(const Vector& position, const Vector& size) { set(position.x, position.y, size.x, size.y); }

void Rectangle::setSize(const Vector& size) { set(x, y, size.x, size.y); }

bool Rectangle::containsPoint(const Vector& point) const {
    if (state == kStateEmpty) {
        return false;
    }
    if (state == kStateInfinite) {
        return true;
    }
    return x <= point.x && point.x <= x + width && y <= point.y && point.y <= y + height;
}

bool Rectangle::containsRectangle(const Rectangle& other) const {
    if (other.state == kStateEmpty || state == kStateInfinite) {
        return true;
    }
    if (state == kStateEmpty || other.state == kStateInfinite) {
        return false;
    }
    for (int corner = 0; corner < 4; ++corner) {
        if (!containsPoint(other.getCornerPoint(corner))) {
            return false;
        }
    }
    return true;
}

bool Rectangle::intersects(const Rectangle& other) const {
    if (state == kStateEmpty || other.state == kStateEmpty) {
        return false;
    }
    if (state == kStateInfinite || other.state == kStateInfinite) {
        return true;
    }
    return std::max(x, other.x) < std::min(x + width, other.x + other.width) &&
           std::max(y, other.y) < std::min(y + height, other.y + other.height);
}

Rectangle Rectangle::overlap(const Rectangle& other, bool includingEdges) const {
    if (state == kStateEmpty || other.state == kStateInfinite) {
        return *this;
    }
    if (state == kStateInfinite || other.state == kStateEmpty) {
        return other;
    }
    const float left = std::max(x, other.x);
    const float top = std::max(y, other.y);
    const float right = std::min(x + width, other.x + other.width);
    const float bottom = std::min(y + height, other.y + other.height);
    const bool accepted = includingEdges ? (left <= right && top <= bottom) : (left < right && top < bottom);
    if (!accepted) {
        return Rectangle();
    }
    return Rectangle(left, top, right - left, bottom - top);
}

Rectangle Rectangle::getIntersection(const Rectangle& other) const { return overlap(other, false); }

Rectangle Rectangle::getIntersectionIncludingEdges(const Rectangle& other) const { return overlap(other, true); }

Rectangle Rectangle::getUnion(const Rectangle& other) const {
    if (state == kStateEmpty || other.state == kStateInfinite) {
        return other;
    }
    if (state == kStateInfinite || other.state == kStateEmpty) {
        return *this;
    }
    const float left = std::min(x, other.x);
    const float top = std::min(y, other.y);
    const float right = std::max(x + width, other.x + other.width);
    const float bottom = std::max(y + height, other.y + other.height);
    return Rectangle(left, top, right - left, bottom - top);
}

Vector Rectangle::getCornerPoint(int corner) const {
    switch (corner) {
        case 0:
            return {x, y};
        case 1:
            return {x + width, y};
        case 2:
            return {x, y + height};
        default:
            return {x + width, y + height};
    }
}

Vector Rectangle::getVertex(int index) const {
    if (index == 2) {
        index = 3;
    } else if (index == 3) {
        index = 2;
    }
    return getCornerPoint(index);
}

Vector Rectangle::getAspectFitSize(const Vector& aspect) const {
    if (aspect.x == 0.0f) {
        return {0.0f, height};
    }
    if (aspect.y == 0.0f) {
        return {width, 0.0f};
    }
    float w = width;
    float h = width / aspect.x * aspect.y;
    if (h > height) {
        w = height / aspect.y * aspect.x;
        h = height;
    }
    return {w, h};
}

Vector Rectangle::getAspectFillSize(const Vector& aspect, Vector* origin) const {
    Vector size;
    Vector position;
    if (width * aspect.y > height * aspect.x) {
        size = {width, width * aspect.y / aspect.x};
        position = {x, y - (size.y - height) * 0.5f};
    } else {
        size = {height * aspect.x / aspect.y, height};
        position = {x - (size.x - width) * 0.5f, y};
    }
    if (origin != nullptr) {
        *origin = position;
    }
    return size;
}

Rectangle Rectangle::getInset(float left, float right, float top, float bottom) const {
    const float insetWidth = width - left - right;
    const float insetHeight = height - top - bottom;
    if (insetWidth < 0.0f || insetHeight < 0.0f) {
        return Rectangle();
    }
    return Rectangle(x + left, y + top, insetWidth, insetHeight);
}

namespace {

// Shift along one axis that brings the span [otherStart, otherEnd] to share an edge
// with [start, end]; 0 when it already lies within.
float fitOffset(float start, float end, float otherStart, float otherEnd) {
    if (otherStart >= start && otherEnd <= end) {
        return 0.0f;
    }
    const float nearOffset = start - otherStart;
    const float farOffset = end - otherEnd;
    return std::fabs(farOffset) < std::fabs(nearOffset) ? farOffset : nearOffset;
}

}  // namespace

Vector Rectangle::getFitOffset(const Rectangle& other) const {
    if (state != kStateNormal || other.state != kStateNormal) {
        return {};
    }
    return {fitOffset(x, x + width, other.x, other.x + other.width),
            fitOffset(y, y + height, other.y, other.y + other.height)};
}

int Rectangle::getLineCrossings(const Line& line, float* maxT, float* minT) const {
    constexpr int kEdgeCount = 4;
    float largest = -kFloatInfinity;
    float smallest = kFloatInfinity;
    bool crossed = false;
    for (int i = 0; i < kEdgeCount; ++i) {
        const Line edge(getVertex(i), getVertex((i + 1) % kEdgeCount));
        float edgeRatio = 0.0f;
        float t = 0.0f;
        if (!edge.getIntersection(line, nullptr, &edgeRatio, &t) || edgeRatio < 0.0f || edgeRatio > 1.0f) {
            continue;
        }
        crossed = true;
        largest = std::max(largest, t);
        smallest = std::min(smallest, t);
    }
    if (!crossed) {
        return 0;
    }
    if (largest == smallest) {
        if (maxT != nullptr) {
            *maxT = largest;
        }
        return 1;
    }
    if (maxT != nullptr) {
        *maxT = largest;
    }
    if (minT != nullptr) {
        *minT = smallest;
    }
    return 2;
}

String Rectangle::toString() const {
    String text = U"Rect(";
    if (state == kStateEmpty) {
        text += U"empty: ";
    } else if (state == kStateInfinite) {
        text += U"universe: ";
    } else if (state != kStateNormal) {
        text += U"unknown(";
        text += String::fromInt(state);
        text += U"): ";
    }
    text += Vector(x, y).toString();
    text += U", ";
    text += Vector(width, height).toString();
    text += U")";
    return text;
}

void Rectangle::intersectInPlace(const Rectangle& other, bool includingEdges) {
    if (state == kStateEmpty || other.state == kStateInfinite) {
        return;
    }
    *this = overlap(other, includingEdges);
}

void Rectangle::intersectWith(const Rectangle& other) { intersectInPlace(other, false); }

void Rectangle::intersectWithIncludingEdges(const Rectangle& other) { intersectInPlace(other, true); }

void Rectangle::unionWith(const Rectangle& other) {
    if (state == kStateInfinite && other.state != kStateInfinite) {
        return;
    }
    *this = getUnion(other);
}

void Rectangle::unionWithPoint(const Vector& point) {
    if (state == kStateEmpty) {
        set(point.x, point.y, 0.0f, 0.0f);
        return;
    }
    if (state != kStateNormal) {
        return;
    }
    const float left = std::min(x, point.x);
    const float top = std::min(y, point.y);
    const float right = std::max(x + width, point.x);
    const float bottom = std::max(y + height, point.y);
    x = left;
    y = top;
    width = right - left;
    height = bottom - top;
}

void Rectangle::expand(float margin) { expand(Vector(margin, margin)); }

void Rectangle::expand(const Vector& margins) {
    if (state == kStateEmpty) {
        *this = Rectangle();
        return;
    }
    if (state == kStateInfinite) {
        return;
    }
    x -= margins.x;
    y -= margins.y;
    width += 2.0f * margins.x;
    height += 2.0f * margins.y;
}

void Rectangle::clampPoint(Vector* point) const {
    if (state != kStateNormal || point == nullptr) {
        return;
    }
    if (point->x < x) {
        point->x = x;
    }
    if (point->x > x + width) {
        point->x = x + width;
    }
    if (point->y < y) {
        point->y = y;
    }
    if (point->y > y + height) {
        point->y = y + height;
    }
}

void Rectangle::roundOut() {
    if (state != kStateNormal) {
        return;
    }
    const float left = std::floor(x);
    const float top = std::floor(y);
    width = std::ceil(x + width) - left;
    height = std::ceil(y + height) - top;
    x = left;
    y = top;
}

void Rectangle::transpose() {
    std::swap(x, y);
    std::swap(width, height);
}

void Rectangle::flipHorizontally(float frameWidth) {
    if (state == kStateNormal) {
        x = frameWidth - (x + width);
    }
}

void Rectangle::flipVertically(float frameHeight) {
    if (state == kStateNormal) {
        y = frameHeight - (y + height);
    }
}

void Rectangle::rotateQuarterTurns(const Vector& frameSize, int turns) {
    if (state != kStateNormal) {
        return;
    }
    const Rectangle frame = frameSize.toRectangle();
    const float frameRight = frame.x + frame.width;
    const float frameBottom = frame.y + frame.height;
    switch (turns) {
        case 1: {
            const float newX = frameRight - (y + height);
            y = x - frame.y;
            x = newX;
            std::swap(width, height);
            break;
        }
        case 2:
            x = frameRight - (x + width);
            y = frameBottom - (y + height);
            break;
        case 3: {
            const float newX = y - frame.x;
            y = frameBottom - (x + width);
            x = newX;
            std::swap(width, height);
            break;
        }
        default:
            break;
    }
}

bool Rectangle::operator==(const Rectangle& other) const {
    if (state != other.state) {
        return false;
    }
    if (state != kStateNormal) {
        return true;
    }
    return x == other.x && y == other.y && width == other.width && height == other.height;
}

bool Rectangle::intersectsCurve(const Line& segment, float angleDegrees) const {
    const Polyline outline(*this, {x, y}, angleDegrees, true);
    return outline.getIntersectionPoints(segment, nullptr);
}

bool Rectangle::intersectsRotated(const Rectangle& other, float otherAngle, float thisAngle) const {
    if (otherAngle == 0.0f && thisAngle == 0.0f && width > 0.0f && height > 0.0f && other.width > 0.0f &&
        other.height > 0.0f) {
        return getIntersection(other).state != kStateEmpty;
    }
    const Polyline thisOutline(*this, {x, y}, thisAngle, true);
    const Polyline otherOutline(other, {other.x, other.y}, otherAngle, true);
    // A rectangle of zero width or height is no proper outline; it counts as its diagonal.
    const bool thisProper = thisOutline.isCounterClockwise();
    const bool otherProper = otherOutline.isCounterClockwise();
    if (thisProper && otherProper) {
        return thisOutline.overlaps(otherOutline, 0.0f);
    }
    const Line thisDiagonal({x, y}, {x + width, y + height});
    const Line otherDiagonal({other.x, other.y}, {other.x + other.width, other.y + other.height});
    if (!thisProper && !otherProper) {
        return thisDiagonal.intersectsSegment(otherDiagonal);
    }
    const Polyline& outline = thisProper ? thisOutline : otherOutline;
    const Line& diagonal = thisProper ? otherDiagonal : thisDiagonal;
    std::vector<Line> edges;
    outline.getSegments(&edges);
    for (const Line& edge : edges) {
        if (edge.intersectsSegment(diagonal)) {
            return true;
        }
    }
    return false;
}

int Rectangle::clipSegment(const Vector& a, const Vector& b, float* t0, float* t1) const {
    if (state == kStateEmpty) {
        return 0;
    }
    float low = 0.0f;
    float high = 1.0f;
    if (state != kStateInfinite) {
        const float dx = b.x - a.x;
        const float dy = b.y - a.y;
        // Each edge as p * t <= q: the segment stays on the inner side of it.
        const float p[4] = {-dx, dx, -dy, dy};
        const float q[4] = {a.x - x, x + width - a.x, a.y - y, y + height - a.y};
        for (int i = 0; i < 4; ++i) {
            if (!std::isfinite(q[i]) && !std::isinf(q[i])) {
                return 0;
            }
            if (p[i] == 0.0f) {
                if (q[i] < 0.0f) {
                    return 0;
                }
                continue;
            }
            const float t = q[i] / p[i];
            if (p[i] < 0.0f) {
                low = std::max(low, t);
            } else {
                high = std::min(high, t);
            }
        }
        if (!(low <= high)) {
            return 0;
        }
    }
    if (t0 != nullptr) {
        *t0 = low;
    }
    if (t1 != nullptr) {
        *t1 = high;
    }
    return 2;
}

}  // namespace brelo
