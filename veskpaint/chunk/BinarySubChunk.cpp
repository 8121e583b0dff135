#include "veskpaint/chunk/BinarySubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

BinarySubChunk::BinarySubChunk() : Chunk(kChunkId) {}

BinarySubChunk::BinarySubChunk(const BinarySubChunk& other) : Chunk(other), Value(other.Value.clone()) {}

BinarySubChunk& BinarySubChunk::operator=(const BinarySubChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        Value = other.Value.clone();
    }
    return *this;
}

std::unique_ptr<Chunk> BinarySubChunk::clone() const {
    return std::make_unique<BinarySubChunk>(*this);
}

void BinarySubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeBinary(Value);
}

void BinarySubChunk::readClassSpecifics(ChunkInputStream& in) {
    Value = in.readBinary();
}

brelo::String BinarySubChunk::toString() const {
    return brelo::String(U"Binary Sub chunk(") + getChunkIdString() + U")\n  Value:Binary:" +
           brelo::String::fromInt(Value.length) + U"byte\n";
}

brelo::String BinarySubChunk::toShortString() const {
    return toString();
}

}  // namespace veskpaint
