#pragma once

#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// A bare position: one point of a special-tool stroke.
class SimplePointSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000c03;

    SimplePointSubChunk() : Chunk(kChunkId) {}
    SimplePointSubChunk(const SimplePointSubChunk& other) = default;
    SimplePointSubChunk& operator=(const SimplePointSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    brelo::Vector Position;
};

}  // namespace veskpaint
