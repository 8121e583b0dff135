#include "veskpaint/chunk/EllipseRulerSubChunk.h"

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

}  // namespace veskpaint
