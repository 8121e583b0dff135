#include "veskpaint/chunk/SimplePointSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

std::unique_ptr<Chunk> SimplePointSubChunk::clone() const {
    return std::make_unique<SimplePointSubChunk>(*this);
}

void SimplePointSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeVector(Position);
}

void SimplePointSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Position = in.readVector();
}

brelo::String SimplePointSubChunk::toString() const {
    return U"SimplePoint sub chunk(" + getChunkIdString() + U")\n  Position:" + Position.toString() + U"\n";
}

brelo::String SimplePointSubChunk::toShortString() const {
    return U"SimplePoint sub chunk(" + getChunkIdString() + U")Position=" + Position.toString();
}

}  // namespace veskpaint
