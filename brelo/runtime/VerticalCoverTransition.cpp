#include "brelo/runtime/VerticalCoverTransition.h"

#include "brelo/geometry/Vector.h"

namespace brelo {

void VerticalCoverTransition::getFromPositions(Vector* start, Vector* end) const {
    if (start == nullptr || end == nullptr) {
        return;
    }
    const Rectangle& r = getRect();
    if (getIsForward()) {
        *start = Vector(r.x, r.y);
        *end = Vector(r.x, r.y);
    } else {
        *start = Vector(r.x, r.y);
        *end = Vector(r.x, r.y + r.height);
    }
}

void VerticalCoverTransition::getToPositions(Vector* start, Vector* end) const {
    if (start == nullptr || end == nullptr) {
        return;
    }
    const Rectangle& r = getRect();
    if (getIsForward()) {
        *start = Vector(r.x, r.y + r.height);
        *end = Vector(r.x, r.y);
    } else {
        *start = Vector(r.x, r.y);
        *end = Vector(r.x, r.y);
    }
}

}  // namespace brelo
