#pragma once

#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

class Component;

// Interpolation and comparison shared by the table window animations.
class TableAnimationMath {
public:
    static float lerp(float a, float b, float p) { return (1.0f - p) * a + p * b; }
    static Vector lerp(const Vector& a, const Vector& b, float p) { return a * (1.0f - p) + b * p; }
    // NaN counts as a difference.
    static bool differ(float a, float b) { return !(a == b); }
    static bool differ(const Vector& a, const Vector& b) { return differ(a.x, b.x) || differ(a.y, b.y); }
    // States differ, or two normal rectangles differ in a value.
    static bool differ(const Rectangle& a, const Rectangle& b);
    // A normal rectangle with a negative extent moves its origin by it and turns it round.
    static Rectangle normalized(const Rectangle& area);
    // Sets size then position of a window from two frames (the end frame at the end).
    static void applyFrame(Component* window, const Rectangle& start, const Rectangle& end, float p, bool atEnd);
    // Lays the component out now when it needs it.
    static void layoutIfNeeded(Component* component);
};

}  // namespace brelo
