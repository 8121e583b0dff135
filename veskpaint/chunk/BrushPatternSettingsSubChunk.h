#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The settings of an artwork drawn to become a brush pattern: the brush that tries the
// pattern out and the base hue of the pattern's colouring.
class BrushPatternSettingsSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000605;
    static constexpr int32_t kTrialToolKind = 0;

    BrushPatternSettingsSubChunk();
    BrushPatternSettingsSubChunk(const BrushPatternSettingsSubChunk& other);
    BrushPatternSettingsSubChunk& operator=(const BrushPatternSettingsSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    // Converts the trial brush to pixel sizes first: it is always stored in pixels.
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    void copyFrom(const BrushPatternSettingsSubChunk& source);
    uint16_t getBrushPatternColorBaseHue() const { return BrushPatternColorBaseHue; }
    void setBrushPatternColorBaseHue(uint16_t hue) { BrushPatternColorBaseHue = hue; }
    void createDefaultTrialDrawBrushParameter();

    int32_t Version = 1;
    // Mutable: writing converts it to pixel sizes in place.
    mutable std::unique_ptr<BrushParameterSubChunk> TrialDrawBrushParameter;
    uint16_t BrushPatternColorBaseHue = 0;
};

}  // namespace veskpaint
