#pragma once

#include "brelo/geometry/Matrix2.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

// An axis-aligned rectangle in a local frame seen through a linear transform; brush
// tools grow it by the corners of other stamps taken back into the local frame. The
// fields are public: callers turn and scale transform directly and then set inverseDirty.
class TransformedRectangle {
public:
    Rectangle rect;
    Matrix2 transform;
    bool inverseDirty = false;
    Matrix2 inverse;

    TransformedRectangle() = default;

    void set(const Vector& position, const Vector& size);
    Vector getTransformedCorner(int i) const;
    void getEdgeVectors(Vector* a, Vector* b) const;
    // A scaling by factor along the direction (sin degrees, cos degrees).
    void scaleAlongAngle(float degrees, float factor);
    void unionWith(const Vector& offset, const TransformedRectangle& other);
};

}  // namespace brelo
