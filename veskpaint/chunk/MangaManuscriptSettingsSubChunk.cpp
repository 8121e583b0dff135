#include "veskpaint/chunk/MangaManuscriptSettingsSubChunk.h"

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

MangaManuscriptSettingsSubChunk::MangaManuscriptSettingsSubChunk()
    : Chunk(kChunkId),
      MangaManuscriptShape(std::make_unique<MangaManuscriptShapeSubChunk>()),
      InitialMangaManuscriptShape(std::make_unique<MangaManuscriptShapeSubChunk>()) {}

MangaManuscriptSettingsSubChunk::MangaManuscriptSettingsSubChunk(int32_t flags,
                                                                 std::unique_ptr<MangaManuscriptShapeSubChunk> shape)
    : Chunk(kChunkId), IsShowMangaManuscript(flags), MangaManuscriptShape(std::move(shape)) {
    if (!MangaManuscriptShape) {
        MangaManuscriptShape = std::make_unique<MangaManuscriptShapeSubChunk>();
    }
    InitialMangaManuscriptShape = std::make_unique<MangaManuscriptShapeSubChunk>(*MangaManuscriptShape);
}

MangaManuscriptSettingsSubChunk::MangaManuscriptSettingsSubChunk(int32_t flags, const brelo::Vector& finalSize,
                                                                 float bleedWidth, const brelo::Vector& innerFrameSize,
                                                                 const brelo::Vector& innerFrameOffset, UnitType unit)
    : MangaManuscriptSettingsSubChunk(flags, std::make_unique<MangaManuscriptShapeSubChunk>(
                                                 finalSize, bleedWidth, innerFrameSize, innerFrameOffset, unit)) {}

MangaManuscriptSettingsSubChunk::MangaManuscriptSettingsSubChunk(const MangaManuscriptSettingsSubChunk& other)
    : Chunk(other),
      Version(other.Version),
      IsShowMangaManuscript(other.IsShowMangaManuscript),
      MangaManuscriptShape(std::make_unique<MangaManuscriptShapeSubChunk>(*other.MangaManuscriptShape)),
      InitialMangaManuscriptShape(std::make_unique<MangaManuscriptShapeSubChunk>(*other.InitialMangaManuscriptShape)) {}

MangaManuscriptSettingsSubChunk& MangaManuscriptSettingsSubChunk::operator=(const MangaManuscriptSettingsSubChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        Version = other.Version;
        IsShowMangaManuscript = other.IsShowMangaManuscript;
        MangaManuscriptShape = std::make_unique<MangaManuscriptShapeSubChunk>(*other.MangaManuscriptShape);
        InitialMangaManuscriptShape = std::make_unique<MangaManuscriptShapeSubChunk>(*other.InitialMangaManuscriptShape);
    }
    return *this;
}

std::unique_ptr<Chunk> MangaManuscriptSettingsSubChunk::clone() const {
    return std::make_unique<MangaManuscriptSettingsSubChunk>(*this);
}

void MangaManuscriptSettingsSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeShort(Version);
    out.writeInt(IsShowMangaManuscript);
    out.writeSubChunkOne(MangaManuscriptShape.get());
    out.writeSubChunkOne(InitialMangaManuscriptShape.get());
}

void MangaManuscriptSettingsSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readShortWithDefault(1);
    IsShowMangaManuscript = in.readInt();
    MangaManuscriptShape = in.readSubChunkOneWithDefault<MangaManuscriptShapeSubChunk>();
    InitialMangaManuscriptShape = in.readSubChunkOneWithDefault<MangaManuscriptShapeSubChunk>();
}

void MangaManuscriptSettingsSubChunk::flipHorizontally() {
    MangaManuscriptShape->flipInnerFrameOffsetX();
    InitialMangaManuscriptShape->flipInnerFrameOffsetX();
}

void MangaManuscriptSettingsSubChunk::flipVertically() {
    MangaManuscriptShape->flipInnerFrameOffsetY();
    InitialMangaManuscriptShape->flipInnerFrameOffsetY();
}

void MangaManuscriptSettingsSubChunk::rotateByQuarterTurns(int32_t quarterTurns) {
    MangaManuscriptShape->rotateByQuarterTurns(quarterTurns);
    InitialMangaManuscriptShape->rotateByQuarterTurns(quarterTurns);
}

brelo::String MangaManuscriptSettingsSubChunk::toString() const {
    brelo::String text = brelo::String(U"Manga Manuscript Settings Sub Chunk(") + getChunkIdString() + U")\n";
    text += U" Version:" + brelo::String::fromInt16(Version) + U"\n";
    text += U" Is Show Manga Manuscript:" + brelo::String::fromBool((IsShowMangaManuscript & 0xFF) != 0) + U"\n";
    text += U" Manga Manuscript Shape:" + MangaManuscriptShape->toString() + U"\n";
    text += U" Initial Manga Manuscript Shape:" + InitialMangaManuscriptShape->toString() + U"\n";
    return text;
}

brelo::String MangaManuscriptSettingsSubChunk::toShortString() const {
    return brelo::String(U"Manga Manuscript Settings Sub Chunk(") + getChunkIdString() + U")\n";
}

}  // namespace veskpaint
