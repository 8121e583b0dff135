#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// One set of fill tool settings: how edges are found, which layer is examined, how far the
// filled area grows and the on/off options. Each fill kind has its own set and defaults.
class FillParameterSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000e0e;

    // Fill kinds; the second settings belong to the surrounding fill and eraser panels.
    static constexpr int32_t kMagicWand = 0;
    static constexpr int32_t kFloodFill = 1;
    static constexpr int32_t kFillEraser = 2;
    static constexpr int32_t kSurroundingFill = 3;
    static constexpr int32_t kSurroundingEraser = 4;
    static constexpr int32_t kSurroundingFillSecond = 5;
    static constexpr int32_t kSurroundingEraserSecond = 6;
    static constexpr int32_t kKindCount = 7;

    // EdgeType 0 finds edges by opacity; every other value by colour.
    static constexpr int16_t kEdgeByOpacity = 0;
    static constexpr int16_t kEdgeByColor = 1;
    static constexpr int32_t kReferenceCurrentLayer = 0;
    static constexpr int32_t kReferenceSpecificLayer = 1;
    static constexpr int32_t kReferenceCanvas = 2;

    // Option bits of Flag.
    static constexpr uint8_t kFlagUnderLine = 0x1;
    static constexpr uint8_t kFlagGapRecognition = 0x2;
    static constexpr uint8_t kFlagContinuousFilling = 0x4;
    static constexpr uint8_t kFlagUnpaintedRecognition = 0x8;

    // The bits 0x3d4ccccd.
    static constexpr float kDefaultThreshold = 0.05f;
    // What a body without the field reads, whatever the kind.
    static constexpr float kReadDefaultExpantion = 0.5f;
    static constexpr uint8_t kReadDefaultFlag = kFlagGapRecognition | kFlagContinuousFilling | kFlagUnpaintedRecognition;

    // The defaults of kind (0 to 6).
    explicit FillParameterSubChunk(int32_t kind = kMagicWand);
    FillParameterSubChunk(const FillParameterSubChunk& other) = default;
    FillParameterSubChunk& operator=(const FillParameterSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    // Edge type and reference layer always; the rest only for a known kind.
    void reset(int32_t kind);
    // The settings alone: the chunk's id and time take no part, floats compare as floats.
    bool equals(const FillParameterSubChunk& other) const;

    int16_t EdgeType = kEdgeByColor;
    float EdgeThresholdAlpha = kDefaultThreshold;
    float EdgeThresholdColor = kDefaultThreshold;
    int32_t ReferenceLayerType = kReferenceCanvas;
    float Expantion = kReadDefaultExpantion;
    uint8_t Flag = kReadDefaultFlag;
};

}  // namespace veskpaint
