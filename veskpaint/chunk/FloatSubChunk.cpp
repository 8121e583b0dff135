#include "veskpaint/chunk/FloatSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

FloatSubChunk::FloatSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> FloatSubChunk::clone() const {
    return std::make_unique<FloatSubChunk>(*this);
}

void FloatSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeFloat(Value);
}

void FloatSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Value = in.readFloatWithDefault(0.0f);
}

brelo::String FloatSubChunk::toString() const {
    return brelo::String(U"Float Sub chunk(") + getChunkIdString() + U")\n  Value:" + brelo::String::fromFloat(Value) +
           U"\n";
}

brelo::String FloatSubChunk::toShortString() const {
    return brelo::String(U"Float Sub chunk(") + getChunkIdString() + U") Value:" + brelo::String::fromFloat(Value);
}

}  // namespace veskpaint
