#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/PointSubChunk.h"

namespace veskpaint {

// One lasso selection: the outline's points, how it combines with the selection and the view.
// Its operation time is the release; the base time keeps the touch-down.
class LassoChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000800;
    static constexpr int32_t kCurrentVersion = 3;
    // From this version the body stores its version.
    static constexpr int32_t kStoredVersion = 2;

    LassoChunk() : Chunk(kChunkId) {}
    LassoChunk(const LassoChunk& other);
    LassoChunk& operator=(const LassoChunk& other) = delete;
    ~LassoChunk() override;

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<LassoChunk>(*this); }
    double getOperationTime() const override { return EndTime; }
    void setOperationTime(double time) override { EndTime = time; }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override {
        return kChangeFlagModifyingArt | kChangeFlagUndoable | kChangeFlagModifyingLayerImage;
    }
    brelo::String toString() const override;
    brelo::String toShortString() const override;
    brelo::String getOperationName() const override;

    void setDragPoints(std::vector<std::unique_ptr<PointSubChunk>> points) { DragPoints = std::move(points); }

    double EndTime = 0.0;
    std::vector<std::unique_ptr<PointSubChunk>> DragPoints;
    int8_t DeviceDirection = -1;
    int32_t SelectionRangeMode = 0;
    float ViewOriginX = 0.0f;
    float ViewOriginY = 0.0f;
    float ViewZoom = 1.0f;
    int32_t Version = kCurrentVersion;
};

}  // namespace veskpaint
