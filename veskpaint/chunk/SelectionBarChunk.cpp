#include "veskpaint/chunk/SelectionBarChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

void SelectionBarChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeInt(SelectionRangeMode);
}

void SelectionBarChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    SelectionRangeMode = in.readInt();
}

brelo::String SelectionBarChunk::getSelectionRangeModeName(int32_t mode) {
    switch (mode) {
        case 0: return U"Set";
        case 1: return U"Add";
        case 2: return U"Delete";
        default: return U"Unknown";
    }
}

brelo::String SelectionBarChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Selection Bar chunk(" + getChunkIdString() + U") Mode:" +
           getSelectionRangeModeName(SelectionRangeMode);
}

brelo::String SelectionBarChunk::toString() const {
    return U"Selection Bar chunk(" + getChunkIdString() + U")\n  OperationTime:" +
           ChunkDump::formatDateTime(OperationTime) + U"\n  SelectionRangeMode:" +
           getSelectionRangeModeName(SelectionRangeMode) + U"\n";
}

}  // namespace veskpaint
