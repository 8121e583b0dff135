#include "veskpaint/chunk/BrushPaletteStateSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

BrushPaletteStateSubChunk::BrushPaletteStateSubChunk() : Chunk(kChunkId) {}

std::unique_ptr<Chunk> BrushPaletteStateSubChunk::clone() const {
    return std::make_unique<BrushPaletteStateSubChunk>(*this);
}

void BrushPaletteStateSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeShort(ToolType);
    out.writeInt(Row);
    out.writeInt(Column);
    out.writeFloat(ViewY);
}

void BrushPaletteStateSubChunk::readClassSpecifics(ChunkInputStream& in) {
    ToolType = in.readShort();
    Row = in.readInt();
    Column = in.readInt();
    ViewY = in.readFloat();
}

brelo::String BrushPaletteStateSubChunk::getToolTypeName(int32_t toolType) {
    switch (toolType) {
        case 0: return U"Brush";
        case 1: return U"Eraser";
        case 2: return U"Smudge";
        case 3: return U"Blur";
        default: return U"";
    }
}

brelo::String BrushPaletteStateSubChunk::toString() const {
    return brelo::String(U"BrushPaletteState sub chunk(") + getChunkIdString() + U")\n  ToolType:" +
           getToolTypeName(ToolType) + U"\n  Row:" + brelo::String::fromInt(Row) + U"\n  Column:" +
           brelo::String::fromInt(Column) + U"\n  ViewY:" + brelo::String::fromFloat(ViewY) + U"\n";
}

brelo::String BrushPaletteStateSubChunk::toShortString() const {
    return brelo::String(U"BrushPaletteState sub chunk(") + getChunkIdString() + U") ToolType:" +
           getToolTypeName(ToolType) + U" Row:" + brelo::String::fromInt(Row) + U" Column:" +
           brelo::String::fromInt(Column) + U" ViewY:" + brelo::String::fromFloat(ViewY);
}

}  // namespace veskpaint
