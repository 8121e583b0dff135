#include "veskpaint/chunk/LayerIdSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

LayerIdSubChunk::LayerIdSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> LayerIdSubChunk::clone() const {
    return std::make_unique<LayerIdSubChunk>(*this);
}

void LayerIdSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(LayerID);
}

void LayerIdSubChunk::readClassSpecifics(ChunkInputStream& in) {
    LayerID = in.readInt();
}

brelo::String LayerIdSubChunk::toString() const {
    return brelo::String(U"LayerID sub chunk(") + getChunkIdString() + U")\n  LayerID:" + brelo::String::fromInt(LayerID) +
           U"\n";
}

brelo::String LayerIdSubChunk::toShortString() const {
    return brelo::String(U"LayerID sub chunk(") + getChunkIdString() + U") LayerID:" + brelo::String::fromInt(LayerID);
}

}  // namespace veskpaint
