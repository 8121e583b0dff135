#pragma once

#include "veskpaint/chunk/RulerSubChunk.h"

namespace veskpaint {

// An ellipse ruler: horizontal and vertical radius, rotated by angle degrees.
class EllipseRulerSubChunk : public RulerSubChunk {
public:
    static constexpr int32_t kChunkId = kEllipseChunkId;

    EllipseRulerSubChunk() : RulerSubChunk(kChunkId) {}

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    brelo::String toString() const override;
    brelo::String dumpDetail() const override;
    bool equals(const RulerSubChunk* other) const override;

    brelo::Vector radius;
    float angle = 0.0f;
};

}  // namespace veskpaint
