#include "veskpaint/chunk/EndEditChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

EndEditChunk::EndEditChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> EndEditChunk::clone() const {
    return std::make_unique<EndEditChunk>(*this);
}

void EndEditChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeTime(TotalTime);
}

void EndEditChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    TotalTime = in.readTime();
}

brelo::String EndEditChunk::toString() const {
    return brelo::String(U"End Edit chunk(") + getChunkIdString() + U")\n  OperationTime:" +
           ChunkDump::formatDateTime(OperationTime) + U"\n  TotalTime:" + ChunkDump::formatDouble(TotalTime) + U"\n";
}

brelo::String EndEditChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" End Edit chunk(" + getChunkIdString() + U") TotalTime:" +
           ChunkDump::formatDouble(TotalTime);
}

}  // namespace veskpaint
