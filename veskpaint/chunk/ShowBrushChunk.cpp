#include "veskpaint/chunk/ShowBrushChunk.h"

#include "veskpaint/chunk/ChunkDump.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"
#include "veskpaint/chunk/DrawChunk.h"

namespace veskpaint {

ShowBrushChunk::ShowBrushChunk(const ShowBrushChunk& other)
    : Chunk(other),
      Openable(other),
      ToolType(other.ToolType),
      CurrentBrushPaletteRow(other.CurrentBrushPaletteRow),
      CurrentBrushPaletteColumn(other.CurrentBrushPaletteColumn),
      BrushPaletteViewY(other.BrushPaletteViewY),
      CurrentBrushParameter(other.CurrentBrushParameter
                                ? std::make_unique<BrushParameterSubChunk>(*other.CurrentBrushParameter)
                                : nullptr),
      ColorAlpha(other.ColorAlpha),
      Version(other.Version) {}

ShowBrushChunk::~ShowBrushChunk() = default;

void ShowBrushChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeTime(OperationTime);
    out.writeInt(ToolType);
    out.writeBoolean(getIsOpen());
    out.writeInt(CurrentBrushPaletteRow);
    out.writeInt(CurrentBrushPaletteColumn);
    out.writeFloat(BrushPaletteViewY);
    out.writeSubChunkOne(CurrentBrushParameter.get());
    out.writeInt(ColorAlpha);
    out.writeInt(Version);
}

void ShowBrushChunk::readClassSpecifics(ChunkInputStream& in) {
    OperationTime = in.readTime();
    ToolType = in.readInt();
    setIsOpen(in.readBoolean());
    CurrentBrushPaletteRow = in.readInt();
    CurrentBrushPaletteColumn = in.readInt();
    BrushPaletteViewY = in.readFloat();
    CurrentBrushParameter.reset();
    // Only a count of exactly one is followed by a record.
    if (in.readIntWithDefault(0) == 1) {
        const int32_t id = in.startChunk();
        if (id == BrushParameterSubChunk::kChunkId) {
            CurrentBrushParameter = std::make_unique<BrushParameterSubChunk>();
            CurrentBrushParameter->setThicknessType(static_cast<int32_t>(BrushThicknessType::Pixel));
            CurrentBrushParameter->deserialize(in, ChunkReadStopPositionType::StopAtEnd);
        }
        in.endChunk();
    }
    ColorAlpha = in.readInt();
    Version = in.readIntWithDefault(1);
}

brelo::String ShowBrushChunk::toShortString() const {
    return ChunkDump::formatDateTime(OperationTime) + U" Show Brush chunk(" + getChunkIdString() + U") ToolType:" +
           DrawChunk::getToolTypeName(static_cast<int16_t>(ToolType)) + (getIsOpen() ? U" Open" : U" Close") +
           U" Version" + brelo::String::fromInt(Version);
}

brelo::String ShowBrushChunk::toString() const {
    brelo::String text = U"Show Brush chunk(" + getChunkIdString() + U")\n";
    text += U"  OperationTime:" + ChunkDump::formatDateTime(OperationTime) + U"\n";
    text += U"  ToolType:" + DrawChunk::getToolTypeName(static_cast<int16_t>(ToolType)) + U"\n";
    text += U"  IsOpen:" + brelo::String::fromBool(getIsOpen()) + U"\n";
    text += U"  CurrentBrushPaletteRow:" + brelo::String::fromInt(CurrentBrushPaletteRow) + U"\n";
    text += U"  CurrentBrushPaletteColumn:" + brelo::String::fromInt(CurrentBrushPaletteColumn) + U"\n";
    text += U"  BrushPaletteView:Z" + brelo::String::fromFloat(BrushPaletteViewY) + U"\n";
    text += U"  CurrentBrushParameter:" +
            (CurrentBrushParameter ? CurrentBrushParameter->toShortString() : brelo::String()) + U"\n";
    text += U"  ColorAlpha:" + brelo::String::fromInt(ColorAlpha) + U"\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    return text;
}

}  // namespace veskpaint
