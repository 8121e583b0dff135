#include "veskpaint/chunk/IntegerIntegerSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

IntegerIntegerSubChunk::IntegerIntegerSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> IntegerIntegerSubChunk::clone() const {
    return std::make_unique<IntegerIntegerSubChunk>(*this);
}

void IntegerIntegerSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Key);
    out.writeInt(Value);
}

void IntegerIntegerSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Key = in.readIntWithDefault(0);
    Value = in.readIntWithDefault(0);
}

brelo::String IntegerIntegerSubChunk::toString() const {
    return brelo::String(U"IntegerInteger Sub chunk(") + getChunkIdString() + U")\n  Key:" + brelo::String::fromInt(Key) +
           U"\n  Value:" + brelo::String::fromInt(Value) + U"\n";
}

brelo::String IntegerIntegerSubChunk::toShortString() const {
    return brelo::String(U"IntegerInteger Sub chunk(") + getChunkIdString() + U"),  Key:" + brelo::String::fromInt(Key) +
           U", Value:" + brelo::String::fromInt(Value);
}

}  // namespace veskpaint
