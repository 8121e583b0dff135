#pragma once

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// An int key with an int value: an entry of a stored int-keyed map.
class IntegerIntegerSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x30000e07;

    IntegerIntegerSubChunk();
    IntegerIntegerSubChunk(const IntegerIntegerSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    int32_t Key = 0;
    int32_t Value = 0;
};

}  // namespace veskpaint
