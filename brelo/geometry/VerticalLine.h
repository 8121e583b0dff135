#pragma once

#include "brelo/engine/Object.h"

namespace brelo {

// The unbounded line x = constant; half-lines clip against a rectangle's left and
// right sides through it.
class VerticalLine : public Object {
public:
    float x = 0.0f;

    explicit VerticalLine(float xValue) : x(xValue) {}

    String toString() const override;
};

}  // namespace brelo
