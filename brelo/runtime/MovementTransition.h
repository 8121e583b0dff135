#pragma once

#include "brelo/runtime/Transition.h"

namespace brelo {

class Vector;

// A transition that moves both views between a start and an end position each.
class MovementTransition : public Transition {
public:
    void applyProgress(float value) override;

    // Positions of the leaving view at value 0 and 1; a null output is not written.
    virtual void getFromPositions(Vector* start, Vector* end) const = 0;
    // Positions of the arriving view at value 0 and 1.
    virtual void getToPositions(Vector* start, Vector* end) const = 0;
};

}  // namespace brelo
