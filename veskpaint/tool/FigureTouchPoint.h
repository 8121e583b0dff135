#pragma once

#include <cstdint>
#include <vector>

#include "brelo/geometry/Vector.h"

namespace veskpaint {

// One point of a stroke as the figure builders make and read it. Points made from bare
// positions carry full pressure and an upright pen.
struct FigureTouchPoint {
    float x = 0.0f;
    float y = 0.0f;
    double time = 0.0;
    float pressure = 1.0f;
    float altitude = 90.0f;
    float azimuth = 0.0f;
    float roll = 0.0f;
    int32_t value = 0;
    // The point lies on the grid plane of an array symmetry, not on the canvas.
    bool inPlane = false;

    FigureTouchPoint() = default;
    FigureTouchPoint(const brelo::Vector& p, double t, bool plane = false) : x(p.x), y(p.y), time(t), inPlane(plane) {}
    brelo::Vector getPosition() const { return {x, y}; }
};

// The points of a stroke in two lists, one per coordinate system (canvas, grid plane);
// appending goes to the point's own list and makes it current.
class FigurePointLists {
public:
    void add(const FigureTouchPoint& point) {
        (point.inPlane ? plane : canvas).push_back(point);
        planeCurrent = point.inPlane;
    }
    void clear() {
        canvas.clear();
        plane.clear();
        planeCurrent = false;
    }
    const std::vector<FigureTouchPoint>& current() const { return planeCurrent ? plane : canvas; }
    std::vector<FigureTouchPoint>& current() { return planeCurrent ? plane : canvas; }
    const std::vector<FigureTouchPoint>& getCanvasPoints() const { return canvas; }
    const std::vector<FigureTouchPoint>& getPlanePoints() const { return plane; }
    bool isPlaneCurrent() const { return planeCurrent; }
    size_t size() const { return current().size(); }
    bool empty() const { return current().empty(); }
    const FigureTouchPoint& operator[](size_t i) const { return current()[i]; }

private:
    std::vector<FigureTouchPoint> canvas;
    std::vector<FigureTouchPoint> plane;
    bool planeCurrent = false;
};

}  // namespace veskpaint
