#include "veskpaint/chunk/ShapeStateSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

std::unique_ptr<Chunk> ShapeStateSubChunk::clone() const {
    return std::make_unique<ShapeStateSubChunk>(*this);
}

void ShapeStateSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(ShapeID);
    out.writeInt(Flag);
}

void ShapeStateSubChunk::readClassSpecifics(ChunkInputStream& in) {
    ShapeID = in.readInt();
    Flag = in.readInt();
}

brelo::String ShapeStateSubChunk::toString() const {
    return U"Shape State sub chunk(" + getChunkIdString() + U")  ShapeID:" + brelo::String::fromInt(ShapeID) +
           U" isSelection:" + brelo::String::fromBool((Flag & kFlagSelection) != 0) + U" isCurrent:" +
           brelo::String::fromBool((Flag & kFlagCurrent) != 0);
}

brelo::String ShapeStateSubChunk::dumpDetail() const {
    return U"Shape State sub chunk(" + getChunkIdString() + U")\n  ShapeID:" + brelo::String::fromInt(ShapeID) +
           U"\n  Flag:0x" + brelo::String::formatInt(Flag, "%08x") + U"\n    isSelection:" +
           brelo::String::fromBool((Flag & kFlagSelection) != 0) + U"\n    isCurrent:" +
           brelo::String::fromBool((Flag & kFlagCurrent) != 0) + U"\n";
}

}  // namespace veskpaint
