#include "veskpaint/chunk/CanvasSizeSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

CanvasSizeSubChunk::CanvasSizeSubChunk(int32_t rowType) : Chunk(kChunkId), RowType(rowType) {}

std::unique_ptr<Chunk> CanvasSizeSubChunk::clone() const {
    return std::make_unique<CanvasSizeSubChunk>(*this);
}

void CanvasSizeSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeShort(Version);
    out.writeInt(RowType);
    out.writeInt(CanvasWidth);
    out.writeInt(CanvasHeight);
}

void CanvasSizeSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readShort();
    RowType = in.readInt();
    CanvasWidth = in.readInt();
    CanvasHeight = in.readInt();
}

brelo::String CanvasSizeSubChunk::toShortString() const {
    return brelo::String(U" Canvas size chunk(") + getChunkIdString() + U")";
}

brelo::String CanvasSizeSubChunk::toString() const {
    using brelo::String;
    String text = String(U"Canvas size chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + String::fromInt16(Version) + U"\n";
    text += U"  RowType:" + String::fromInt(RowType) + U"\n";
    text += U"  Canvas width:" + String::fromInt(CanvasWidth) + U"\n";
    text += U"  Canvas height:" + String::fromInt(CanvasHeight) + U"\n";
    return text;
}

}  // namespace veskpaint
