#pragma once

#include "veskpaint/chunk/RulerSubChunk.h"

namespace veskpaint {

// A straight ruler: it runs from the centre minus end to the centre plus end.
class StraightRulerSubChunk : public RulerSubChunk {
public:
    static constexpr int32_t kChunkId = kStraightChunkId;

    StraightRulerSubChunk() : RulerSubChunk(kChunkId) {}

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
