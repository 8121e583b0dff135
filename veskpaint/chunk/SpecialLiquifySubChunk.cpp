#include "veskpaint/chunk/SpecialLiquifySubChunk.h"

#include "veskpaint/chunk/BrushCatalog.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

SpecialLiquifySubChunk::SpecialLiquifySubChunk()
    : Chunk(kChunkId), Thickness(BrushCatalog::toThicknessUnit(kDefaultThicknessPixels)) {}

std::unique_ptr<Chunk> SpecialLiquifySubChunk::clone() const {
    return std::make_unique<SpecialLiquifySubChunk>(*this);
}

void SpecialLiquifySubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeInt(LiquifyType);
    out.writeFloat(Thickness);
    out.writeFloat(Strength);
    out.writeFloat(PreviousStrength);
}

void SpecialLiquifySubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readInt();
    LiquifyType = in.readInt();
    Thickness = in.readFloat();
    Strength = in.readFloat();
    PreviousStrength = in.readFloat();
}

brelo::String SpecialLiquifySubChunk::getLiquifyTypeName(int32_t type) {
    switch (type) {
        case 0: return U"Drag";
        case 1: return U"Shrink";
        case 2: return U"Expand";
        case 3: return U"Smoothen";
        case 4: return U"Revert";
        default: return U"Unknown";
    }
}

brelo::String SpecialLiquifySubChunk::toString() const {
    brelo::String text = brelo::String(U"SpecialLiquify sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  LiquifyType:" + getLiquifyTypeName(LiquifyType) + U"\n";
    text += U"  Thickness:" + brelo::String::fromFloat(Thickness) + U"\n";
    text += U"  Strength:" + brelo::String::fromFloat(Strength) + U"\n";
    text += U"  PreviousStrength:" + brelo::String::fromFloat(PreviousStrength) + U"\n";
    return text;
}

brelo::String SpecialLiquifySubChunk::toShortString() const {
    return brelo::String(U"SpecialLiquify sub chunk(") + getChunkIdString() + U")LiquifyType=" +
           getLiquifyTypeName(LiquifyType);
}

}  // namespace veskpaint
