#include "veskpaint/chunk/ChangeToolChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/CurrentToolType.h"

namespace veskpaint {

void ChangeToolChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeInt(BackTool);
    out.writeInt(NowTool);
    out.writeBoolean(isShowWindow);
}

void ChangeToolChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    // The tools are stored as int32 but only their low byte counts.
    BackTool = static_cast<int8_t>(in.readInt() & 0xFF);
    NowTool = static_cast<int8_t>(in.readInt() & 0xFF);
    isShowWindow = in.readBooleanWithDefault(true);
}

brelo::String ChangeToolChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Change Tool chunk(" + getChunkIdString() + U") " +
           CurrentToolType::getName(BackTool) + U" -> " + CurrentToolType::getName(NowTool);
}

brelo::String ChangeToolChunk::toString() const {
    return U"Change Tool chunk(" + getChunkIdString() + U")\n  OperationTime:" +
           ChunkDump::formatDateTime(OperationTime) + U"\n  BackTool:" + CurrentToolType::getName(BackTool) +
           U"\n  NowTool:" + CurrentToolType::getName(NowTool) + U"\n  isShowWindow:" +
           brelo::String::fromBool(isShowWindow) + U"\n";
}

}  // namespace veskpaint
