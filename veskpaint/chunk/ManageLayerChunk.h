#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/image/Color.h"
#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/FolderNodeSubChunk.h"
#include "veskpaint/chunk/LayerIdSubChunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"

namespace veskpaint {

// A change to the structure of the layer tree (add, delete, cut, merge, reorder): the whole
// tree before (Back) and after (Now), the current layer in both and the layers the change
// targets. Undo rebuilds the tree from Back, redo and replay from Now.
class ManageLayerChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = kManageLayerChunkId;
    static constexpr int16_t kCurrentVersion = 6;
    static constexpr int32_t kNoLayer = static_cast<int32_t>(0x80000000u);
    static constexpr int32_t kCanvasLayer = -5;
    static constexpr int32_t kSelectionLayer = -1;

    // Command types.
    static constexpr int32_t kReorder = 0;
    static constexpr int32_t kAdd = 1;
    static constexpr int32_t kAddCopy = 2;
    static constexpr int32_t kAddImage = 3;
    static constexpr int32_t kCombination = 4;
    static constexpr int32_t kDelete = 5;
    static constexpr int32_t kAutoAdd = kLayerCommandAutoAdd;
    static constexpr int32_t kAutoImportImage = 7;
    static constexpr int32_t kAddFromCanvas = 8;
    static constexpr int32_t kMergeFolder = 9;
    static constexpr int32_t kAddMaterial = 10;
    static constexpr int32_t kImportPsd = 11;
    static constexpr int32_t kAddFrame = 12;
    static constexpr int32_t kAutoAddFrame = kLayerCommandAutoAddFrame;
    static constexpr int32_t kCut = 14;
    static constexpr int32_t kCutLast = 15;
    static constexpr int32_t kPaste = 16;
    static constexpr int32_t kAddAiExampleImage = 17;

    // Bits of the flag word.
    static constexpr int16_t kFlagCombineIgnoreAlphaLock = 0x01;
    static constexpr int16_t kFlagIgnoreSelected = 0x02;
    static constexpr int16_t kFlagLastLayer = 0x04;
    static constexpr int16_t kFlagFrameOrder = 0x08;

    using LayerList = std::vector<std::unique_ptr<LayerSubChunk>>;

    ManageLayerChunk();
    ManageLayerChunk(const ManageLayerChunk& other);
    ManageLayerChunk& operator=(const ManageLayerChunk& other) = delete;
    ~ManageLayerChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override;
    int32_t getLayerCommandType() const override { return CommandType; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;
    brelo::String getOperationName() const override;

    // Stores the tree of one side and rebuilds its id list; the selection layer's record is
    // made visible.
    void setNodes(LayerList nodes, bool back);
    void setBackNodes(LayerList nodes) { setNodes(std::move(nodes), true); }
    void setNowNodes(LayerList nodes) { setNodes(std::move(nodes), false); }
    LayerList getNodes(bool back) const;
    std::vector<int32_t> getNodeIdList(bool back) const;
    std::vector<int32_t> getNonFolderNodeIds(bool back) const;
    std::vector<int32_t> getFolderNodeIds(bool back) const;
    // Layer id to parent id; ids without a record map to the canvas, or to no layer when negative.
    std::unordered_map<int32_t, int32_t> getParentIdMap(bool back) const;
    void setTargetLayers(LayerList layers) { TargetLayer = std::move(layers); }
    LayerList getTargetLayers() const;
    void setBackChangedLayers(LayerList layers) { BackChangedLayer = std::move(layers); }
    void setNowChangedLayers(LayerList layers) { NowChangedLayer = std::move(layers); }
    LayerList getBackChangedLayers() const;
    LayerList getNowChangedLayers() const;
    void setFolderNodes(std::vector<std::unique_ptr<FolderNodeSubChunk>> nodes) { FolderNodes = std::move(nodes); }
    bool getIsTargetFolder() const { return !TargetLayer.empty() && TargetLayer.front()->getIsFolder(); }
    bool getIsTargetAdjustmentLayer() const {
        return !TargetLayer.empty() && (TargetLayer.front()->Flag2 & LayerSubChunk::kFlag2AdjustmentLayer) != 0;
    }

    static brelo::String getCommandTypeName(int32_t type);

    int32_t CommandType = 0;
    std::vector<std::unique_ptr<LayerIdSubChunk>> BackNodeID;
    std::vector<std::unique_ptr<LayerIdSubChunk>> NowNodeID;
    int32_t CurrentLayerNo = 0;
    int32_t BackCurrentLayerNo = 0;
    LayerList TargetLayer;
    brelo::Color LayerBgColor{255, 255, 255, 255};
    Binary DifferenceImage;
    int16_t FlagWord = 0;
    int16_t Version = kCurrentVersion;
    float LayerAlpha = 1.0f;
    int8_t DeviceDirection = -1;
    LayerList BackChangedLayer;
    LayerList NowChangedLayer;
    LayerList BackNodes;
    LayerList NowNodes;
    int32_t BackCurrentFrameLayerId = kNoLayer;
    int32_t NowCurrentFrameLayerId = kNoLayer;
    std::vector<std::unique_ptr<FolderNodeSubChunk>> FolderNodes;
    int32_t AddedRasterLayerId = kNoLayer;
};

}  // namespace veskpaint
