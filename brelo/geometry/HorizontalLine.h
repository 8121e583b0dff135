#pragma once

#include "brelo/engine/Object.h"

namespace brelo {

// The unbounded line y = constant.
class HorizontalLine : public Object {
public:
    float y = 0.0f;

    explicit HorizontalLine(float yValue) : y(yValue) {}

    String toString() const override;
};

}  // namespace brelo
