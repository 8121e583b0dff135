#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/AdjustmentLayerSubChunk.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/FolderNodeSubChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/MetaInfoChunk.h"
#include "veskpaint/chunk/Openable.h"

namespace brelo {
class Matrix;
}

namespace veskpaint {

// One change to a layer, a folder or the canvas that keeps the layer tree: the command type
// says which, and generic fields carry the values before (Back) and after (Now) the change.
// Undo applies the Back values, redo and replay the Now values.
class ChangeLayerChunk : public Chunk, public Openable {
public:
    static constexpr int32_t kChunkId = 0x03000500;
    static constexpr int8_t kCurrentVersion = 11;
    static constexpr int32_t kNoLayer = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t kSelectionLayer = -1;
    static constexpr uint8_t kUnknownDirection = 255;

    // Command types.
    static constexpr int32_t kChangeCurrentLayer = 0;
    static constexpr int32_t kChangeVisible = 1;
    static constexpr int32_t kChangeAlpha = 2;
    static constexpr int32_t kChangeOperator = 3;
    static constexpr int32_t kInvertCanvasHorizontal = 4;
    static constexpr int32_t kInvertCanvasVertical = 5;
    static constexpr int32_t kInvertLayerHorizontal = 6;
    static constexpr int32_t kInvertLayerVertical = 7;
    static constexpr int32_t kTranslateScale = 8;
    static constexpr int32_t kInvertColor = 9;
    static constexpr int32_t kClear = 10;
    static constexpr int32_t kClearWhiteGray = 11;
    static constexpr int32_t kSelectOpacity = 12;
    static constexpr int32_t kClipping = 13;
    static constexpr int32_t kRename = 14;
    static constexpr int32_t kChangeBackgroundColor = 15;
    static constexpr int32_t kAlphaLock = 16;
    static constexpr int32_t kPerspectiveForm = 17;
    static constexpr int32_t kMeshForm = 18;
    static constexpr int32_t kClearWhiteColor = 19;
    static constexpr int32_t kRasterize = 20;
    static constexpr int32_t kComposeDrawing = 21;
    static constexpr int32_t kComposeLiquify = 22;
    static constexpr int32_t kRasterizeWithoutTone = 23;
    static constexpr int32_t kChangePaperType = 24;
    static constexpr int32_t kReadjustAdjustmentLayer = 25;
    static constexpr int32_t kInvertAdjustmentHorizontal = 26;
    static constexpr int32_t kInvertAdjustmentVertical = 27;
    static constexpr int32_t kChangeColorMode = 28;
    static constexpr int32_t kChangeColorModeWithoutUndo = 29;
    static constexpr int32_t kChangeCurrentFrame = 30;
    static constexpr int32_t kChangeFrameDuration = 31;
    static constexpr int32_t kRasterizeOnlyBrushShape = 32;
    static constexpr int32_t kSelectAll = 33;
    static constexpr int32_t kLayerLock = 34;

    // Bits of the flag byte.
    static constexpr uint8_t kFlagOpen = 0x01;
    static constexpr uint8_t kFlagInterpolated = 0x02;
    static constexpr uint8_t kFlagVector = 0x04;
    static constexpr uint8_t kFlagCut = 0x08;
    static constexpr uint8_t kFlagFolder = 0x10;
    static constexpr uint8_t kFlagAdjustmentLayer = 0x20;
    static constexpr int32_t kBackOperatorOptionShift = 6;

    static constexpr size_t kAffineCells = 16;

    ChangeLayerChunk();
    ChangeLayerChunk(const ChangeLayerChunk& other);
    ChangeLayerChunk& operator=(const ChangeLayerChunk& other) = delete;
    ~ChangeLayerChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override;
    int32_t getLayerChangeType() const override { return CommandType; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;
    brelo::String getOperationName() const override;

    bool getIsOpen() const override { return (FlagByte & kFlagOpen) != 0; }
    void setIsOpen(bool open) override { setBit(kFlagOpen, open); }

    virtual bool getIsInterpolated() const { return Version < 5 || (FlagByte & kFlagInterpolated) != 0; }
    virtual void setIsInterpolated(bool on) { setBit(kFlagInterpolated, on); }
    virtual bool getIsVector() const { return (FlagByte & kFlagVector) != 0; }
    virtual void setIsVector(bool on) { setBit(kFlagVector, on); }
    virtual bool getIsAdjustmentLayer() const { return (FlagByte & kFlagAdjustmentLayer) != 0; }
    virtual void setIsAdjustmentLayer(bool on) { setBit(kFlagAdjustmentLayer, on); }
    virtual float getBackFloat() const { return BackFloat; }
    virtual void setBackFloat(float value) { BackFloat = value; }
    virtual float getNowFloat() const { return NowFloat; }
    virtual void setNowFloat(float value) { NowFloat = value; }
    virtual void setBackOtherLayers(std::vector<std::unique_ptr<LayerSubChunk>> layers) {
        BackOtherLayers = std::move(layers);
    }
    virtual std::vector<std::unique_ptr<LayerSubChunk>> getBackOtherLayers() const;
    virtual void setNowOtherLayers(std::vector<std::unique_ptr<LayerSubChunk>> layers) {
        NowOtherLayers = std::move(layers);
    }
    virtual std::vector<std::unique_ptr<LayerSubChunk>> getNowOtherLayers() const;

    bool getIsCut() const { return (FlagByte & kFlagCut) != 0; }
    void setIsCut(bool on) { setBit(kFlagCut, on); }
    bool getIsFolder() const { return (FlagByte & kFlagFolder) != 0; }
    void setIsFolder(bool on) { setBit(kFlagFolder, on); }
    int32_t getBackOperatorOption() const { return FlagByte >> kBackOperatorOptionShift; }
    void setBackOperatorOption(int32_t option);

    void setFolderNodes(std::vector<std::unique_ptr<FolderNodeSubChunk>> nodes) { FolderNodes = std::move(nodes); }
    std::vector<std::unique_ptr<FolderNodeSubChunk>>& getFolderNodes() { return FolderNodes; }

    void setAffineMatrix(const brelo::Matrix& matrix);
    brelo::Matrix getAffineMatrix() const;
    void setTransformParameters(float a, float b, float c, float d);
    void getTransformParameters(float* a, float* b, float* c, float* d) const;
    void setMeshDivision(int32_t columns, int32_t rows);
    void getMeshDivision(int32_t* columns, int32_t* rows) const;
    void setMeshValue6(int32_t value) { setCellInt(6, value); }
    int32_t getMeshValue6() const { return getCellInt(6); }
    void setMeshValue7(int32_t value) { setCellInt(7, value); }
    int32_t getMeshValue7() const { return getCellInt(7); }

    void setPerspectiveRepeatType(int32_t type) { NowInt = (NowInt & ~3) | type; }
    int32_t getPerspectiveRepeatType() const { return NowInt & 3; }
    bool getIsRepeat() const { return Version < 8 ? NowInt != 0 : (NowInt & 3) != 0; }
    void setScalingImplementType(int32_t type);
    int32_t getScalingImplementType() const;
    void setIsTransformOption(bool on) { NowInt = on ? (NowInt | 0x80) : (NowInt & ~0x80); }
    bool getIsTransformOption() const { return (NowInt & 0x80) != 0; }

    void setThumbPositions(std::vector<brelo::Vector> positions) { thumbPosition = std::move(positions); }
    void copyThumbPositionsInto(std::vector<brelo::Vector>& positions) const { positions = thumbPosition; }
    std::vector<brelo::Vector> getThumbPositions() const { return thumbPosition; }

    void setBackBackground(const CanvasBackground& background);
    void setNowBackground(const CanvasBackground& background);
    CanvasBackground getBackground(bool back) const;

    bool getIsInvertOfAdjustmentLayer() const {
        return CommandType == kInvertAdjustmentHorizontal || CommandType == kInvertAdjustmentVertical;
    }
    bool getIsCompose() const { return CommandType == kComposeDrawing || CommandType == kComposeLiquify; }
    bool getIsComposeWithoutChange() const {
        return CommandType == kComposeDrawing || (CommandType == kComposeLiquify && BackFloat == NowFloat);
    }
    bool getIsNonAttributeChange() const;

    static brelo::String getCommandTypeName(int32_t type);
    // The undo and redo text; a quarter-turned canvas names the other axis for flips.
    brelo::String getDescriptionForDirection(int32_t direction) const;

    uint8_t FlagByte = kFlagOpen;
    int8_t Version = kCurrentVersion;
    uint8_t OperationDeviceDirection = kUnknownDirection;
    int32_t CommandType = 0;
    int32_t LayerID = kNoLayer;
    int32_t BackInt = 0;
    int32_t NowInt = 0;
    std::array<float, kAffineCells> BackAffine{1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                                               0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    bool WithSelection = false;
    brelo::String BackString;
    brelo::String NowString;
    std::vector<brelo::Vector> thumbPosition;
    float BackFloat = 0.0f;
    float NowFloat = 0.0f;
    std::vector<std::unique_ptr<LayerSubChunk>> BackOtherLayers;
    std::vector<std::unique_ptr<LayerSubChunk>> NowOtherLayers;
    std::unique_ptr<AdjustmentLayerSubChunk> BackAdjustmentLayerSubChunk;
    std::unique_ptr<AdjustmentLayerSubChunk> NowAdjustmentLayerSubChunk;
    std::vector<std::unique_ptr<FolderNodeSubChunk>> FolderNodes;

private:
    void setBit(uint8_t bit, bool on) { FlagByte = on ? (FlagByte | bit) : (FlagByte & ~bit); }
    void setCellInt(size_t cell, int32_t value);
    int32_t getCellInt(size_t cell) const;
    brelo::String describe(int32_t type) const;
};

}  // namespace veskpaint
