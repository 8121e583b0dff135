#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ManageShapeChunk.h"

namespace veskpaint {

// Shapes changed in place: each shape before (Back) and after (Now), pair by pair, and the
// selection states of the shapes.
class ChangeShapeChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x04000e00;

    using ShapeList = ManageShapeChunk::ShapeList;
    using StateList = ManageShapeChunk::StateList;

    ChangeShapeChunk();
    ChangeShapeChunk(const ChangeShapeChunk& other);
    ChangeShapeChunk& operator=(const ChangeShapeChunk& other) = delete;
    ~ChangeShapeChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 7; }
    brelo::String toString() const override;
    brelo::String toShortString() const override { return toString(); }
    brelo::String dumpDetail() const;
    // Named by the first kind of change found over the pairs: attribute, rotation,
    // transform, translation.
    brelo::String getOperationName() const override;

    void setBackShapes(ShapeList shapes) { BackShapes = std::move(shapes); }
    void setNowShapes(ShapeList shapes) { NowShapes = std::move(shapes); }

    int32_t Version = 1;
    int8_t DeviceDirection = -1;
    int32_t CurrentLayerID = 0;
    ShapeList BackShapes;
    ShapeList NowShapes;
    float ViewOriginX = 0.0f;
    float ViewOriginY = 0.0f;
    float ViewZoom = 1.0f;
    int32_t CurrentShapeID = 0;
    uint8_t CurrentTool = ManageShapeChunk::kToolText;
    int32_t ToolMode = 0;
    StateList ShapeStates;
};

}  // namespace veskpaint
