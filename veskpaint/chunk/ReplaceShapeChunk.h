#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ManageShapeChunk.h"

namespace veskpaint {

// Shapes replaced by other shapes (frame division, vector eraser).
class ReplaceShapeChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x04001000;

    using ShapeList = ManageShapeChunk::ShapeList;
    using StateList = ManageShapeChunk::StateList;

    ReplaceShapeChunk();
    ReplaceShapeChunk(const ReplaceShapeChunk& other);
    ReplaceShapeChunk& operator=(const ReplaceShapeChunk& other) = delete;
    ~ReplaceShapeChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 7; }
    brelo::String toString() const override;
    brelo::String toShortString() const override { return toString(); }
    brelo::String dumpDetail() const;
    brelo::String getOperationName() const override;

    ShapeList& getBackReplaceShapes() { return BackReplaceShapes; }
    ShapeList& getNowReplaceShapes() { return NowReplaceShapes; }

    int32_t Version = 1;
    int8_t DeviceDirection = -1;
    int32_t CurrentLayerID = 0;
    StateList BackShapesStates;
    StateList NowShapeStates;
    ShapeList BackReplaceShapes;
    ShapeList NowReplaceShapes;
    float ViewOriginX = 0.0f;
    float ViewOriginY = 0.0f;
    float ViewZoom = 1.0f;
    uint8_t CurrentTool = ManageShapeChunk::kToolText;
    int32_t ToolMode = 0;
};

}  // namespace veskpaint
