#pragma once

#include <memory>
#include <unordered_set>
#include <vector>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The shapes of one vector layer at the end of an editing period.
class VectorInfoChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000900;

    VectorInfoChunk();
    VectorInfoChunk(const VectorInfoChunk& other);
    VectorInfoChunk& operator=(const VectorInfoChunk& other);
    ~VectorInfoChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    void copyShapesTo(std::vector<std::unique_ptr<Chunk>>* target) const;
    bool hasTextShape() const;
    void removeShapes(const std::unordered_set<int32_t>& shapeIds);

    // count stored shapes, each created by the installed shape factory; unknown ids are
    // passed over. Shared with the other records that store shape lists this way.
    static void readShapeRecords(ChunkInputStream& in, int32_t count, std::vector<std::unique_ptr<Chunk>>& shapes);

    int32_t LayerID = 0;
    int32_t OpeningRotation = 0;
    int8_t DeviceDirection = -1;
    int32_t Direction = 0;
    std::vector<std::unique_ptr<Chunk>> Shapes;
    int32_t LastShapeID = 0;
};

}  // namespace veskpaint
