#include "veskpaint/chunk/MangaManuscriptPresetSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

MangaManuscriptPresetSubChunk::MangaManuscriptPresetSubChunk()
    : Chunk(kChunkId), mangaManuscriptShape(std::make_unique<MangaManuscriptShapeSubChunk>()) {}

MangaManuscriptPresetSubChunk::MangaManuscriptPresetSubChunk(int32_t presetType, const brelo::Vector& size, float dpi,
                                                             const brelo::Vector& finalSize, float bleedWidth,
                                                             const brelo::Vector& innerFrameSize,
                                                             const brelo::Vector& innerFrameOffset, int32_t flag,
                                                             UnitType unit)
    : Chunk(kChunkId), presetType(presetType), dpi(dpi), flag(flag) {
    setLengthInUnit(manuscriptWidth, size.x, unit);
    setLengthInUnit(manuscriptHeight, size.y, unit);
    mangaManuscriptShape =
        std::make_unique<MangaManuscriptShapeSubChunk>(finalSize, bleedWidth, innerFrameSize, innerFrameOffset, unit);
}

MangaManuscriptPresetSubChunk::MangaManuscriptPresetSubChunk(const MangaManuscriptPresetSubChunk& other)
    : Chunk(other),
      version(other.version),
      presetType(other.presetType),
      mangaManuscriptShape(other.mangaManuscriptShape
                               ? std::make_unique<MangaManuscriptShapeSubChunk>(*other.mangaManuscriptShape)
                               : nullptr),
      manuscriptWidth(other.manuscriptWidth),
      manuscriptHeight(other.manuscriptHeight),
      dpi(other.dpi),
      flag(other.flag) {}

MangaManuscriptPresetSubChunk& MangaManuscriptPresetSubChunk::operator=(const MangaManuscriptPresetSubChunk& other) {
    if (this != &other) {
        MangaManuscriptPresetSubChunk copy(other);
        Chunk::operator=(other);
        version = copy.version;
        presetType = copy.presetType;
        mangaManuscriptShape = std::move(copy.mangaManuscriptShape);
        manuscriptWidth = copy.manuscriptWidth;
        manuscriptHeight = copy.manuscriptHeight;
        dpi = copy.dpi;
        flag = copy.flag;
    }
    return *this;
}

std::unique_ptr<Chunk> MangaManuscriptPresetSubChunk::clone() const {
    return std::make_unique<MangaManuscriptPresetSubChunk>(*this);
}

void MangaManuscriptPresetSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeShort(version);
    out.writeInt(presetType);
    out.writeSubChunkOne(mangaManuscriptShape.get());
    out.writeFloat(manuscriptWidth.millimeters);
    out.writeFloat(manuscriptWidth.inches);
    out.writeFloat(manuscriptHeight.millimeters);
    out.writeFloat(manuscriptHeight.inches);
    out.writeFloat(dpi);
    out.writeInt(flag);
}

void MangaManuscriptPresetSubChunk::readClassSpecifics(ChunkInputStream& in) {
    version = in.readShortWithDefault(kCurrentVersion);
    presetType = in.readInt();
    mangaManuscriptShape = in.readSubChunkOneWithDefault<MangaManuscriptShapeSubChunk>();
    manuscriptWidth.millimeters = in.readFloatWithDefault(0.0f);
    manuscriptWidth.inches = in.readFloatWithDefault(0.0f);
    manuscriptHeight.millimeters = in.readFloatWithDefault(0.0f);
    manuscriptHeight.inches = in.readFloatWithDefault(0.0f);
    dpi = in.readFloatWithDefault(0.0f);
    flag = in.readIntWithDefault(0);
}

brelo::String MangaManuscriptPresetSubChunk::toString() const {
    using brelo::String;
    String text = String(U"Manga Manuscript Preset Sub Chunk(") + getChunkIdString() + U")\n";
    text += U" Version:" + String::fromInt16(version) + U"\n";
    text += U" Preset Type:" + String::fromInt(presetType) + U"\n";
    text += U" Manga Manuscript Shape:" +
            (mangaManuscriptShape ? mangaManuscriptShape->toString() : String(U"nullptr")) + U"\n";
    text += U" Manuscript Width:" + formatLengthPair(manuscriptWidth) + U"\n";
    text += U" Manuscript Height:" + formatLengthPair(manuscriptHeight) + U"\n";
    text += U" Dpi" + String::fromFloat(dpi) + U"\n";
    text += U" Flag" + String::fromInt(flag) + U"\n";
    return text;
}

brelo::String MangaManuscriptPresetSubChunk::toShortString() const {
    // The cut heading is what the logs have always shown.
    return brelo::String(U" Manga Manuscript Preset Sub Chun(") + getChunkIdString() + U")\n";
}

}  // namespace veskpaint
