#pragma once

#include <cstdint>

#include "brelo/geometry/Rectangle.h"

namespace veskpaint {

class Layer;

// A shape of a vector layer as the layer uses it; the shape model above this folder
// implements it. Bounds are in layer pixels, y from the top.
class VectorShape {
public:
    virtual ~VectorShape() = default;
    virtual int32_t getShapeId() const = 0;
    // The shape's composing group number, -1 for none.
    virtual int32_t getComposingGroupId() const = 0;
    // The box of the shape's record and the area its pixels can cover.
    virtual brelo::Rectangle getRecordBounds() const = 0;
    virtual brelo::Rectangle getDrawingBoundingBox() const = 0;
    virtual bool needsRedraw() const = 0;
    // Draws the shape over what target holds.
    virtual void draw(Layer* target) = 0;
};

}  // namespace veskpaint
