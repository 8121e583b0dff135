#include "brelo/geometry/Polyline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "brelo/geometry/Line.h"

namespace brelo {

std::unique_ptr<Curve> Polyline::clone() const { return std::make_unique<Polyline>(*this); }

String Polyline::getClassName() const { return U"Polyline"; }

float Polyline::getDistance(const Vector& point, int divisions) const {
    if (points.size() == 1) {
        return (points.front() - point).getLength();
    }
    float best = FLT_MAX;
    const int n = getSegmentCount();
    const size_t count = points.size();
    for (int i = 0; i < n; ++i) {
        const size_t index = static_cast<size_t>(i);
        best = std::min(best, Line::getPointDistance(points[index], points[(index + 1) % count], point, true));
    }
    return best;
}

float Polyline::getPathLengthBetween(float r0, float r1, int divisions) const {
    return std::fabs(r1 - r0) * getLength(0);
}

float Polyline::getPolylineLengthBetween(float r0, float r1) const { return getPathLengthBetween(r0, r1, 0); }

int Polyline::getDivisionCount(float step) const { return getSegmentCount(); }

const Polyline* Polyline::getApproximatePolyline(int divisions) const { return this; }

int Polyline::getSegmentCount() const {
    const int count = getPointCount();
    if (getIsClosed()) {
        return count > 1 ? count : 0;
    }
    return std::max(count - 1, 0);
}

std::unique_ptr<Curve> Polyline::getSegmentCurve(int index) const {
    const int count = getPointCount();
    if (index < 0 || index >= getSegmentCount()) {
        return nullptr;
    }
    return std::make_unique<Line>(getPoint(index), getPoint((index + 1) % count));
}

Vector Polyline::getCenterOfPoints() const {
    if (points.empty()) {
        return Vector();
    }
    Vector sum;
    for (const Vector& p : points) {
        sum += p;
    }
    return sum / static_cast<float>(points.size());
}

float Polyline::getMaxEdgeLength() const {
    float largest = 0.0f;
    const size_t count = points.size();
    for (size_t i = 0; i < count; ++i) {
        largest = std::max(largest, (points[(i + 1) % count] - points[i]).getLength());
    }
    return largest;
}

void Polyline::getEdges(std::vector<Line>* out) const {
    const size_t count = points.size();
    if (count == 0) {
        return;
    }
    const size_t edges = (getIsClosed() || count < 2) ? count : count - 1;
    for (size_t i = 0; i < edges; ++i) {
        out->emplace_back(points[i], points[(i + 1) % count]);
    }
}

bool Polyline::isInsideConvex(const Vector& point) const {
    const size_t count = points.size();
    if (count == 0) {
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        const Vector& a = points[i];
        const Vector& b = points[(i + 1) % count];
        const double cross = (static_cast<double>(b.x) - a.x) * (static_cast<double>(point.y) - a.y) -
                             (static_cast<double>(b.y) - a.y) * (static_cast<double>(point.x) - a.x);
        if (cross < 0.0) {
            return false;
        }
    }
    return true;
}

}  // namespace brelo
