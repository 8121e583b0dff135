#include "veskpaint/chunk/CircularRulerSubChunk.h"

#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/Rectangle.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

std::unique_ptr<Chunk> CircularRulerSubChunk::clone() const {
    return std::make_unique<CircularRulerSubChunk>(*this);
}

void CircularRulerSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeFloat(center.x);
    out.writeFloat(center.y);
    out.writeFloat(end.x);
    out.writeFloat(end.y);
}

void CircularRulerSubChunk::readClassSpecifics(ChunkInputStream& in) {
    center.x = in.readFloat();
    center.y = in.readFloat();
    end.x = in.readFloat();
    end.y = in.readFloat();
}

brelo::String CircularRulerSubChunk::toString() const {
    return U" Circular Ruler Sub Chunk(" + getChunkIdString() + U")" + centerText() + U", End:(" +
           brelo::String::fromFloat(end.x) + U"," + brelo::String::fromFloat(end.y) + U")";
}

brelo::String CircularRulerSubChunk::dumpDetail() const {
    return U"Circular Ruler Sub Chunk(" + getChunkIdString() + U")\n  Center X:" + brelo::String::fromFloat(center.x) +
           U"\n  Center Y:" + brelo::String::fromFloat(center.y) + U"\n  End X:" + brelo::String::fromFloat(end.x) +
           U"\n  End Y:" + brelo::String::fromFloat(end.y) + U"\n";
}

bool CircularRulerSubChunk::equals(const RulerSubChunk* other) const {
    const auto* same = dynamic_cast<const CircularRulerSubChunk*>(other);
    return same != nullptr && center.x == same->center.x && center.y == same->center.y && end.x == same->end.x &&
           end.y == same->end.y;
}

void CircularRulerSubChunk::transform(const brelo::Matrix& matrix, const brelo::Rectangle& keepArea, float maxLength,
                    const brelo::Rectangle& canvasRect) {
    transformEnd(matrix, center, end);
    recenter(keepArea, canvasRect);
    limitLength(end, maxLength * 1.0f);
}

}  // namespace veskpaint
