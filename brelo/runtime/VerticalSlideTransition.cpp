#include "brelo/runtime/VerticalSlideTransition.h"

#include "brelo/geometry/Vector.h"

namespace brelo {

void VerticalSlideTransition::getFromPositions(Vector* start, Vector* end) const {
    if (start == nullptr || end == nullptr) {
        return;
    }
    const Rectangle& r = getRect();
    if (getIsForward()) {
        *start = Vector(r.x, r.y);
        *end = Vector(r.x, r.y - r.height);
    } else {
        *start = Vector(r.x, r.y);
        *end = Vector(r.x, r.y + r.height);
    }
}

void VerticalSlideTransition::getToPositions(Vector* start, Vector* end) const {
    if (start == nullptr || end == nullptr) {
        return;
    }
    const Rectangle& r = getRect();
    if (getIsForward()) {
        *start = Vector(r.x, r.y + r.height);
        *end = Vector(r.x, r.y);
    } else {
        *start = Vector(r.x, r.y - r.height);
        *end = Vector(r.x, r.y);
    }
}

}  // namespace brelo
