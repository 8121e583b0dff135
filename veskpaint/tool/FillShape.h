#pragma once

#include <vector>

#include "brelo/geometry/Vector.h"

namespace veskpaint {

// A closed outline of canvas positions; the last point joins the first.
class FillShape {
public:
    FillShape() = default;
    explicit FillShape(std::vector<brelo::Vector> outline) : points(std::move(outline)) {}
    FillShape(const FillShape&) = default;
    FillShape& operator=(const FillShape&) = default;
    virtual ~FillShape() = default;

    std::vector<brelo::Vector> points;
};

}  // namespace veskpaint
