#pragma once

#include "veskpaint/chunk/RulerSubChunk.h"

namespace veskpaint {

// A circular ruler: end points from the centre to the handle on the circle, its length the radius.
class CircularRulerSubChunk : public RulerSubChunk {
public:
    static constexpr int32_t kChunkId = kCircularChunkId;

    CircularRulerSubChunk() : RulerSubChunk(kChunkId) {}

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    brelo::String toString() const override;
    brelo::String dumpDetail() const override;
    bool equals(const RulerSubChunk* other) const override;
    void transform(const brelo::Matrix& matrix, const brelo::Rectangle& keepArea, float maxLength,
                   const brelo::Rectangle& canvasRect) override;

    brelo::Vector end;
};

}  // namespace veskpaint
