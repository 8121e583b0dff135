#pragma once

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// Whether one shape is selected and whether it is the current shape.
class ShapeStateSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x04000f02;
    static constexpr int32_t kFlagSelection = 0x1;
    static constexpr int32_t kFlagCurrent = 0x2;

    ShapeStateSubChunk() : Chunk(kChunkId) {}

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override { return toString(); }
    brelo::String dumpDetail() const;

    void setFlag(int32_t mask, bool on) { Flag = on ? (Flag | mask) : (Flag & ~mask); }

    int32_t ShapeID = 0;
    int32_t Flag = 0;
};

}  // namespace veskpaint
