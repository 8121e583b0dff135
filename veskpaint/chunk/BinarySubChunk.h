#pragma once

#include "veskpaint/chunk/Binary.h"
#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// One byte block, as an element of stored lists.
class BinarySubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x30000e06;

    BinarySubChunk();
    BinarySubChunk(const BinarySubChunk& other);
    BinarySubChunk& operator=(const BinarySubChunk& other);

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    Binary Value;
};

}  // namespace veskpaint
