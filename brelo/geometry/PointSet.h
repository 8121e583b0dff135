#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>

#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

// Applies one geometric operation to every point of an array it does not own; built on
// the stack around one call. T is Vector (the element is the point) or a pointer to a
// handle record whose position field is the point.
//
// The gesture operations take the multi-handle control that owns the handles. Their
// points are stored relative to the size of the control's parent, so the control must
// offer getParent() (with getSize()) and convertPointToParent(const Vector&); it is a
// template parameter because the controls live above the geometry.
template <typename T>
class PointSet {
public:
    // One pointer of a gesture: where it is and where it was, in the control's coordinates.
    struct PointerRecord {
        Vector current;
        Vector previous;
    };

    PointSet(T* elements, int elementCount) : items(elements), count(elementCount) {}
    virtual ~PointSet() = default;

    virtual Vector* getPoint(T* element) const {
        if constexpr (std::is_pointer_v<T>) {
            return &(*element)->position;
        } else {
            return element;
        }
    }

    virtual Rectangle getBoundingBox() const {
        Rectangle box;
        forEachPoint([&](Vector& p) { box.unionWithPoint(p); });
        return box;
    }

    // Never above 1: only shrinks.
    virtual float getFitScale(const Rectangle& area) const {
        const Rectangle box = getBoundingBox();
        float factor = 1.0f;
        if (area.width < box.width) {
            factor = area.width / box.width;
        }
        if (area.height < box.height) {
            factor = std::min(factor, area.height / box.height);
        }
        return factor;
    }

    virtual bool isInside(const Rectangle& area) const {
        if (count <= 0 || area.state == Rectangle::kStateInfinite) {
            return true;
        }
        if (area.state == Rectangle::kStateEmpty) {
            return false;
        }
        bool inside = true;
        forEachPoint([&](Vector& p) { inside = inside && isWithin(area, p); });
        return inside;
    }

    virtual void fitInto(const Rectangle& area, const Rectangle& bounds) {
        if (isInside(area)) {
            return;
        }
        const float factor = getFitScale(bounds);
        forEachPoint([&](Vector& p) { p *= factor; });
        moveToCenter(bounds);
    }

    virtual void moveToCenter(const Rectangle& bounds) {
        const Rectangle box = getBoundingBox();
        const Vector delta((bounds.x - box.x) + (bounds.width - box.width) * 0.5f,
                           (bounds.y - box.y) + (bounds.height - box.height) * 0.5f);
        forEachPoint([&](Vector& p) { p += delta; });
    }

    // One translation that brings every point into area; false (nothing moves) when the
    // points stick out on both sides of one axis.
    virtual bool moveInside(const Rectangle& area) {
        float right = 0.0f;
        float left = 0.0f;
        float down = 0.0f;
        float up = 0.0f;
        const float farX = area.x + area.width;
        const float farY = area.y + area.height;
        forEachPoint([&](Vector& p) {
            if (p.x < area.x) {
                right = std::max(right, area.x - p.x);
            }
            if (p.x > farX) {
                left = std::min(left, farX - p.x);
            }
            if (p.y < area.y) {
                down = std::max(down, area.y - p.y);
            }
            if (p.y > farY) {
                up = std::min(up, farY - p.y);
            }
        });
        if ((right > 0.0f && left < 0.0f) || (down > 0.0f && up < 0.0f)) {
            return false;
        }
        const Vector delta(right + left, down + up);
        forEachPoint([&](Vector& p) { p += delta; });
        return true;
    }

    // Points outside area move onto the border of bounds along the ray from its centre.
    virtual void clampToBounds(const Rectangle& area, const Rectangle& bounds) {
        const Vector center(bounds.x + bounds.width * 0.5f, bounds.y + bounds.height * 0.5f);
        const float halfWidth = bounds.width * 0.5f;
        const float halfHeight = bounds.height * 0.5f;
        forEachPoint([&](Vector& p) {
            const bool outside = area.state == Rectangle::kStateEmpty ||
                                 (area.state != Rectangle::kStateInfinite && !isWithin(area, p));
            if (!outside) {
                return;
            }
            const Vector d = p - center;
            if (d.x == 0.0f && d.y == 0.0f) {
                return;
            }
            float k = std::numeric_limits<float>::infinity();
            if (d.x != 0.0f) {
                k = halfWidth / std::fabs(d.x);
            }
            if (d.y != 0.0f) {
                k = std::min(k, halfHeight / std::fabs(d.y));
            }
            p = center + d * k;
        });
    }

    virtual void multiply(const Vector& factor) {
        forEachPoint([&](Vector& p) {
            p.x *= factor.x;
            p.y *= factor.y;
        });
    }

    virtual void divide(const Vector& divisor) {
        forEachPoint([&](Vector& p) {
            p.x /= divisor.x;
            p.y /= divisor.y;
        });
    }

    // The mean of the points; not a number without points.
    virtual Vector getCenter() const {
        Vector sum;
        forEachPoint([&](Vector& p) { sum += p; });
        return sum / static_cast<float>(std::max(count, 0));
    }

    virtual void transform(const Matrix& m) {
        forEachPoint([&](Vector& p) { p = m.transformPoint(p); });
    }

    // Scales by the ratio of the pointers' distances now and before, about their former midpoint.
    template <typename Control>
    void scaleByPinch(Control* control, const PointerRecord& first, const PointerRecord& second) {
        if (control == nullptr) {
            return;
        }
        const Vector firstNow = control->convertPointToParent(first.current);
        const Vector secondNow = control->convertPointToParent(second.current);
        const Vector firstBefore = control->convertPointToParent(first.previous);
        const Vector secondBefore = control->convertPointToParent(second.previous);
        const float now = firstNow.getDistance(secondNow);
        const float before = firstBefore.getDistance(secondBefore);
        const float factor = (now == 0.0f && before == 0.0f) ? 1.0f : now / before;
        scaleAround(control, factor, (firstBefore + secondBefore) * 0.5f, true);
    }

    template <typename Control>
    void scaleAround(Control* control, float factor, Vector center, bool centerInParent) {
        if (control == nullptr || control->getParent() == nullptr) {
            return;
        }
        if (!centerInParent) {
            center = control->convertPointToParent(center);
        }
        forEachPoint([&](Vector& p) {
            Vector q = scaleBy(p, parentSize(control));
            q = (q - center) * factor + center;
            p = divideBy(q, parentSize(control));
        });
    }

    template <typename Control>
    void rotateAround(Control* control, float degrees, Vector center, bool centerInParent) {
        if (control == nullptr || control->getParent() == nullptr) {
            return;
        }
        if (!centerInParent) {
            center = control->convertPointToParent(center);
        }
        const float radians = degrees * kPi / 180.0f;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        forEachPoint([&](Vector& p) {
            const Vector d = scaleBy(p, parentSize(control)) - center;
            const Vector q = center + Vector(d.x * c - d.y * s, d.x * s + d.y * c);
            p = divideBy(q, parentSize(control));
        });
    }

    template <typename Control>
    void moveByPointer(Control* control, const PointerRecord& pointer) {
        if (control == nullptr) {
            return;
        }
        moveBy(control,
               control->convertPointToParent(pointer.current) - control->convertPointToParent(pointer.previous));
    }

    template <typename Control>
    void moveBy(Control* control, const Vector& delta) {
        if (control == nullptr || control->getParent() == nullptr) {
            return;
        }
        const Vector size = parentSize(control);
        const Vector step(delta.x / size.x, delta.y / size.y);
        forEachPoint([&](Vector& p) { p += step; });
    }

private:
    T* items;
    int count;

    template <typename Function>
    void forEachPoint(Function&& function) const {
        if (items == nullptr) {
            return;
        }
        for (int i = 0; i < count; ++i) {
            function(*getPoint(items + i));
        }
    }

    static bool isWithin(const Rectangle& area, const Vector& p) {
        return area.x <= p.x && p.x <= area.x + area.width && area.y <= p.y && p.y <= area.y + area.height;
    }

    template <typename Control>
    static Vector parentSize(Control* control) {
        return control->getParent()->getSize();
    }

    static Vector scaleBy(const Vector& p, const Vector& size) { return {p.x * size.x, p.y * size.y}; }
    static Vector divideBy(const Vector& p, const Vector& size) { return {p.x / size.x, p.y / size.y}; }
};

}  // namespace brelo
