#include "veskpaint/chunk/FloodFillChunk.h"

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/PointListReader.h"
#include "veskpaint/chunk/RecordCopy.h"
#include "veskpaint/chunk/SelectionBarChunk.h"
#include "veskpaint/chunk/SubChunkEntries.h"

namespace veskpaint {

FloodFillChunk::FloodFillChunk(const FloodFillChunk& other)
    : Chunk(other),
      EndTime(other.EndTime),
      DragPoints(copyRecordList(other.DragPoints)),
      Color(other.Color),
      SeedPoints(copyRecordList(other.SeedPoints)),
      DeviceDirection(other.DeviceDirection),
      EdgeType(other.EdgeType),
      EdgeThreshold(other.EdgeThreshold),
      ReferenceLayerType(other.ReferenceLayerType),
      ReferenceLayerID(other.ReferenceLayerID),
      ViewOriginX(other.ViewOriginX),
      ViewOriginY(other.ViewOriginY),
      ViewZoom(other.ViewZoom),
      Version(other.Version),
      BoundingBoxX(other.BoundingBoxX),
      BoundingBoxY(other.BoundingBoxY),
      FloodFillResultImage(other.FloodFillResultImage),
      ToolType(other.ToolType),
      SelectionRangeMode(other.SelectionRangeMode),
      Expansion(other.Expansion),
      Flag(other.Flag) {}

FloodFillChunk::~FloodFillChunk() = default;

void FloodFillChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeTime(EndTime);
    out.writeSubChunks(DragPoints);
    out.writeColor(Color);
    out.writeSubChunks(SeedPoints);
    out.writeShort(DeviceDirection);
    out.writeShort(EdgeType);
    out.writeFloat(EdgeThreshold);
    out.writeInt(ReferenceLayerType);
    out.writeInt(ReferenceLayerID);
    out.writeFloat(ViewOriginX);
    out.writeFloat(ViewOriginY);
    out.writeFloat(ViewZoom);
    out.writeInt(Version);
    out.writeFloat(BoundingBoxX);
    out.writeFloat(BoundingBoxY);
    out.writeSubChunkOne(FloodFillResultImage.get());
    out.writeShort(ToolType);
    out.writeInt(SelectionRangeMode);
    out.writeFloat(Expansion);
    out.writeByte(Flag);
}

void FloodFillChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    EndTime = in.readTime();
    readPointList(in, DragPoints);
    Color = in.readColor();
    readPointList(in, SeedPoints);
    DeviceDirection = static_cast<int8_t>(in.readShort() & 0xFF);
    EdgeType = in.readShort();
    EdgeThreshold = in.readFloat();
    ReferenceLayerType = in.readInt();
    ReferenceLayerID = in.readInt();
    ViewOriginX = in.readFloat();
    ViewOriginY = in.readFloat();
    ViewZoom = in.readFloat();
    Version = in.readIntWithDefault(1);
    BoundingBoxX = in.readFloatWithDefault(0.0f);
    BoundingBoxY = in.readFloatWithDefault(0.0f);
    FloodFillResultImage.reset();
    readSubChunkEntries(in, [this, &in](int32_t id, int32_t) {
        if (id == ImageChunk::kChunkId) {
            auto image = std::make_shared<ImageChunk>();
            image->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
            FloodFillResultImage = std::move(image);
        }
    });
    ToolType = in.readShortWithDefault(0);
    SelectionRangeMode = in.readIntWithDefault(0);
    Expansion = in.readFloatWithDefault(1.5f);
    Flag = in.canRead(1) ? in.readByte() : 1;
}

brelo::String FloodFillChunk::getEdgeTypeName(int32_t type) {
    return type == 0 ? brelo::String(U"Transparency") : type == 1 ? brelo::String(U"Color") : brelo::String(U"Unknown");
}

brelo::String FloodFillChunk::getToolTypeName(int32_t type) {
    switch (type) {
        case kToolFloodFill: return U"Flood fill";
        case kToolMagicWand: return U"Magic wand";
        case kToolScrape: return U"Scrape";
        default: return U"Unknown";
    }
}

brelo::String FloodFillChunk::getReferenceLayerTypeName(int32_t type) {
    switch (type) {
        case 0: return U"Current layer";
        case 1: return U"Designated layer";
        case 2: return U"Canvas";
        default: return U"Unknown";
    }
}

brelo::String FloodFillChunk::getOperationName() const {
    switch (ToolType) {
        case kToolFloodFill: return brelo::StringUtil::localize(U"Canvas_ToolSelectionWindow_FloodFill");
        case kToolMagicWand: return brelo::StringUtil::localize(U"Canvas_ToolSelectionWindow_MagicWand");
        default: return brelo::StringUtil::localize(U"Unknown");
    }
}

brelo::String FloodFillChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Flood Fill chunk(" + getChunkIdString() + U") Version:" +
           brelo::String::fromInt(Version) + U", Type:" + getToolTypeName(ToolType) + U", Color:" +
           ChunkDump::formatColor(Color) + U", Direction:" + brelo::String::fromInt(DeviceDirection);
}

brelo::String FloodFillChunk::toString() const {
    auto line = [](const char32_t* label, const brelo::String& value) { return brelo::String(label) + value + U"\n"; };
    auto real = [](float value) { return brelo::String::fromFloat(value); };
    brelo::String text = U"Flood Fill chunk(" + getChunkIdString() + U")\n";
    text += line(U"  Version:", brelo::String::fromInt(Version));
    text += line(U"  OperationTime:", ChunkDump::formatDateTime(OperationTime));
    text += line(U"  EndTime:", ChunkDump::formatDateTime(EndTime));
    text += U"  DragPoints:\n";
    for (size_t i = 0; i < DragPoints.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), DragPoints[i]->toShortString());
    }
    text += line(U"  Color:", ChunkDump::formatColor(Color));
    text += U"  SeedPoints:\n";
    for (size_t i = 0; i < SeedPoints.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), SeedPoints[i]->toShortString());
    }
    text += line(U"  DeviceDirection:", brelo::String::fromInt(DeviceDirection));
    text += line(U"  EdgeType:", getEdgeTypeName(EdgeType));
    text += line(U"  EdgeThreshold:", real(EdgeThreshold));
    text += line(U"  ReferenceLayerType:", brelo::String::fromInt(ReferenceLayerType));
    text += line(U"  ReferenceLayerID:", brelo::String::fromInt(ReferenceLayerID));
    text += line(U"  ViewOriginX:", real(ViewOriginX));
    text += line(U"  ViewOriginY:", real(ViewOriginY));
    text += line(U"  ViewZoom:", real(ViewZoom));
    if (Version >= kResultImageVersion) {
        text += line(U"  BoundingBoxX:", real(BoundingBoxX));
        text += line(U"  BoundingBoxY:", real(BoundingBoxY));
        if (FloodFillResultImage) {
            text += line(U"  FloodFillResultImage:", FloodFillResultImage->toShortString());
        }
        text += line(U"  ToolType:", getToolTypeName(ToolType));
        if (ToolType == kToolMagicWand) {
            text += line(U"  SelectionRangeMode:", SelectionBarChunk::getSelectionRangeModeName(SelectionRangeMode));
        }
    }
    if (Version >= kExpansionVersion) {
        text += line(U"  Expansion:", real(Expansion));
        text += line(U"  Flag:", brelo::String::formatUInt8(Flag, "%02hhx"));
    }
    return text;
}

}  // namespace veskpaint
