#pragma once

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// One float, as an element of stored lists.
class FloatSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x30000e05;

    FloatSubChunk();
    FloatSubChunk(const FloatSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    float Value = 0.0f;
};

}  // namespace veskpaint
