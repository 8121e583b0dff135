#pragma once

#include "brelo/runtime/MovementTransition.h"

namespace brelo {

// The old view leaves upwards or downwards while the new one enters from the other side.
class VerticalSlideTransition : public MovementTransition {
public:
    int32_t getTransitionType() const override { return kVerticalSlide; }
    void getFromPositions(Vector* start, Vector* end) const override;
    void getToPositions(Vector* start, Vector* end) const override;
};

}  // namespace brelo
