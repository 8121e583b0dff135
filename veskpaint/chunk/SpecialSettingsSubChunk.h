#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/SpecialParameterSubChunk.h"

namespace veskpaint {

// The settings of every mode of the special tool: the selected mode, one parameter record per
// listed special type (in list order) and the thickness unit that their sizes are expressed in.
// Reading brings the sizes into the brush model's current unit.
class SpecialSettingsSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e11;
    // Bit of flags: the sizes in ParameterArray are in pixels (clear: ratios of pixels / 1000).
    static constexpr int32_t kFlagThicknessUnitPixel = 1;
    static constexpr int32_t kSpecialTypeCount = 8;
    // Liquify, the two lasso fills, the three copies, the two gradations; mosaic and the
    // surrounding modes have no settings of their own here.
    static constexpr std::array<int32_t, kSpecialTypeCount> kSpecialTypes{
        SpecialParameterSubChunk::kLiquify,          SpecialParameterSubChunk::kLassoFill,
        SpecialParameterSubChunk::kLassoEraser,      SpecialParameterSubChunk::kCopyRelative,
        SpecialParameterSubChunk::kCopyFixed,        SpecialParameterSubChunk::kCopyMove,
        SpecialParameterSubChunk::kGradationParallel, SpecialParameterSubChunk::kGradationConcentric};

    // One default parameter record per listed type; flags follow the brush model's unit.
    SpecialSettingsSubChunk();
    SpecialSettingsSubChunk(const SpecialSettingsSubChunk& other);
    SpecialSettingsSubChunk& operator=(const SpecialSettingsSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    static int32_t getSpecialTypeCount() { return kSpecialTypeCount; }
    // kNoSpecialType for a position outside the list.
    static int32_t getSpecialType(int32_t position);
    // -1 when the type is not listed.
    static int32_t getSpecialTypeIndex(int32_t type);
    // The parameter record of a listed type; null when the type is not listed or the list
    // holds no record at its position.
    SpecialParameterSubChunk* getSpecialParameter(int32_t type) const;

    // Converts the sizes of one mode's settings between the two thickness units (a factor
    // of the brush model's thickness scale); records without sizes are left alone.
    static void convertThicknessUnit(SpecialParameterSubChunk& record, bool toPixels);

    int32_t Version = 0;
    int32_t selectedSpecialType = kSpecialTypes[0];
    std::vector<std::unique_ptr<SpecialParameterSubChunk>> ParameterArray;
    int32_t flags = 0;
};

}  // namespace veskpaint
