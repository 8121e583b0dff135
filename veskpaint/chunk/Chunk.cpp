#include "veskpaint/chunk/Chunk.h"

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

Chunk::Chunk(int32_t chunkId) : chunkId(chunkId) {}

void Chunk::serialize(ChunkOutputStream& out) const {
    out.startChunk(chunkId);
    serializeClassSpecifics(out);
    out.endChunk();
}

void Chunk::deserialize(ChunkInputStream& in, ChunkReadStopPositionType stopPosition) {
    deserializeClassSpecifics(in, stopPosition);
}

void Chunk::deserializeClassSpecifics(ChunkInputStream& in, ChunkReadStopPositionType stopPosition) {
    if (stopPosition != ChunkReadStopPositionType::StopAtStart) {
        readClassSpecifics(in);
    }
}

bool Chunk::isCanvasSetupChunk() const {
    if (chunkId == kAddCanvasChunkId || chunkId == kStartEditChunkId) {
        return true;
    }
    if (chunkId == kManageLayerChunkId) {
        const int32_t command = getLayerCommandType();
        return command == kLayerCommandAutoAdd || command == kLayerCommandAutoAddFrame;
    }
    return false;
}

bool Chunk::isStateChunk() const {
    return chunkId == kImageChunkId || chunkId == kMetaInfoChunkId || chunkId == kUndoCacheChunkId ||
           chunkId == kVectorInfoChunkId;
}

brelo::String Chunk::getOperationName() const {
    return brelo::StringUtil::localize(U"Unknown");
}

brelo::String Chunk::toChunkIdString(int32_t id) {
    return brelo::String(U"0x") + brelo::String::formatInt(id, "%08x");
}

}  // namespace veskpaint
