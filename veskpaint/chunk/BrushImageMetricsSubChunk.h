#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// What was measured of one brush pattern image, known by the image's MD5 digest: whether it
// is coloured and how opaque it is on average.
class BrushImageMetricsSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03001401;
    static constexpr int32_t kDigestLength = 16;

    BrushImageMetricsSubChunk();
    BrushImageMetricsSubChunk(const BrushImageMetricsSubChunk& other);
    BrushImageMetricsSubChunk& operator=(const BrushImageMetricsSubChunk&) = delete;
    ~BrushImageMetricsSubChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    // Every field is required.
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // The digest as stored: no data when there is none.
    const Binary& getBrushPatternMd5() const { return BrushPatternMd5; }
    // Sixteen bytes, or null for none.
    void setBrushPatternMd5(const uint8_t* digest);
    // A digest of sixteen bytes, which the array can index.
    bool hasIndexableDigest() const { return BrushPatternMd5.hasData() && BrushPatternMd5.length == kDigestLength; }

    bool getIsPatternColor() const { return IsPatternColor; }
    void setIsPatternColor(bool value) { IsPatternColor = value; }
    float getAveragePatternAlpha() const { return AveragePatternAlpha; }
    void setAveragePatternAlpha(float value) { AveragePatternAlpha = value; }
    bool getIsCalculatedFromBrushPatternImage() const { return IsCalculatedFromBrushPatternImage; }
    void setIsCalculatedFromBrushPatternImage(bool value) { IsCalculatedFromBrushPatternImage = value; }

    int32_t Version = 0;

private:
    Binary BrushPatternMd5;
    bool IsPatternColor = false;
    float AveragePatternAlpha = 0.0f;
    bool IsCalculatedFromBrushPatternImage = false;
};

}  // namespace veskpaint
