#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/IntegerChunkSubChunk.h"

namespace brelo {
class Matrix;
}

namespace veskpaint {

// The part of the old canvas a size change keeps: where the new origin lies in the
// (direction-adjusted) old canvas, and the new size.
struct CanvasTrimOffset {
    bool valid = true;
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// A change of the whole canvas: quarter turns, size change around an anchor, trim, resample,
// resolution. It keeps the geometry before and after and derives the matrices between them.
class ChangeCanvasChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000b00;
    static constexpr int8_t kCurrentVersion = 4;
    // A matrix asked of a record whose sizes cannot scale (a zero width or height).
    static constexpr uint64_t kInvalidCanvasSize = 0x0001000100000000ULL;

    // Command types.
    static constexpr int16_t kNoChange = 0;
    static constexpr int16_t kRotateLeft = 1;
    static constexpr int16_t kRotateRight = 2;
    static constexpr int16_t kChangeSize = 3;
    static constexpr int16_t kTrim = 4;
    static constexpr int16_t kResize = 5;

    // Flag bits.
    static constexpr int16_t kFlagSettingsOnly = 1;
    static constexpr int16_t kFlagKeepAspectRatio = 2;

    using AdjustmentList = std::vector<std::unique_ptr<IntegerChunkSubChunk<AdjustmentLayerSubChunk>>>;

    ChangeCanvasChunk();
    ChangeCanvasChunk(const ChangeCanvasChunk& other);
    ChangeCanvasChunk& operator=(const ChangeCanvasChunk& other) = delete;
    ~ChangeCanvasChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override;
    brelo::String toString() const override;
    brelo::String toShortString() const override;
    brelo::String getOperationName() const override;

    // Every scalar back to the constructor's values; the time and the lists stay.
    void reset();
    bool hasFlag(int16_t mask) const { return (Flag & static_cast<uint16_t>(mask)) != 0; }
    void setFlag(int32_t mask, bool on);
    // Throw kInvalidCanvasSize where a zero size would make the scale infinite or NaN.
    brelo::Matrix getOldToNewMatrix() const;
    brelo::Matrix getNewToOldMatrix() const;
    CanvasTrimOffset getTrimOffset() const;
    void getGeometryValues(std::vector<float>& values) const;
    AdjustmentList getOldAdjustmentLayers() const;
    void setOldAdjustmentLayers(AdjustmentList layers) { oldAdjustmentLayerChunks = std::move(layers); }
    void setNewAdjustmentLayers(AdjustmentList layers) { newAdjustmentLayerChunks = std::move(layers); }

    static int32_t toTextureFilter(int32_t method);
    static brelo::String getCommandTypeName(int32_t type);

    int8_t Version = kCurrentVersion;
    uint16_t Flag = 0;
    int16_t CommandType = kNoChange;
    int32_t FromArtDirection = 0;
    int32_t ToArtDirection = 0;
    int32_t OldWidth = 0;
    int32_t OldHeight = 0;
    uint16_t OldDpi = 0;
    int32_t OldDpiUnitType = 0;
    float OldOutputCanvasWidth = 0.0f;
    float OldOutputCanvasHeight = 0.0f;
    int32_t NewWidth = 0;
    int32_t NewHeight = 0;
    uint16_t NewDpi = 0;
    int32_t NewDpiUnitType = 0;
    float NewOutputCanvasWidth = 0.0f;
    float NewOutputCanvasHeight = 0.0f;
    int32_t ReduceMethod = 1;
    int32_t EnlargeMethod = 1;
    int32_t Origin = 0;
    int32_t NewOriginX = 0;
    int32_t NewOriginY = 0;
    AdjustmentList oldAdjustmentLayerChunks;
    AdjustmentList newAdjustmentLayerChunks;
    int32_t InterpolationMethod = 2;
};

}  // namespace veskpaint
