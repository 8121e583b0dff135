#include "brelo/runtime/HorizontalCoverTransition.h"

#include "brelo/geometry/Vector.h"

namespace brelo {

void HorizontalCoverTransition::getFromPositions(Vector* start, Vector* end) const {
    if (start == nullptr || end == nullptr) {
        return;
    }
    const Rectangle& r = getRect();
    if (getIsForward()) {
        *start = Vector(r.x, r.y);
        *end = Vector(r.x, r.y);
    } else {
        *start = Vector(r.x, r.y);
        *end = Vector(r.x + r.width, r.y);
    }
}

void HorizontalCoverTransition::getToPositions(Vector* start, Vector* end) const {
    if (start == nullptr || end == nullptr) {
        return;
    }
    const Rectangle& r = getRect();
    if (getIsForward()) {
        *start = Vector(r.x + r.width, r.y);
        *end = Vector(r.x, r.y);
    } else {
        *start = Vector(r.x, r.y);
        *end = Vector(r.x, r.y);
    }
}

}  // namespace brelo
