#include "veskpaint/chunk/ChangeRulerChunk.h"

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/CurrentToolType.h"

namespace veskpaint {

void ChangeRulerChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeInt(Version);
    out.writeByte(CurrentRulerMode & 0xFF);
    out.writeByte(PreviousRulerMode & 0xFF);
    out.writeByte(CurrentTool);
}

void ChangeRulerChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    Version = in.readInt();
    CurrentRulerMode = in.readByte();
    PreviousRulerMode = in.readByte();
    CurrentTool = in.readByte();
}

brelo::String ChangeRulerChunk::getOperationName() const {
    if (CurrentRulerMode == PreviousRulerMode) {
        return brelo::StringUtil::localize(U"Unknown");
    }
    switch (CurrentRulerMode) {
        case RulerSubChunk::kRulerTypeStraight: return brelo::StringUtil::localize(U"Canvas_Ruler_Straight");
        case RulerSubChunk::kRulerTypeCircular: return brelo::StringUtil::localize(U"Canvas_Ruler_Circular");
        case RulerSubChunk::kRulerTypeEllipse: return brelo::StringUtil::localize(U"Canvas_Ruler_Ellipse");
        case RulerSubChunk::kRulerTypeRadial: return brelo::StringUtil::localize(U"Canvas_Ruler_Radial");
        case RulerSubChunk::kRulerTypeOff: return brelo::StringUtil::localize(U"Chunk_ManageRuler_Off");
        default: return brelo::StringUtil::localize(U"Unknown");
    }
}

brelo::String ChangeRulerChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Change Ruler chunk(" + getChunkIdString() + U") Version:" +
           brelo::String::fromInt(Version) + U", Current Ruler Mode:" + RulerSubChunk::getRulerTypeName(CurrentRulerMode) +
           U", Previous Ruler Mode:" + RulerSubChunk::getRulerTypeName(PreviousRulerMode) + U",  Current Tool: " +
           CurrentToolType::getName(CurrentTool);
}

brelo::String ChangeRulerChunk::toString() const {
    return U"Change Ruler chunk(" + getChunkIdString() + U")\n  OperationTime:" +
           ChunkDump::formatDateTime(OperationTime) + U"\n  Version:" + brelo::String::fromInt(Version) +
           U"\n  Current Ruler Mode:" + RulerSubChunk::getRulerTypeName(CurrentRulerMode) +
           U"\n  Previous Ruler Mode:" + RulerSubChunk::getRulerTypeName(PreviousRulerMode) + U"\n  Current Tool: " +
           CurrentToolType::getName(CurrentTool) + U"\n";
}

}  // namespace veskpaint
