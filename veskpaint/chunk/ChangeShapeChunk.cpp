#include "veskpaint/chunk/ChangeShapeChunk.h"

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/FrameShapeSubChunk.h"
#include "veskpaint/chunk/TextShapeSubChunk.h"

namespace veskpaint {

ChangeShapeChunk::ChangeShapeChunk() : Chunk(kChunkId) {}

ChangeShapeChunk::ChangeShapeChunk(const ChangeShapeChunk& other)
    : Chunk(other),
      Version(other.Version),
      DeviceDirection(other.DeviceDirection),
      CurrentLayerID(other.CurrentLayerID),
      BackShapes(ManageShapeChunk::cloneShapes(other.BackShapes)),
      NowShapes(ManageShapeChunk::cloneShapes(other.NowShapes)),
      ViewOriginX(other.ViewOriginX),
      ViewOriginY(other.ViewOriginY),
      ViewZoom(other.ViewZoom),
      CurrentShapeID(other.CurrentShapeID),
      CurrentTool(other.CurrentTool),
      ToolMode(other.ToolMode),
      ShapeStates(ManageShapeChunk::cloneStates(other.ShapeStates)) {}

ChangeShapeChunk::~ChangeShapeChunk() = default;

std::unique_ptr<Chunk> ChangeShapeChunk::clone() const {
    return std::make_unique<ChangeShapeChunk>(*this);
}

void ChangeShapeChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeInt(Version);
    out.writeByte(DeviceDirection);
    out.writeInt(CurrentLayerID);
    out.writeSubChunks(BackShapes);
    out.writeSubChunks(NowShapes);
    out.writeFloat(ViewOriginX);
    out.writeFloat(ViewOriginY);
    out.writeFloat(ViewZoom);
    out.writeInt(CurrentShapeID);
    out.writeByte(CurrentTool);
    out.writeByte(ToolMode & 0xFF);
    out.writeSubChunks(ShapeStates);
}

void ChangeShapeChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    Version = in.readInt();
    DeviceDirection = static_cast<int8_t>(in.readByte());
    CurrentLayerID = in.readInt();
    BackShapes = ManageShapeChunk::readShapeList(in);
    NowShapes = ManageShapeChunk::readShapeList(in);
    ViewOriginX = in.readFloat();
    ViewOriginY = in.readFloat();
    ViewZoom = in.readFloat();
    CurrentShapeID = in.readInt();
    CurrentTool = in.canRead(1) ? in.readByte() : ManageShapeChunk::kToolText;
    ToolMode = in.canRead(1) ? in.readByte() : 0;
    ShapeStates = ManageShapeChunk::readStateList(in);
}

brelo::String ChangeShapeChunk::getOperationName() const {
    if (BackShapes.size() != NowShapes.size()) {
        return brelo::String();
    }
    bool attribute = false;
    bool rotation = false;
    bool transform = false;
    bool translation = false;
    for (size_t i = 0; i < BackShapes.size(); ++i) {
        const ShapeSubChunk& back = *BackShapes[i];
        const ShapeSubChunk& now = *NowShapes[i];
        const bool frames = back.getShapeType() == ShapeSubChunk::kShapeTypeFrame &&
                            now.getShapeType() == ShapeSubChunk::kShapeTypeFrame;
        if (frames) {
            const auto* frame = dynamic_cast<const FrameShapeSubChunk*>(&back);
            if (frame != nullptr && !frame->equalsSpecifics(now)) {
                transform = true;
            }
        } else if (back.getShapeType() == ShapeIdentity::kShapeTypeText &&
                   now.getShapeType() == ShapeIdentity::kShapeTypeText) {
            const auto* text = dynamic_cast<const TextShapeSubChunk*>(&back);
            const auto* other = dynamic_cast<const TextShapeSubChunk*>(&now);
            if (text != nullptr && other != nullptr && text->isOnlyTextModeDifferent(*other)) {
                transform = true;
                continue;
            }
        }
        if (!back.hasSameStyle(now)) {
            attribute = true;
        } else if (!(back.Angle == now.Angle)) {
            rotation = true;
        } else if (!(back.Width == now.Width) || !(back.Height == now.Height)) {
            transform = true;
        } else if (!(back.X == now.X) || !(back.Y == now.Y)) {
            translation = true;
        }
    }
    const int32_t kind = ManageShapeChunk::getShapeListKind(NowShapes);
    brelo::String word;
    switch (kind) {
        case ManageShapeChunk::kKindText: word = U"Text"; break;
        case ManageShapeChunk::kKindFrame: word = U"Frame"; break;
        case ManageShapeChunk::kKindStrokesMixed:
        case ManageShapeChunk::kKindBrush:
        case ManageShapeChunk::kKindEraser: word = U"Brush"; break;
        case ManageShapeChunk::kKindEmpty:
        case ManageShapeChunk::kKindMixed: word = U"Shape"; break;
        default: return brelo::StringUtil::localize(U"Unknown");
    }
    brelo::String key;
    if (attribute || !(rotation || transform || translation)) {
        key = U"Chunk_ChangeShape_Change" + word + U"Attribute";
    } else if (rotation) {
        key = U"Chunk_ChangeShape_Rotation" + word;
    } else if (transform) {
        key = kind == ManageShapeChunk::kKindText ? brelo::String(U"Chunk_ChangeShape_ChangeLineLength")
                                                  : U"Chunk_ChangeShape_" + word + U"Transform";
    } else {
        key = U"Chunk_ChangeShape_Translate" + word;
    }
    return brelo::StringUtil::localize(key);
}

brelo::String ChangeShapeChunk::toString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Change Shape chunk(" + getChunkIdString() +
           U") DeviceDirection:" + brelo::String::fromInt(DeviceDirection) + U" Tool:" +
           ManageShapeChunk::getCurrentToolTypeName(CurrentTool);
}

brelo::String ChangeShapeChunk::dumpDetail() const {
    auto line = [](const char32_t* label, const brelo::String& value) { return brelo::String(label) + value + U"\n"; };
    brelo::String text = U"Change Shape chunk(" + getChunkIdString() + U")\n";
    text += line(U"  OperationTime:", ChunkDump::formatDateTime(OperationTime));
    text += line(U"  Version:", brelo::String::fromInt(Version));
    text += line(U"  DeviceDirection:", brelo::String::fromInt(DeviceDirection));
    text += line(U"  CurrentLayerID:", brelo::String::fromInt(CurrentLayerID));
    text += line(U"  CurrentShapeID:", brelo::String::fromInt(CurrentShapeID));
    text += U"  BackShapes:\n";
    for (size_t i = 0; i < BackShapes.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), BackShapes[i]->toString());
    }
    text += U"  NowShapes:\n";
    for (size_t i = 0; i < NowShapes.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), NowShapes[i]->toString());
    }
    text += line(U"  ViewOriginX:", brelo::String::fromFloat(ViewOriginX));
    text += line(U"  ViewOriginY:", brelo::String::fromFloat(ViewOriginY));
    text += line(U"  ViewZoom:", brelo::String::fromFloat(ViewZoom));
    text += line(U"  CurrentTool:", ManageShapeChunk::getCurrentToolTypeName(CurrentTool));
    text += line(U"  ToolMode:", ManageShapeChunk::getToolModeString(ToolMode));
    text += U"  ShapeStates:\n";
    for (size_t i = 0; i < ShapeStates.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), ShapeStates[i]->toString());
    }
    return text;
}

}  // namespace veskpaint
