#include "veskpaint/chunk/ReplaceShapeChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

ReplaceShapeChunk::ReplaceShapeChunk() : Chunk(kChunkId) {}

ReplaceShapeChunk::ReplaceShapeChunk(const ReplaceShapeChunk& other)
    : Chunk(other),
      Version(other.Version),
      DeviceDirection(other.DeviceDirection),
      CurrentLayerID(other.CurrentLayerID),
      BackShapesStates(ManageShapeChunk::cloneStates(other.BackShapesStates)),
      NowShapeStates(ManageShapeChunk::cloneStates(other.NowShapeStates)),
      BackReplaceShapes(ManageShapeChunk::cloneShapes(other.BackReplaceShapes)),
      NowReplaceShapes(ManageShapeChunk::cloneShapes(other.NowReplaceShapes)),
      ViewOriginX(other.ViewOriginX),
      ViewOriginY(other.ViewOriginY),
      ViewZoom(other.ViewZoom),
      CurrentTool(other.CurrentTool),
      ToolMode(other.ToolMode) {}

ReplaceShapeChunk::~ReplaceShapeChunk() = default;

std::unique_ptr<Chunk> ReplaceShapeChunk::clone() const {
    return std::make_unique<ReplaceShapeChunk>(*this);
}

void ReplaceShapeChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeInt(Version);
    out.writeByte(DeviceDirection);
    out.writeInt(CurrentLayerID);
    out.writeSubChunks(BackShapesStates);
    out.writeSubChunks(NowShapeStates);
    out.writeSubChunks(BackReplaceShapes);
    out.writeSubChunks(NowReplaceShapes);
    out.writeFloat(ViewOriginX);
    out.writeFloat(ViewOriginY);
    out.writeFloat(ViewZoom);
    out.writeByte(CurrentTool);
    out.writeByte(ToolMode & 0xFF);
}

void ReplaceShapeChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    Version = in.readInt();
    DeviceDirection = static_cast<int8_t>(in.readByte());
    CurrentLayerID = in.readInt();
    BackShapesStates = ManageShapeChunk::readStateList(in);
    NowShapeStates = ManageShapeChunk::readStateList(in);
    BackReplaceShapes = ManageShapeChunk::readShapeList(in);
    NowReplaceShapes = ManageShapeChunk::readShapeList(in);
    ViewOriginX = in.readFloat();
    ViewOriginY = in.readFloat();
    ViewZoom = in.readFloat();
    CurrentTool = in.canRead(1) ? in.readByte() : ManageShapeChunk::kToolText;
    ToolMode = in.canRead(1) ? in.readByte() : 0;
}

brelo::String ReplaceShapeChunk::getOperationName() const {
    return ManageShapeChunk::getToolOperationName(CurrentTool, ManageShapeChunk::getShapeListKind(NowReplaceShapes));
}

brelo::String ReplaceShapeChunk::toString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Replace Shape chunk(" + getChunkIdString() +
           U") DeviceDirection:" + brelo::String::fromInt(DeviceDirection) + U" Tool:" +
           ManageShapeChunk::getCurrentToolTypeName(CurrentTool) + U" BackReplaceShapes:" +
           brelo::String::fromUInt64(BackReplaceShapes.size()) + U" NowReplaceShapes:" +
           brelo::String::fromUInt64(NowReplaceShapes.size());
}

brelo::String ReplaceShapeChunk::dumpDetail() const {
    auto line = [](const char32_t* label, const brelo::String& value) { return brelo::String(label) + value + U"\n"; };
    brelo::String text = U"Replace Shape chunk(" + getChunkIdString() + U")\n";
    text += line(U"  OperationTime:", ChunkDump::formatDateTime(OperationTime));
    text += line(U"  Version:", brelo::String::fromInt(Version));
    text += line(U"  DeviceDirection:", brelo::String::fromInt(DeviceDirection));
    text += line(U"  CurrentLayerID:", brelo::String::fromInt(CurrentLayerID));
    text += U"  BackShapesStates:\n";
    for (size_t i = 0; i < BackShapesStates.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), BackShapesStates[i]->toString());
    }
    text += U"  NowShapeStates:\n";
    for (size_t i = 0; i < NowShapeStates.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), NowShapeStates[i]->toString());
    }
    text += U"  BackReplaceShapes:\n";
    for (size_t i = 0; i < BackReplaceShapes.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), BackReplaceShapes[i]->toString());
    }
    text += U"  NowReplaceShapes:\n";
    for (size_t i = 0; i < NowReplaceShapes.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), NowReplaceShapes[i]->toString());
    }
    text += line(U"  ViewOriginX:", brelo::String::fromFloat(ViewOriginX));
    text += line(U"  ViewOriginY:", brelo::String::fromFloat(ViewOriginY));
    text += line(U"  ViewZoom:", brelo::String::fromFloat(ViewZoom));
    text += line(U"  CurrentTool:", ManageShapeChunk::getCurrentToolTypeName(CurrentTool));
    text += line(U"  ToolMode:", ManageShapeChunk::getToolModeString(ToolMode));
    return text;
}

}  // namespace veskpaint
