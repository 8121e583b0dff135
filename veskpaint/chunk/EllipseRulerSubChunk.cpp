#include "veskpaint/chunk/EllipseRulerSubChunk.h"

#include <algorithm>
#include <cmath>

#include "brelo/geometry/Ellipse.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Rectangle.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

std::unique_ptr<Chunk> EllipseRulerSubChunk::clone() const {
    return std::make_unique<EllipseRulerSubChunk>(*this);
}

void EllipseRulerSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeFloat(center.x);
    out.writeFloat(center.y);
    out.writeFloat(radius.x);
    out.writeFloat(radius.y);
    out.writeFloat(angle);
}

void EllipseRulerSubChunk::readClassSpecifics(ChunkInputStream& in) {
    center.x = in.readFloat();
    center.y = in.readFloat();
    radius.x = in.readFloat();
    radius.y = in.readFloat();
    angle = in.readFloat();
}

brelo::String EllipseRulerSubChunk::toString() const {
    return U" Ellipse Ruler Sub Chunk(" + getChunkIdString() + U")" + centerText() + U", Radius:(" +
           brelo::String::fromFloat(radius.x) + U"," + brelo::String::fromFloat(radius.y) + U"), Angle:" +
           brelo::String::fromFloat(angle);
}

brelo::String EllipseRulerSubChunk::dumpDetail() const {
    return U"Ellipse Ruler Sub Chunk(" + getChunkIdString() + U")\n  Center X:" + brelo::String::fromFloat(center.x) +
           U"\n  Center Y:" + brelo::String::fromFloat(center.y) + U"\n  Horizontal Radius:" +
           brelo::String::fromFloat(radius.x) + U"\n  Vertical Radius:" + brelo::String::fromFloat(radius.y) +
           U"\n  Angle:" + brelo::String::fromFloat(angle) + U"\n";
}

bool EllipseRulerSubChunk::equals(const RulerSubChunk* other) const {
    const auto* same = dynamic_cast<const EllipseRulerSubChunk*>(other);
    return same != nullptr && center.x == same->center.x && center.y == same->center.y &&
           radius.x == same->radius.x && radius.y == same->radius.y && angle == same->angle;
}

namespace {

constexpr float kMaxEllipseAspect = 100.0f;

}  // namespace

brelo::Vector EllipseRulerSubChunk::limitRadius(const brelo::Vector& radius, float defaultRadius) {
    const float ax = std::fabs(radius.x);
    const float ay = std::fabs(radius.y);
    if (ax == 0.0f && ay == 0.0f) {
        return brelo::Vector(defaultRadius, defaultRadius);
    }
    brelo::Vector limited = radius;
    const float longer = std::max(ax, ay);
    const float shortest = longer / kMaxEllipseAspect;
    if (ax < shortest) {
        limited.x = std::copysign(shortest, radius.x);
    }
    if (ay < shortest) {
        limited.y = std::copysign(shortest, radius.y);
    }
    return limited;
}

void EllipseRulerSubChunk::transform(const brelo::Matrix& matrix, const brelo::Rectangle& keepArea, float maxLength,
                                     const brelo::Rectangle& canvasRect) {
    brelo::Ellipse shape;
    shape.setCenter(center);
    shape.setRadius(brelo::Vector(std::fabs(radius.x), std::fabs(radius.y)));
    shape.setRotation(angle);
    brelo::Ellipse image;
    shape.getTransformed(matrix, &image);
    center = image.getCenter();
    radius = image.getRadius();
    angle = image.getRotation();
    recenter(keepArea, canvasRect);
    float f = 1.0f;
    if (maxLength < std::fabs(radius.x)) {
        f = maxLength / std::fabs(radius.x);
    }
    if (maxLength < std::fabs(radius.y * f)) {
        f = f * maxLength / std::fabs(radius.y * f);
    }
    radius = radius * f;
    radius = limitRadius(radius, std::min(canvasRect.width, canvasRect.height) * 0.5f);
}

}  // namespace veskpaint
