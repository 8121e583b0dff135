#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "veskpaint/chunk/PointSubChunk.h"
#include "veskpaint/chunk/ShapeSubChunk.h"

namespace veskpaint {

// The outline of one panel of a frame layer, as points in the shape's local frame.
class FrameShapeSubChunk : public ShapeSubChunk {
public:
    static constexpr int32_t kChunkId = 0x04000e02;
    static constexpr int16_t kCurrentSpecificVersion = 1;

    FrameShapeSubChunk();
    FrameShapeSubChunk(const FrameShapeSubChunk& other);
    ~FrameShapeSubChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    brelo::String toString() const override;
    brelo::String dumpDetail() const override;
    int32_t getShapeType() const override { return kShapeTypeFrame; }
    brelo::String getShapeTypeName() const override { return U"Frame"; }
    bool equals(const ShapeSubChunk& other) const override;
    brelo::Rectangle calculateBoundingBox() const override;
    virtual void copyFrom(const ShapeSubChunk& other, bool includeBase);
    // Same number of points, each equal in every field (time included).
    virtual bool equalsSpecifics(const ShapeSubChunk& other) const;

    void addPoint(std::unique_ptr<PointSubChunk> point) { points.push_back(std::move(point)); }
    PointSubChunk* getPoint(size_t index) const { return index < points.size() ? points[index].get() : nullptr; }
    size_t getPointCount() const { return points.size(); }
    // The frame keeps the points; out receives pointers to them.
    void appendPointsTo(std::vector<PointSubChunk*>* out) const;
    void reversePoints();
    void clearPoints() { points.clear(); }
    void removePoint(size_t index);

    std::vector<std::unique_ptr<PointSubChunk>> points;
};

}  // namespace veskpaint
