#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

class Line;

// Axis-aligned rectangle in screen coordinates (y grows downwards, (x, y) is the
// top-left corner). Besides normal rectangles it has an empty and an infinite state,
// and every operation has a fixed rule for them.
class Rectangle {
public:
    static constexpr int32_t kStateEmpty = 0;
    static constexpr int32_t kStateNormal = 1;
    static constexpr int32_t kStateInfinite = 2;

    int32_t state = kStateEmpty;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Rectangle() = default;
    Rectangle(const Vector& position, const Vector& size);
    Rectangle(float xValue, float yValue, float widthValue, float heightValue);
    // Copies keep the covered area but make a normal rectangle's extents non-negative.
    Rectangle(const Rectangle& other);
    Rectangle& operator=(const Rectangle& other);

    static Rectangle infinite();
    // The axis-aligned box of a width × height rectangle turned by degrees about origin, its
    // top-left corner.
    static Rectangle boundsOfTurned(const Vector& origin, float width, float height, float degrees);

    void set(float xValue, float yValue, float widthValue, float heightValue);
    void set(const Vector& position, const Vector& size);
    void setSize(const Vector& size);

    bool containsPoint(const Vector& point) const;
    bool containsRectangle(const Rectangle& other) const;
    bool intersects(const Rectangle& other) const;
    Rectangle getIntersection(const Rectangle& other) const;
    Rectangle getIntersectionIncludingEdges(const Rectangle& other) const;
    Rectangle getUnion(const Rectangle& other) const;
    Vector getCornerPoint(int corner) const;
    Vector getVertex(int index) const;
    Vector getAspectFitSize(const Vector& aspect) const;
    Vector getAspectFillSize(const Vector& aspect, Vector* origin) const;
    Rectangle getInset(float left, float right, float top, float bottom) const;
    Vector getFitOffset(const Rectangle& other) const;
    // Crossings of the unbounded line with the four edges, as parameters t along the line:
    // 0 (nothing written), 1 (one distinct t, written to maxT) or 2 (largest to maxT,
    // smallest to minT). Null outputs are not written.
    int getLineCrossings(const Line& line, float* maxT, float* minT) const;
    // The part of the segment a to b inside the rectangle, edges included: 2 with the
    // parameters of its entry and exit (0 at a, 1 at b) in t0 and t1, else 0 and nothing
    // written. An infinite rectangle keeps the whole segment; an empty one nothing.
    int clipSegment(const Vector& a, const Vector& b, float* t0, float* t1) const;
    // Whether the segment meets an edge of this rectangle turned by the angle about (x, y).
    bool intersectsCurve(const Line& segment, float angleDegrees) const;
    // Whether the two rectangles, each turned by its angle about its own origin, meet.
    // Unturned proper rectangles must overlap; touching edges do not count.
    bool intersectsRotated(const Rectangle& other, float otherAngle, float thisAngle) const;
    String toString() const;

    void intersectWith(const Rectangle& other);
    void intersectWithIncludingEdges(const Rectangle& other);
    void unionWith(const Rectangle& other);
    void unionWithPoint(const Vector& point);
    void expand(float margin);
    void expand(const Vector& margins);
    void clampPoint(Vector* point) const;
    void roundOut();
    void transpose();
    void flipHorizontally(float frameWidth);
    void flipVertically(float frameHeight);
    void rotateQuarterTurns(const Vector& frameSize, int turns);

    // Same state; normal rectangles also need the same four numbers.
    bool operator==(const Rectangle& other) const;
    bool operator!=(const Rectangle& other) const { return !(*this == other); }

private:
    void normalize();
    Rectangle overlap(const Rectangle& other, bool includingEdges) const;
    void intersectInPlace(const Rectangle& other, bool includingEdges);
};

}  // namespace brelo
