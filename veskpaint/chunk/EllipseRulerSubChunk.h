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
    void transform(const brelo::Matrix& matrix, const brelo::Rectangle& keepArea, float maxLength,
                   const brelo::Rectangle& canvasRect) override;

    // A zero radius becomes the default in both components; an aspect ratio above 100 raises
    // the shorter radius to 1/100 of the longer, signs kept.
    static brelo::Vector limitRadius(const brelo::Vector& radius, float defaultRadius);

    brelo::Vector radius;
    float angle = 0.0f;
};

}  // namespace veskpaint
