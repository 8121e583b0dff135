#pragma once

#include "veskpaint/chunk/RulerSubChunk.h"

namespace veskpaint {

// A radial ruler: lines through one centre; it has no size.
class RadialRulerSubChunk : public RulerSubChunk {
public:
    static constexpr int32_t kChunkId = kRadialChunkId;

    RadialRulerSubChunk() : RulerSubChunk(kChunkId) {}

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    brelo::String toString() const override;
    brelo::String dumpDetail() const override;
    bool equals(const RulerSubChunk* other) const override;
    void transform(const brelo::Matrix& matrix, const brelo::Rectangle& keepArea, float maxLength,
                   const brelo::Rectangle& canvasRect) override;
};

}  // namespace veskpaint
