#include "veskpaint/chunk/LassoChunk.h"

#include "brelo/util/StringUtil.h"
#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/PointListReader.h"
#include "veskpaint/chunk/RecordCopy.h"
#include "veskpaint/chunk/SelectionBarChunk.h"

namespace veskpaint {

LassoChunk::LassoChunk(const LassoChunk& other)
    : Chunk(other),
      EndTime(other.EndTime),
      DragPoints(copyRecordList(other.DragPoints)),
      DeviceDirection(other.DeviceDirection),
      SelectionRangeMode(other.SelectionRangeMode),
      ViewOriginX(other.ViewOriginX),
      ViewOriginY(other.ViewOriginY),
      ViewZoom(other.ViewZoom),
      Version(other.Version) {}

LassoChunk::~LassoChunk() = default;

void LassoChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeTime(EndTime);
    out.writeSubChunks(DragPoints);
    out.writeShort(DeviceDirection);
    out.writeInt(SelectionRangeMode);
    out.writeFloat(ViewOriginX);
    out.writeFloat(ViewOriginY);
    out.writeFloat(ViewZoom);
    if (Version >= kStoredVersion) {
        out.writeInt(Version);
    }
}

void LassoChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    EndTime = in.readTime();
    readPointList(in, DragPoints);
    DeviceDirection = static_cast<int8_t>(in.readShort() & 0xFF);
    SelectionRangeMode = in.readInt();
    ViewOriginX = in.readFloat();
    ViewOriginY = in.readFloat();
    ViewZoom = in.readFloat();
    Version = in.readIntWithDefault(1);
}

brelo::String LassoChunk::getOperationName() const {
    return brelo::StringUtil::localize(U"Canvas_ToolSelectionWindow_Lasso");
}

brelo::String LassoChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Lasso chunk(" + getChunkIdString() + U") Version:" +
           brelo::String::fromInt(Version) + U", Direction:" + brelo::String::fromInt(DeviceDirection);
}

brelo::String LassoChunk::toString() const {
    brelo::String text = U"Lasso chunk(" + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  EndTime:" + ChunkDump::formatDateTime(EndTime) + U"\n";
    text += U"  DragPoints:\n";
    for (size_t i = 0; i < DragPoints.size(); ++i) {
        text += ChunkDump::listItem(static_cast<int32_t>(i), DragPoints[i]->toShortString());
    }
    text += U"  DeviceDirection:" + brelo::String::fromInt(DeviceDirection) + U"\n";
    text += U"  SelectionRangeMode:" + SelectionBarChunk::getSelectionRangeModeName(SelectionRangeMode) + U"\n";
    text += U"  ViewOriginX:" + brelo::String::fromFloat(ViewOriginX) + U"\n";
    text += U"  ViewOriginY:" + brelo::String::fromFloat(ViewOriginY) + U"\n";
    text += U"  ViewZoom:" + brelo::String::fromFloat(ViewZoom) + U"\n";
    return text;
}

}  // namespace veskpaint
