#pragma once

#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// A brush pattern image carried by an edit start record.
class BrushPatternSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000201;

    BrushPatternSubChunk();
    BrushPatternSubChunk(const BrushPatternSubChunk& other);
    BrushPatternSubChunk& operator=(const BrushPatternSubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    Binary Image;
};

}  // namespace veskpaint
