#include "brelo/geometry/TransformedRectangle.h"

namespace brelo {

void TransformedRectangle::set(const Vector& position, const Vector& size) {
    rect = Rectangle(position, size);
    transform.setIdentity();
    inverseDirty = true;
}

Vector TransformedRectangle::getTransformedCorner(int i) const { return transform.transformPoint(rect.getCornerPoint(i)); }

void TransformedRectangle::getEdgeVectors(Vector* a, Vector* b) const {
    const Vector origin = getTransformedCorner(0);
    if (a != nullptr) {
        *a = getTransformedCorner(1) - origin;
    }
    if (b != nullptr) {
        *b = getTransformedCorner(2) - origin;
    }
}

void TransformedRectangle::scaleAlongAngle(float degrees, float factor) {
    transform.rotate(degrees);
    transform.scale(1.0f, factor);
    transform.rotate(-degrees);
    inverseDirty = true;
}

void TransformedRectangle::unionWith(const Vector& offset, const TransformedRectangle& other) {
    if (rect.state == Rectangle::kStateEmpty) {
        *this = other;
        return;
    }
    if (other.rect.state == Rectangle::kStateEmpty) {
        return;
    }
    constexpr int kCornerCount = 4;
    for (int i = 0; i < kCornerCount; ++i) {
        const Vector p = other.getTransformedCorner(i) + offset;
        if (inverseDirty) {
            inverse = transform.getInverse();
            inverseDirty = false;
        }
        rect.unionWithPoint(inverse.transformPoint(p));
    }
}

}  // namespace brelo
