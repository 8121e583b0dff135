#pragma once

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// The end of an editing period, with the artwork's accumulated editing time.
class EndEditChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x01000300;

    EndEditChunk();
    EndEditChunk(const EndEditChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    double TotalTime = 0.0;
};

}  // namespace veskpaint
