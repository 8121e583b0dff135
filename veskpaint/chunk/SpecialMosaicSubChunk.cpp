#include "veskpaint/chunk/SpecialMosaicSubChunk.h"

#include "veskpaint/chunk/BrushCatalog.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

SpecialMosaicSubChunk::SpecialMosaicSubChunk()
    : Chunk(kChunkId), Thickness(BrushCatalog::toThicknessUnit(kDefaultThicknessPixels)) {}

std::unique_ptr<Chunk> SpecialMosaicSubChunk::clone() const {
    return std::make_unique<SpecialMosaicSubChunk>(*this);
}

void SpecialMosaicSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeInt(Reserved);
    out.writeFloat(Thickness);
    out.writeFloat(Width);
}

void SpecialMosaicSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readInt();
    Reserved = in.readInt();
    Thickness = in.readFloat();
    Width = in.readFloat();
}

brelo::String SpecialMosaicSubChunk::toString() const {
    brelo::String text = brelo::String(U"SpecialMosaic sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  Thickness:" + brelo::String::fromFloat(Thickness) + U"\n";
    text += U"  Width:" + brelo::String::fromFloat(Width) + U"\n";
    return text;
}

brelo::String SpecialMosaicSubChunk::toShortString() const {
    return brelo::String(U"SpecialMosaic sub chunk(") + getChunkIdString() + U")Thickness=" +
           brelo::String::fromFloat(Thickness) + U",Width=" + brelo::String::fromFloat(Width);
}

}  // namespace veskpaint
