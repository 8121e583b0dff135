#include "veskpaint/chunk/StraightRulerSubChunk.h"

#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Rectangle.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

std::unique_ptr<Chunk> StraightRulerSubChunk::clone() const {
    return std::make_unique<StraightRulerSubChunk>(*this);
}

void StraightRulerSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeFloat(center.x);
    out.writeFloat(center.y);
    out.writeFloat(end.x);
    out.writeFloat(end.y);
}

void StraightRulerSubChunk::readClassSpecifics(ChunkInputStream& in) {
    center.x = in.readFloat();
    center.y = in.readFloat();
    end.x = in.readFloat();
    end.y = in.readFloat();
}

brelo::String StraightRulerSubChunk::toString() const {
    return U" Straight Ruler Sub Chunk(" + getChunkIdString() + U")" + centerText() + U", End:(" +
           brelo::String::fromFloat(end.x) + U"," + brelo::String::fromFloat(end.y) + U")";
}

brelo::String StraightRulerSubChunk::dumpDetail() const {
    return U"Straight Ruler Sub Chunk(" + getChunkIdString() + U")\n  Center X:" + brelo::String::fromFloat(center.x) +
           U"\n  Center Y:" + brelo::String::fromFloat(center.y) + U"\n  End X:" + brelo::String::fromFloat(end.x) +
           U"\n  End Y:" + brelo::String::fromFloat(end.y) + U"\n";
}

bool StraightRulerSubChunk::equals(const RulerSubChunk* other) const {
    const auto* same = dynamic_cast<const StraightRulerSubChunk*>(other);
    return same != nullptr && center.x == same->center.x && center.y == same->center.y && end.x == same->end.x &&
           end.y == same->end.y;
}

void StraightRulerSubChunk::transform(const brelo::Matrix& matrix, const brelo::Rectangle& keepArea, float maxLength,
                    const brelo::Rectangle& canvasRect) {
    transformEnd(matrix, center, end);
    recenter(keepArea, canvasRect);
    limitLength(end, maxLength * 0.5f);
}

}  // namespace veskpaint
