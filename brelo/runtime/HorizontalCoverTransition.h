#pragma once

#include "brelo/runtime/MovementTransition.h"

namespace brelo {

// A push brings the new view in from the side over the resting old one; a pop takes the old one away over the resting new one.
class HorizontalCoverTransition : public MovementTransition {
public:
    int32_t getTransitionType() const override { return kHorizontalCover; }
    void getFromPositions(Vector* start, Vector* end) const override;
    void getToPositions(Vector* start, Vector* end) const override;
};

}  // namespace brelo
