#include "veskpaint/chunk/ColorPaletteSetSubChunk.h"

#include <algorithm>

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

ColorPaletteSetSubChunk::ColorPaletteSetSubChunk() : Chunk(kChunkId) {}

ColorPaletteSetSubChunk::ColorPaletteSetSubChunk(const ColorPaletteSetSubChunk& other) : Chunk(other) {
    copyFrom(other);
}

ColorPaletteSetSubChunk& ColorPaletteSetSubChunk::operator=(const ColorPaletteSetSubChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        copyFrom(other);
    }
    return *this;
}

void ColorPaletteSetSubChunk::copyFrom(const ColorPaletteSetSubChunk& source) {
    ChunkVersion = source.ChunkVersion;
    PaletteID = source.PaletteID;
    Expanded = source.Expanded;
    PaletteName = source.PaletteName;
    PaletteColors = source.getPaletteColors();
}

std::unique_ptr<Chunk> ColorPaletteSetSubChunk::clone() const {
    return std::make_unique<ColorPaletteSetSubChunk>(*this);
}

ColorPaletteSetSubChunk::ColorList ColorPaletteSetSubChunk::getPaletteColors() const {
    ColorList copies;
    copies.reserve(PaletteColors.size());
    for (const auto& color : PaletteColors) {
        copies.push_back(std::make_unique<ColorSubChunk>(*color));
    }
    return copies;
}

void ColorPaletteSetSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(ChunkVersion);
    out.writeInt(PaletteID);
    out.writeBoolean(Expanded);
    out.writeString(PaletteName);
    out.writeSubChunks(PaletteColors);
}

void ColorPaletteSetSubChunk::readClassSpecifics(ChunkInputStream& in) {
    ChunkVersion = in.readInt();
    PaletteID = in.readInt();
    Expanded = in.readBoolean();
    PaletteName = in.readStringWithDefault(brelo::String());
    PaletteColors = in.readSubChunks<ColorSubChunk>();
}

void ColorPaletteSetSubChunk::serializeForExport(ChunkOutputStream& out) const {
    out.startChunk(kChunkId);
    out.writeInt(ChunkVersion);
    out.writeString(PaletteName.substr(0, kMaxExportNameLength));
    const size_t count = std::min(PaletteColors.size(), kMaxExportColorCount);
    out.writeInt(static_cast<int32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        PaletteColors[i]->serializeClassSpecifics(out);
    }
    out.endChunk();
}

void ColorPaletteSetSubChunk::deserializeFromExport(ChunkInputStream& in) {
    ChunkVersion = in.readInt();
    PaletteID = 0;
    Expanded = true;
    PaletteName = in.readStringWithDefault(brelo::String());
    const int32_t count = in.readIntWithDefault(0);
    // Each colour takes at least one stored byte, so the list grows only with the data
    // really present and a forged count ends in the stream's read error.
    ColorList colors;
    for (int32_t i = 0; i < count; ++i) {
        auto color = std::make_unique<ColorSubChunk>();
        color->readClassSpecifics(in);
        colors.push_back(std::move(color));
    }
    PaletteColors = std::move(colors);
}

brelo::String ColorPaletteSetSubChunk::toShortString() const {
    using brelo::String;
    String text = String(U"ColorPaletteSet sub chunk(") + getChunkIdString() + U")\n";
    text += U"  PaletteID:" + String::fromInt(PaletteID) + U"\n";
    text += U"  Expanded:" + String::fromBool(Expanded) + U"\n";
    text += U"  PaletteName:" + PaletteName + U"\n";
    text += U"  PaletteColors: " + String::fromUInt64(PaletteColors.size()) + U"\n";
    return text;
}

brelo::String ColorPaletteSetSubChunk::toString() const {
    using brelo::String;
    String text = String(U"ColorPaletteSet sub chunk(") + getChunkIdString() + U")\n";
    text += U"  ChunkVersion:" + String::fromInt(ChunkVersion) + U"\n";
    text += U"  PaletteID:" + String::fromInt(PaletteID) + U"\n";
    text += U"  Expanded:" + String::fromBool(Expanded) + U"\n";
    text += U"  PaletteName:" + PaletteName + U"\n";
    text += U"  PaletteColors:\n";
    for (const auto& color : PaletteColors) {
        text += U"    " + color->toString() + U"\n";
    }
    return text;
}

}  // namespace veskpaint
