#pragma once

#include "brelo/runtime/MovementTransition.h"

namespace brelo {

// A push brings the new view up from below over the resting old one; a pop takes the old one down over the resting new one.
class VerticalCoverTransition : public MovementTransition {
public:
    int32_t getTransitionType() const override { return kVerticalCover; }
    void getFromPositions(Vector* start, Vector* end) const override;
    void getToPositions(Vector* start, Vector* end) const override;
};

}  // namespace brelo
