#include "veskpaint/chunk/ReferenceImageSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

ReferenceImageSubChunk::ReferenceImageSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> ReferenceImageSubChunk::clone() const {
    return std::make_unique<ReferenceImageSubChunk>(*this);
}

void ReferenceImageSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(imageId);
}

void ReferenceImageSubChunk::readClassSpecifics(ChunkInputStream& in) {
    imageId = in.readIntWithDefault(kNoImage);
}

brelo::String ReferenceImageSubChunk::toString() const {
    return brelo::String(U"Reference Image sub chunk(") + getChunkIdString() + U")\n" + U"  Image ID:" +
           brelo::String::fromUInt(static_cast<uint32_t>(imageId)) + U"\n";
}

brelo::String ReferenceImageSubChunk::toShortString() const {
    return brelo::String(U"Reference Image sub chunk(") + getChunkIdString() + U")," + U"Image ID:" +
           brelo::String::fromUInt(static_cast<uint32_t>(imageId));
}

}  // namespace veskpaint
