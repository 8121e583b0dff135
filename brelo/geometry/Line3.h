#pragma once

#include "brelo/geometry/Vector3.h"

namespace brelo {

// The infinite 3-D line through two points, cast through the view by the perspective tools.
class Line3 {
public:
    Line3(const Vector3& startPoint, const Vector3& endPoint) : start(startPoint), end(endPoint) {}
    Line3(const Line3&) = default;
    Line3& operator=(const Line3&) = default;
    virtual ~Line3() = default;

    virtual Vector3 getStart() const { return start; }
    virtual Vector3 getEnd() const { return end; }
    virtual void setStart(const Vector3& point) { start = point; }
    virtual void setEnd(const Vector3& point) { end = point; }
    virtual void set(const Vector3& startPoint, const Vector3& endPoint) {
        start = startPoint;
        end = endPoint;
    }

private:
    Vector3 start;
    Vector3 end;
};

}  // namespace brelo
