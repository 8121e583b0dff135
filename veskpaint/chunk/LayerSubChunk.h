#pragma once

#include <memory>

#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/chunk/Chunk.h"

namespace brelo {
class Texture;
}

namespace veskpaint {

// The blend operator of a layer and of a brush; values above 44 are pattern operators.
using LayerOperator = int32_t;

enum class LayerKind : int32_t {
    Normal = 0,
    Text = 1,
    Frame = 2,
    Shape = 3,
    Adjustment = 4,
    Folder = 5,
    AnimationFrame = 6,
};

// The stored state of one node of the layer tree, a layer or a folder. The tree is kept
// flat: a folder is a record with the folder id, and each record names its parent.
class LayerSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000402;
    static constexpr int32_t kFolderChunkId = 0x03000403;
    static constexpr int32_t kNoLayer = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t kCanvasRootFolderId = -5;
    static constexpr int32_t kImageSourceLayerId = -4;

    static constexpr uint8_t kFlagVisible = 0x01;
    static constexpr uint8_t kFlagClipping = 0x02;
    static constexpr uint8_t kFlagTextLayer = 0x04;
    static constexpr uint8_t kFlagAlphaLocked = 0x08;
    static constexpr uint8_t kFlagFrameLayer = 0x10;
    static constexpr uint8_t kFlagShapeLayer = 0x20;
    static constexpr uint8_t kFlagPlacedBlack = 0x40;
    static constexpr uint8_t kFlagPlacedWhite = 0x80;

    static constexpr int32_t kFlag2ColorModeMask = 0x0F;
    static constexpr int32_t kFlag2Bit7 = 0x80;
    static constexpr int32_t kFlag2AdjustmentLayer = 0x100;
    static constexpr int32_t kFlag2AnimationFrame = 0x200;
    static constexpr int32_t kFlag2ArtDirectionShift = 10;
    static constexpr int32_t kFlag2ArtDirectionMask = 0xC00;
    static constexpr int32_t kFlag2Locked = 0x1000;

    static constexpr int32_t kColorModeOne = 1;
    static constexpr int32_t kColorModeTwoColors = 2;
    static constexpr int32_t kColorModeWaterColor = 3;
    static constexpr int32_t kColorModeFullColor = 4;

    static constexpr LayerOperator kLastPlainOperator = 44;

    LayerSubChunk();
    LayerSubChunk(const LayerSubChunk& other);
    LayerSubChunk& operator=(const LayerSubChunk& other);
    ~LayerSubChunk() override;

    void copyFrom(const LayerSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    virtual bool getIsTwoColors() const { return (Flag2 & kFlag2ColorModeMask) == kColorModeTwoColors; }
    virtual bool getIsFullColor() const { return (Flag2 & kFlag2ColorModeMask) == kColorModeFullColor; }
    virtual bool getIsWaterColor() const { return (Flag2 & kFlag2ColorModeMask) == kColorModeWaterColor; }
    virtual bool getIsColorModeOne() const { return (Flag2 & kFlag2ColorModeMask) == kColorModeOne; }

    bool getIsFolder() const { return chunkId == kFolderChunkId; }
    void markAsFolder() { chunkId = kFolderChunkId; }
    LayerKind getKind() const;
    void setKind(LayerKind kind, std::unique_ptr<AdjustmentLayerSubChunk> adjustment = nullptr);
    void setKindNormal() { setKind(LayerKind::Normal); }
    void setKindShape() { setKind(LayerKind::Shape); }
    void setKindAnimationFrame() { setKind(LayerKind::AnimationFrame); }
    void setAdjustmentLayerSubChunk(std::unique_ptr<AdjustmentLayerSubChunk> adjustment);
    void resetKind();
    void copyKindFrom(const LayerSubChunk& other);
    AdjustmentLayerSubChunk* getAdjustmentLayerSubChunk() const { return adjustmentLayerSubChunk.get(); }

    void setLayerID(int32_t id) { LayerID = id; }
    int32_t getInteger0() const { return Integer0; }
    void setInteger0(int32_t value) { Integer0 = value; }
    void setApparentArtDirection(int32_t turns);
    int32_t getApparentArtDirection() const { return (Flag2 & kFlag2ArtDirectionMask) >> kFlag2ArtDirectionShift; }
    void setInteger1Low(float value);
    void setInteger1High(float value);
    float getInteger1Low() const;
    float getInteger1High() const;
    bool isEqual(const LayerSubChunk& other, bool ignoreFlag2Bit7, bool ignoreFrameCurrentLayerId) const;

    // The operator vocabulary.
    static brelo::String getOperatorName(LayerOperator op);
    static brelo::String getOperatorDisplayName(LayerOperator op);
    static int32_t toComposeBlendType(LayerOperator op);
    static int32_t toBrushComposeBlendType(bool exact, LayerOperator op);
    static int32_t toImageBlendType(LayerOperator op);
    static bool isPatternOperator(LayerOperator op) { return op > kLastPlainOperator; }
    static void getPatternParameters(LayerOperator op, int32_t& scaleIndex, int32_t& patternIndex);
    // The pattern's preview texture for a pattern operator; callers pass pattern operators only.
    static brelo::Texture* getPatternTexture(LayerOperator op);
    static brelo::String getKindName(LayerKind kind);

    int32_t LayerID = 0;
    uint8_t Flag = kFlagVisible;
    int32_t Flag2 = 0;
    float Alpha = 1.0f;
    LayerOperator Operator = 0;
    int32_t SourceLayerID = kNoLayer;
    brelo::String LayerName;
    int32_t Integer0 = -1;
    int32_t Integer1 = -1;
    int32_t ParentId = kNoLayer;
    int32_t FrameCurrentLayerId = kNoLayer;
    int32_t FrameDuration = -1;

private:
    std::unique_ptr<AdjustmentLayerSubChunk> adjustmentLayerSubChunk;
};

}  // namespace veskpaint
