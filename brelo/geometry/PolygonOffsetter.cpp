#include "brelo/geometry/PolygonOffsetter.h"

#include <clipper.hpp>

#include <cmath>
#include <cstdint>
#include <limits>

#include "brelo/geometry/Polyline.h"

namespace brelo {

namespace {

// Three decimal places of fixed point.
constexpr float kScale = 1000.0f;

// round(v * 1000), halves away from zero, as a 32-bit integer; false when the value does
// not fit (or is not a number), which would otherwise be an undefined conversion.
bool toFixed(float value, ClipperLib::cInt* out) {
    const double scaled = std::round(static_cast<double>(value * kScale));
    if (!(scaled >= static_cast<double>(std::numeric_limits<int32_t>::min()) &&
          scaled <= static_cast<double>(std::numeric_limits<int32_t>::max()))) {
        return false;
    }
    *out = static_cast<ClipperLib::cInt>(static_cast<int32_t>(scaled));
    return true;
}

float fromFixed(ClipperLib::cInt value) { return static_cast<float>(value) / kScale; }

ClipperLib::JoinType clipperJoin(int joinType) {
    switch (joinType) {
        case PolygonOffsetter::kJoinSquare:
            return ClipperLib::jtSquare;
        case PolygonOffsetter::kJoinRound:
            return ClipperLib::jtRound;
        default:
            return ClipperLib::jtMiter;
    }
}

}  // namespace

PolygonOffsetter::PolygonOffsetter(const Polyline* polylineToOffset) : polyline(polylineToOffset) {}

bool PolygonOffsetter::offset(float distance, std::vector<std::unique_ptr<Polyline>>* out) {
    if (polyline == nullptr || out == nullptr) {
        return false;
    }
    if (polyline->isSelfIntersecting(nullptr, nullptr, nullptr, nullptr) || !polyline->isCounterClockwise()) {
        return false;
    }
    if (distance == 0.0f) {
        out->push_back(std::make_unique<Polyline>(*polyline));
        return true;
    }

    ClipperLib::Path path;
    const int count = polyline->getPointCount();
    path.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const Vector point = polyline->getPoint(i);
        ClipperLib::IntPoint fixed;
        if (!toFixed(point.x, &fixed.X) || !toFixed(point.y, &fixed.Y)) {
            return false;
        }
        path.push_back(fixed);
    }

    ClipperLib::Paths solution;
    try {
        ClipperLib::ClipperOffset clipper(miterLimit, static_cast<double>(arcTolerance * kScale));
        clipper.AddPath(path, clipperJoin(joinType), ClipperLib::etClosedPolygon);
        clipper.Execute(solution, static_cast<double>(distance * kScale));
    } catch (const ClipperLib::clipperException&) {
        return false;
    }

    std::vector<std::unique_ptr<Polyline>> outlines;
    outlines.reserve(solution.size());
    for (const ClipperLib::Path& result : solution) {
        auto outline = std::make_unique<Polyline>();
        for (const ClipperLib::IntPoint& point : result) {
            outline->addPoint(Vector(fromFixed(point.X), fromFixed(point.Y)));
        }
        outlines.push_back(std::move(outline));
    }
    for (auto& outline : outlines) {
        out->push_back(std::move(outline));
    }
    return true;
}

}  // namespace brelo
