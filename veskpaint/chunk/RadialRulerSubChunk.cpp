#include "veskpaint/chunk/RadialRulerSubChunk.h"

#include "brelo/geometry/Matrix.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

std::unique_ptr<Chunk> RadialRulerSubChunk::clone() const {
    return std::make_unique<RadialRulerSubChunk>(*this);
}

void RadialRulerSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeFloat(center.x);
    out.writeFloat(center.y);
}

void RadialRulerSubChunk::readClassSpecifics(ChunkInputStream& in) {
    center.x = in.readFloat();
    center.y = in.readFloat();
}

brelo::String RadialRulerSubChunk::toString() const {
    return U" Radial Ruler Sub Chunk(" + getChunkIdString() + U")" + centerText();
}

brelo::String RadialRulerSubChunk::dumpDetail() const {
    return U"Radial Ruler Sub Chunk(" + getChunkIdString() + U")\n  Center X:" + brelo::String::fromFloat(center.x) +
           U"\n  Center Y:" + brelo::String::fromFloat(center.y) + U"\n";
}

bool RadialRulerSubChunk::equals(const RulerSubChunk* other) const {
    const auto* same = dynamic_cast<const RadialRulerSubChunk*>(other);
    return same != nullptr && center.x == same->center.x && center.y == same->center.y;
}

void RadialRulerSubChunk::transform(const brelo::Matrix& matrix, const brelo::Rectangle& keepArea, float,
                                    const brelo::Rectangle& canvasRect) {
    center = matrix.transformPoint(center);
    recenter(keepArea, canvasRect);
}

}  // namespace veskpaint
