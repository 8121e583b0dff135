#include "veskpaint/chunk/BrushPatternSettingsSubChunk.h"

#include "veskpaint/chunk/BrushCatalog.h"
#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

BrushPatternSettingsSubChunk::BrushPatternSettingsSubChunk() : Chunk(kChunkId) {}

BrushPatternSettingsSubChunk::BrushPatternSettingsSubChunk(const BrushPatternSettingsSubChunk& other) : Chunk(other) {
    copyFrom(other);
}

BrushPatternSettingsSubChunk& BrushPatternSettingsSubChunk::operator=(const BrushPatternSettingsSubChunk& other) {
    if (this != &other) {
        Chunk::operator=(other);
        copyFrom(other);
    }
    return *this;
}

std::unique_ptr<Chunk> BrushPatternSettingsSubChunk::clone() const {
    return std::make_unique<BrushPatternSettingsSubChunk>(*this);
}

void BrushPatternSettingsSubChunk::copyFrom(const BrushPatternSettingsSubChunk& source) {
    if (this == &source) {
        return;
    }
    Version = source.Version;
    TrialDrawBrushParameter = source.TrialDrawBrushParameter
                                  ? std::make_unique<BrushParameterSubChunk>(*source.TrialDrawBrushParameter)
                                  : nullptr;
    BrushPatternColorBaseHue = source.BrushPatternColorBaseHue;
}

void BrushPatternSettingsSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    if (TrialDrawBrushParameter &&
        TrialDrawBrushParameter->ThicknessType != static_cast<int32_t>(BrushThicknessType::Pixel)) {
        if (const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled()) {
            catalog->convertToPixelThickness(TrialDrawBrushParameter.get());
        }
    }
    out.writeSubChunkOne(TrialDrawBrushParameter.get());
    out.writeShort(static_cast<int16_t>(BrushPatternColorBaseHue));
}

void BrushPatternSettingsSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readInt();
    TrialDrawBrushParameter =
        in.readSubChunkOne<BrushParameterSubChunk>({}, static_cast<int32_t>(BrushThicknessType::Pixel));
    if (!TrialDrawBrushParameter) {
        createDefaultTrialDrawBrushParameter();
    }
    BrushPatternColorBaseHue = static_cast<uint16_t>(in.readShortWithDefault(0));
}

void BrushPatternSettingsSubChunk::createDefaultTrialDrawBrushParameter() {
    auto brush = std::make_unique<BrushParameterSubChunk>();
    if (const std::shared_ptr<const BrushCatalog> catalog = BrushCatalog::getInstalled()) {
        catalog->fillDefaultBrushOfToolKind(kTrialToolKind, brush.get());
    }
    brush->Flag2 &= ~BrushParameterSubChunk::kIsAddVector;
    brush->OriginalParameter.clear();
    brush->OriginalParameter.push_back(std::make_unique<BrushParameterSubChunk>(*brush));
    TrialDrawBrushParameter = std::move(brush);
}

brelo::String BrushPatternSettingsSubChunk::toShortString() const {
    return brelo::String(U"BrushPatternSettings sub chunk(") + getChunkIdString() + U")";
}

brelo::String BrushPatternSettingsSubChunk::toString() const {
    brelo::String text = brelo::String(U"BrushPatternSettings sub chunk(") + getChunkIdString() + U")\n";
    text += U"  Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  TrialDrawBrushParameter:" +
            (TrialDrawBrushParameter ? TrialDrawBrushParameter->toString() : brelo::String(U"nullptr")) + U"\n";
    text += U"  BrushPatternColorBaseHue:" + brelo::String::fromInt16(static_cast<int16_t>(BrushPatternColorBaseHue)) +
            U"\n";
    return text;
}

}  // namespace veskpaint
