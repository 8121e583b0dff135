#include "veskpaint/chunk/ShowFloodFillChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/FloodFillChunk.h"

namespace veskpaint {

void ShowFloodFillChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeBoolean(getIsOpen());
    out.writeInt(EdgeColor);
    out.writeFloat(EdgeThresholdAlpha);
    out.writeFloat(EdgeThresholdColor);
    out.writeInt(ReferenceLayerType);
    out.writeInt(ReferenceLayerID);
    out.writeShort(ToolType);
    out.writeInt(Version);
    out.writeBoolean(false);
    out.writeFloat(FillExpansion);
    out.writeByte(Flag);
}

void ShowFloodFillChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    setIsOpen(in.readBoolean());
    EdgeColor = in.readInt();
    EdgeThresholdAlpha = in.readFloat();
    EdgeThresholdColor = in.readFloat();
    ReferenceLayerType = in.readInt();
    ReferenceLayerID = in.readInt();
    ToolType = in.readShortWithDefault(0);
    Version = in.readIntWithDefault(1);
    in.readBooleanWithDefault(false);
    FillExpansion = in.readFloatWithDefault(1.5f);
    Flag = in.canRead(1) ? in.readByte() : 0;
}

brelo::String ShowFloodFillChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Show Flood Fill chunk(" + getChunkIdString() + U") ToolType:" +
           FloodFillChunk::getToolTypeName(ToolType) + U" " + (getIsOpen() ? U"Open" : U"Close");
}

brelo::String ShowFloodFillChunk::toString() const {
    brelo::String text = U"Show Flood Fill chunk(" + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  IsOpen:" + brelo::String::fromBool(getIsOpen()) + U"\n";
    text += U"  EdgeColor:" + FloodFillChunk::getEdgeTypeName(EdgeColor) + U"\n";
    text += U"  EdgeThresholdAlpha:" + brelo::String::fromFloat(EdgeThresholdAlpha) + U"\n";
    text += U"  EdgeThresholdColor:" + brelo::String::fromFloat(EdgeThresholdColor) + U"\n";
    text += U"  ReferenceLayerType:" + FloodFillChunk::getReferenceLayerTypeName(ReferenceLayerType) + U"\n";
    text += U"  ReferenceLayerID:" + brelo::String::fromInt(ReferenceLayerID) + U"\n";
    text += U"  ToolType:" + FloodFillChunk::getToolTypeName(ToolType) + U"\n";
    if (Version >= 2) {
        text += U"  FillExpansion:" + brelo::String::fromFloat(FillExpansion) + U"\n";
    }
    text += U"  Flag:" + brelo::String::formatUInt8(Flag, "%02hhx") + U"\n";
    return text;
}

}  // namespace veskpaint
