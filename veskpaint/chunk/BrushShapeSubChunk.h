#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/ShapeSubChunk.h"

namespace veskpaint {

// A pen or eraser stroke kept editable as a vector shape: the whole stroke record and the
// timing and pattern values the brush engine needs to draw it again.
class BrushShapeSubChunk : public ShapeSubChunk {
public:
    static constexpr int32_t kChunkId = 0x04000e03;
    static constexpr int16_t kCurrentSpecificVersion = 2;

    BrushShapeSubChunk();
    BrushShapeSubChunk(const BrushShapeSubChunk& other);
    ~BrushShapeSubChunk() override;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    brelo::String toString() const override;
    brelo::String dumpDetail() const override;
    int32_t getShapeType() const override;
    brelo::String getShapeTypeName() const override { return U"Brush"; }
    bool upgradeSpecificVersion() override;
    bool equals(const ShapeSubChunk& other) const override;
    bool hasSameStyle(const ShapeSubChunk& other) const override;
    brelo::Rectangle calculateBoundingBox() const override { return brelo::Rectangle(); }
    void invertColors() override;
    virtual void copyFrom(const ShapeSubChunk& other, bool includeBase);

    // The first entry of a counted list when it is a stroke (or of an accepted id); a
    // default stroke otherwise.
    static std::unique_ptr<DrawChunk> readDrawChunkOne(ChunkInputStream& in, std::initializer_list<int32_t> acceptedIds);
    // Takes a copy of stroke only when it was drawn against a symmetry ruler.
    void copyDrawChunkIfSymmetric(const DrawChunk& stroke);
    DrawChunk* getDrawChunk() const { return drawChunk.get(); }
    void setDrawChunk(std::unique_ptr<DrawChunk> stroke) { drawChunk = std::move(stroke); }

    std::unique_ptr<DrawChunk> drawChunk;
    double stabilizationStartPartTime = -1.0;
    double stabilizationEndPartTime = -1.0;
    double stabilizationPseudoStartPartTime = -1.0;
    float additionalPatternAngle = 0.0f;
    bool isLinearOnNotForceFade = false;
    double seedTime = -1.0;
    int32_t artDirection = 0;
    brelo::Vector drawOriginPoint;
    bool isEvaluateXInvertedOnPlane = false;
    bool isEvaluateYInvertedOnPlane = false;
};

}  // namespace veskpaint
