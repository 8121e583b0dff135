#include "veskpaint/chunk/ShowFloodFillChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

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

brelo::String ShowFloodFillChunk::getEdgeTypeName(int32_t type) {
    return type == 0 ? brelo::String(U"Transparency") : type == 1 ? brelo::String(U"Color") : brelo::String(U"Unknown");
}

brelo::String ShowFloodFillChunk::getReferenceLayerTypeName(int32_t type) {
    switch (type) {
        case 0: return U"Current layer";
        case 1: return U"Designated layer";
        case 2: return U"Canvas";
        default: return U"Unknown";
    }
}

brelo::String ShowFloodFillChunk::getToolTypeName(int32_t type) {
    switch (type) {
        case 0: return U"Flood fill";
        case 1: return U"Magic wand";
        case 2: return U"Scrape";
        default: return U"Unknown";
    }
}

brelo::String ShowFloodFillChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Show Flood Fill chunk(" + getChunkIdString() + U") ToolType:" +
           getToolTypeName(ToolType) + U" " + (getIsOpen() ? U"Open" : U"Close");
}

brelo::String ShowFloodFillChunk::toString() const {
    brelo::String text = U"Show Flood Fill chunk(" + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  IsOpen:" + brelo::String::fromBool(getIsOpen()) + U"\n";
    text += U"  EdgeColor:" + getEdgeTypeName(EdgeColor) + U"\n";
    text += U"  EdgeThresholdAlpha:" + brelo::String::fromFloat(EdgeThresholdAlpha) + U"\n";
    text += U"  EdgeThresholdColor:" + brelo::String::fromFloat(EdgeThresholdColor) + U"\n";
    text += U"  ReferenceLayerType:" + getReferenceLayerTypeName(ReferenceLayerType) + U"\n";
    text += U"  ReferenceLayerID:" + brelo::String::fromInt(ReferenceLayerID) + U"\n";
    text += U"  ToolType:" + getToolTypeName(ToolType) + U"\n";
    if (Version >= 2) {
        text += U"  FillExpansion:" + brelo::String::fromFloat(FillExpansion) + U"\n";
    }
    text += U"  Flag:" + brelo::String::formatUInt8(Flag, "%02hhx") + U"\n";
    return text;
}

}  // namespace veskpaint
