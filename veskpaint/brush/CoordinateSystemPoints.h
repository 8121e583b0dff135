#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"

namespace veskpaint {

// The points of a stroke in two coordinate systems: the canvas and, while a perspective grid
// is in force, the grid's plane. isPlane names the current list; every read goes to it.
template <typename Point>
class CoordinateSystemPoints {
public:
    std::vector<Point> canvasPoints;
    std::vector<Point> planePoints;
    bool isPlane = false;

    CoordinateSystemPoints() = default;
    CoordinateSystemPoints(const CoordinateSystemPoints&) = default;
    CoordinateSystemPoints& operator=(const CoordinateSystemPoints&) = default;
    CoordinateSystemPoints(CoordinateSystemPoints&&) noexcept = default;
    CoordinateSystemPoints& operator=(CoordinateSystemPoints&&) noexcept = default;
    virtual ~CoordinateSystemPoints() = default;

    std::vector<Point>& current() { return isPlane ? planePoints : canvasPoints; }
    const std::vector<Point>& current() const { return isPlane ? planePoints : canvasPoints; }
    size_t size() const { return current().size(); }
    bool empty() const { return current().empty(); }

    void pushBack(const Point& point) {
        isPlane = point.isPlane;
        current().push_back(point);
    }

    void push(bool plane, const brelo::Vector& position, double time) {
        Point point;
        point.x = position.x;
        point.y = position.y;
        point.time = time;
        point.isPlane = plane;
        isPlane = plane;
        current().push_back(point);
    }

    void erase(size_t index) {
        if (index < canvasPoints.size()) {
            canvasPoints.erase(canvasPoints.begin() + static_cast<std::ptrdiff_t>(index));
        }
        if (index < planePoints.size()) {
            planePoints.erase(planePoints.begin() + static_cast<std::ptrdiff_t>(index));
        }
    }

    void clear() {
        canvasPoints.clear();
        planePoints.clear();
    }

    // A bad index is a framework error, so that the event entry points that catch those
    // report it instead of the process ending.
    Point& at(size_t index) { return current()[checkedIndex(index)]; }
    const Point& at(size_t index) const { return current()[checkedIndex(index)]; }
    Point& back() { return at(size() - 1); }
    const Point& back() const { return at(size() - 1); }

private:
    size_t checkedIndex(size_t index) const {
        if (index >= current().size()) {
            throw brelo::Exception(brelo::Exception::kStandardException,
                                   brelo::String::fromUtf8Text("[CoordinateSystemPoints] index " +
                                                               std::to_string(index) + " is out of range (size " +
                                                               std::to_string(current().size()) + ")."));
        }
        return index;
    }
};

}  // namespace veskpaint
