#pragma once

#include "brelo/runtime/MovementTransition.h"

namespace brelo {

// The old view leaves on one side while the new one enters from the other.
class HorizontalSlideTransition : public MovementTransition {
public:
    int32_t getTransitionType() const override { return kHorizontalSlide; }
    void getFromPositions(Vector* start, Vector* end) const override;
    void getToPositions(Vector* start, Vector* end) const override;
};

}  // namespace brelo
