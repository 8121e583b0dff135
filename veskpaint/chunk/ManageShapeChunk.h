#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/LayerSubChunk.h"
#include "veskpaint/chunk/PendableDrawing.h"
#include "veskpaint/chunk/ShapeStateSubChunk.h"
#include "veskpaint/chunk/ShapeSubChunk.h"

namespace veskpaint {

class BrushShapeSubChunk;

// A shape-management command of the shape tools: selection, adding, removing, reordering and
// pasting shapes, and the editing commands. From version 2 the target shapes are stored as
// one raw deflate block.
class ManageShapeChunk : public Chunk, public PendableDrawing {
public:
    static constexpr int32_t kChunkId = 0x04000f00;
    static constexpr int32_t kCurrentVersion = 2;
    // From this version the target shapes are compressed and the shape kind is stored.
    static constexpr int32_t kCompressedVersion = 2;
    static constexpr uint8_t kToolText = 8;
    // Bounds of an inflated shape block: never more than this in all, nor more than the ratio
    // times its stored length. Shape records (mostly distinct point floats) compress far less;
    // only a block built to expand gets near the ratio.
    static constexpr int64_t kMaxInflatedBytes = int64_t{256} << 20;
    static constexpr int64_t kMaxInflateRatio = 256;
    // What an inflated block beyond those bounds fails with.
    static constexpr uint64_t kInflatedTooLarge = 0x0001000100000000ULL;

    // Command types.
    static constexpr int32_t kChangeSelection = 0;
    static constexpr int32_t kChangeCurrent = 1;
    static constexpr int32_t kAdd = 2;
    static constexpr int32_t kRemove = 3;
    static constexpr int32_t kReorder = 4;
    static constexpr int32_t kPaste = 5;
    static constexpr int32_t kReplace = 18;

    // ManageShapeFlag bits.
    static constexpr int32_t kFlagPendingDrawing = 0x1;
    static constexpr int32_t kFlagPendingDrawingEnd = 0x2;

    // Shape-list kinds.
    static constexpr int32_t kKindEmpty = 0;
    static constexpr int32_t kKindMixed = 1;
    static constexpr int32_t kKindStrokesMixed = 2;
    static constexpr int32_t kKindText = 3;
    static constexpr int32_t kKindFrame = 4;
    static constexpr int32_t kKindBrush = 5;
    static constexpr int32_t kKindEraser = 6;

    using ShapeList = std::vector<std::unique_ptr<ShapeSubChunk>>;
    using StateList = std::vector<std::unique_ptr<ShapeStateSubChunk>>;

    ManageShapeChunk();
    ManageShapeChunk(const ManageShapeChunk& other);
    ManageShapeChunk& operator=(const ManageShapeChunk& other) = delete;
    ~ManageShapeChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override;
    brelo::String toString() const override;
    brelo::String toShortString() const override { return toString(); }
    brelo::String dumpDetail() const;
    brelo::String getOperationName() const override;
    bool isPendingDrawing() const override {
        return CommandType == kAdd && (ManageShapeFlag & kFlagPendingDrawing) != 0;
    }
    bool isPendingDrawingEnd() const override {
        return CommandType == kAdd && (ManageShapeFlag & kFlagPendingDrawingEnd) != 0;
    }

    void setTargetShapes(ShapeList shapes) { TargetShapes = std::move(shapes); }
    void setTargetLayer(std::unique_ptr<LayerSubChunk> layer) { TargetLayer = std::move(layer); }
    bool getAddedBrushShapes(std::vector<BrushShapeSubChunk*>* shapes) const;

    static bool isChangeCommandType(int32_t type) { return (type >= 6 && type <= 17) || type == 19; }
    static brelo::String getCommandTypeString(int32_t type);
    static brelo::String getToolModeString(int32_t mode);
    static brelo::String getCurrentToolTypeName(int32_t tool);
    static brelo::String getChangeOperationName(int32_t commandType, int32_t kind);
    static brelo::String getToolOperationName(int32_t currentTool, int32_t kind);
    static int32_t getShapeListKind(const ShapeList& shapes);
    static bool checkCanKeepTrailingChunk(const Chunk* chunk, int32_t* pendingChunkId);

    // The shape list writers and readers the three shape edit records share.
    static void writeShapeList(ChunkOutputStream& out, const ShapeList& shapes);
    static ShapeList readShapeList(ChunkInputStream& in);
    static StateList readStateList(ChunkInputStream& in);
    static ShapeList cloneShapes(const ShapeList& shapes);
    static StateList cloneStates(const StateList& states);

    int32_t Version = kCurrentVersion;
    int8_t DeviceDirection = -1;
    int32_t CommandType = kChangeSelection;
    int32_t CurrentLayerID = 0;
    StateList BackShapesStates;
    StateList NowShapeStates;
    ShapeList TargetShapes;
    std::unique_ptr<LayerSubChunk> TargetLayer;
    float ViewOriginX = 0.0f;
    float ViewOriginY = 0.0f;
    float ViewZoom = 1.0f;
    uint8_t CurrentTool = kToolText;
    int32_t ToolMode = 0;
    ShapeList BackShapes;
    ShapeList NowShapes;
    int32_t CurrentShapeID = 0;
    int32_t ManageShapeFlag = 0;
    int32_t operationShapeKind = 0;

private:
    void writeCompressedShapes(ChunkOutputStream& out) const;
    void readCompressedShapes(ChunkInputStream& in);
};

}  // namespace veskpaint
