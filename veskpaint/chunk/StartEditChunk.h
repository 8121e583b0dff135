#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/BrushPatternSubChunk.h"
#include "veskpaint/chunk/Chunk.h"

namespace brelo {
class RandomAccessFileStream;
}

namespace veskpaint {

// The start of one editing period of a drawing: who edited, with which file format, how the
// artwork and the device were turned, and the settings the period's operations depend on.
class StartEditChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = Chunk::kStartEditChunkId;
    static constexpr int16_t kBrushKindBrush = 0;
    static constexpr int16_t kBrushKindEraser = 1;
    static constexpr int16_t kBrushKindSmudge = 2;
    static constexpr int16_t kBrushKindBlur = 3;

    using BrushParameterList = std::vector<std::unique_ptr<BrushParameterSubChunk>>;

    StartEditChunk();
    StartEditChunk(const StartEditChunk& other);
    StartEditChunk& operator=(const StartEditChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return kChangeFlagModifyingArt; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Any other kind gives the brush list.
    BrushParameterList& getBrushParameterList(int16_t brushKind);
    // Puts this record's StartDeviceDirection into the record stored where file stands, when
    // that is a start record; the file is left where it stood.
    void rewriteStartDeviceDirection(brelo::RandomAccessFileStream& file) const;

    static brelo::String getFloodFillEdgeColorName(int32_t value);
    static brelo::String getFloodFillReferenceLayerTypeName(int32_t value);
    static brelo::String getSelectionRangeModeName(int32_t value);

    int16_t NoBrushParameters = 1;
    int16_t FormatVersion = 0;
    brelo::String AppName;
    brelo::String AppVersion;
    brelo::String DeviceName;
    int32_t BrushPatternSize = 0;
    std::vector<std::unique_ptr<BrushPatternSubChunk>> BrushPatterns;
    int32_t BrushPaletteColumnCount = 0;
    BrushParameterList BrushParameters;
    BrushParameterList EraserParameters;
    int32_t StartArtDirection = 0;
    int8_t StartDeviceDirection = -1;
    int16_t FloodFillEdgeColor = 1;
    float FloodFillEdgeThresholdAlpha = 0.0f;
    float FloodFillEdgeThresholdColor = 0.0f;
    int32_t FloodFillReferenceLayerType = 0;
    int32_t SelectionRangeMode = 0;
    BrushParameterList SmudgeParameters;
    BrushParameterList BlurParameters;
};

}  // namespace veskpaint
