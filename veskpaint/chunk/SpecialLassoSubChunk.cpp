#include "veskpaint/chunk/SpecialLassoSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

SpecialLassoSubChunk::SpecialLassoSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> SpecialLassoSubChunk::clone() const {
    return std::make_unique<SpecialLassoSubChunk>(*this);
}

void SpecialLassoSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeInt(Flag);
    out.writeFloat(Opacity);
}

void SpecialLassoSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readInt();
    Flag = in.readInt();
    Opacity = in.readFloat();
}

brelo::String SpecialLassoSubChunk::getWindingName(int32_t winding) {
    switch (winding) {
        case 0: return U"Add";
        case 1: return U"Or";
        case 2: return U"Xor";
        default: return U"Unknown";
    }
}

brelo::String SpecialLassoSubChunk::toString() const {
    brelo::String text = brelo::String(U"SpecialLasso sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  Antialias:" + brelo::String::fromBool(isAntialias()) + U"\n";
    text += U"  Winding:" + getWindingName(getWinding()) + U"\n";
    text += U"  Opacity:" + brelo::String::fromFloat(Opacity) + U"\n";
    return text;
}

brelo::String SpecialLassoSubChunk::toShortString() const {
    return brelo::String(U"SpecialLasso sub chunk(") + getChunkIdString() + U")Winding=" + getWindingName(getWinding());
}

}  // namespace veskpaint
