#include "brelo/geometry/PolygonProximity.h"

#include <algorithm>

#include "brelo/geometry/Line.h"
#include "brelo/geometry/Rectangle.h"

namespace brelo {

namespace {

enum class BoxKind { Point, Segment, Area };

BoxKind getBoxKind(const Rectangle& box) {
    const bool flatWidth = box.width == 0.0f;
    const bool flatHeight = box.height == 0.0f;
    if (flatWidth && flatHeight) {
        return BoxKind::Point;
    }
    return (flatWidth || flatHeight) ? BoxKind::Segment : BoxKind::Area;
}

Vector getBoxPoint(const Rectangle& box) { return {box.x, box.y}; }

Line getBoxSegment(const Rectangle& box) { return Line({box.x, box.y}, {box.x + box.width, box.y + box.height}); }

bool areaTouchesPoint(const Rectangle& area, const Vector& point) {
    if (area.state != Rectangle::kStateNormal) {
        return area.state == Rectangle::kStateInfinite;
    }
    return area.containsPoint(point);
}

bool areaTouchesSegment(const Rectangle& area, const Line& segment) {
    if (area.state == Rectangle::kStateInfinite) {
        return true;
    }
    if (area.state == Rectangle::kStateNormal &&
        (area.containsPoint(segment.getStartPoint()) || area.containsPoint(segment.getEndPoint()))) {
        return true;
    }
    return area.intersectsCurve(segment, 0.0f);
}

}  // namespace

bool rectanglesTouch(const Rectangle& a, const Rectangle& b) {
    const BoxKind kindA = getBoxKind(a);
    const BoxKind kindB = getBoxKind(b);
    if (kindA == BoxKind::Area && kindB == BoxKind::Area) {
        return a.intersectsRotated(b, 0.0f, 0.0f);
    }
    if (kindA == BoxKind::Area || kindB == BoxKind::Area) {
        const Rectangle& area = kindA == BoxKind::Area ? a : b;
        const Rectangle& other = kindA == BoxKind::Area ? b : a;
        if (getBoxKind(other) == BoxKind::Point) {
            return areaTouchesPoint(area, getBoxPoint(other));
        }
        return areaTouchesSegment(area, getBoxSegment(other));
    }
    if (kindA == BoxKind::Point && kindB == BoxKind::Point) {
        return getBoxPoint(a) == getBoxPoint(b);
    }
    if (kindA == BoxKind::Segment && kindB == BoxKind::Segment) {
        return getBoxSegment(a).intersectsSegment(getBoxSegment(b));
    }
    const Rectangle& point = kindA == BoxKind::Point ? a : b;
    const Rectangle& segment = kindA == BoxKind::Point ? b : a;
    return getBoxSegment(segment).getPointDistance(getBoxPoint(point), true) == 0.0f;
}

bool areSegmentsNear(const Line& a, const Line& b, float distance) {
    if (a.intersectsSegment(b)) {
        return true;
    }
    const float reach = 2.0f * distance;
    const float fromA =
        std::min(b.getPointDistance(a.getStartPoint(), true), b.getPointDistance(a.getEndPoint(), true));
    if (fromA <= reach) {
        return true;
    }
    const float fromB =
        std::min(a.getPointDistance(b.getStartPoint(), true), a.getPointDistance(b.getEndPoint(), true));
    return fromB <= reach;
}

}  // namespace brelo
