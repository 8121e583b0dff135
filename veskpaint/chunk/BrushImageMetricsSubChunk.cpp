#include "veskpaint/chunk/BrushImageMetricsSubChunk.h"

#include <cstring>

#include "veskpaint/chunk/ChunkInputStream.h"
#include "veskpaint/chunk/ChunkOutputStream.h"

namespace veskpaint {

BrushImageMetricsSubChunk::BrushImageMetricsSubChunk() : Chunk(kChunkId) {}

BrushImageMetricsSubChunk::BrushImageMetricsSubChunk(const BrushImageMetricsSubChunk& other)
    : Chunk(other),
      Version(other.Version),
      IsPatternColor(other.IsPatternColor),
      AveragePatternAlpha(other.AveragePatternAlpha),
      IsCalculatedFromBrushPatternImage(other.IsCalculatedFromBrushPatternImage) {
    if (other.BrushPatternMd5.hasData()) {
        BrushPatternMd5 = other.BrushPatternMd5.clone();
    }
}

BrushImageMetricsSubChunk::~BrushImageMetricsSubChunk() = default;

std::unique_ptr<Chunk> BrushImageMetricsSubChunk::clone() const {
    return std::make_unique<BrushImageMetricsSubChunk>(*this);
}

void BrushImageMetricsSubChunk::setBrushPatternMd5(const uint8_t* digest) {
    if (!digest) {
        BrushPatternMd5.reset();
        return;
    }
    if (!BrushPatternMd5.hasData() || BrushPatternMd5.length != kDigestLength) {
        BrushPatternMd5 = Binary(std::make_unique<uint8_t[]>(kDigestLength), kDigestLength);
    }
    std::memcpy(BrushPatternMd5.data.get(), digest, kDigestLength);
}

void BrushImageMetricsSubChunk::serializeClassSpecifics(ChunkOutputStream& out) const {
    out.writeInt(Version);
    out.writeBinary(BrushPatternMd5.data.get(), BrushPatternMd5.hasData() ? BrushPatternMd5.length : 0);
    out.writeBoolean(IsPatternColor);
    out.writeFloat(AveragePatternAlpha);
    out.writeBoolean(IsCalculatedFromBrushPatternImage);
}

void BrushImageMetricsSubChunk::readClassSpecifics(ChunkInputStream& in) {
    Version = in.readInt();
    BrushPatternMd5 = in.readBinary();
    if (!BrushPatternMd5.hasData()) {
        BrushPatternMd5.reset();
    }
    IsPatternColor = in.readBoolean();
    AveragePatternAlpha = in.readFloat();
    IsCalculatedFromBrushPatternImage = in.readBoolean();
}

brelo::String BrushImageMetricsSubChunk::toShortString() const {
    return brelo::String(U"BrushImageMetrics sub chunk(") + getChunkIdString() + U")";
}

brelo::String BrushImageMetricsSubChunk::toString() const {
    brelo::String text = toShortString() + U"\n";
    text += U" Version:" + brelo::String::fromInt(Version) + U"\n";
    text += U"  BrushPatternMd5:";
    if (BrushPatternMd5.hasData()) {
        text += U"0x";
        for (int32_t i = 0; i < BrushPatternMd5.length; ++i) {
            text += brelo::String::formatInt(BrushPatternMd5.data[static_cast<size_t>(i)], "%02x");
        }
    } else {
        text += U"nullptr";
    }
    text += U"\n";
    text += brelo::String(U" IsPatternColor:") + (IsPatternColor ? U"true" : U"false") + U"\n";
    text += U" AveragePatternAlpha:" + brelo::String::formatDouble(AveragePatternAlpha, "%g") + U"\n";
    text += brelo::String(U" IsCalculatedFromBrushPatternImage:") + (IsCalculatedFromBrushPatternImage ? U"true" : U"false") +
            U"\n";
    return text;
}

}  // namespace veskpaint
