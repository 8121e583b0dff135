#pragma once

#include <cstdint>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// A change of the current tool, for the replay.
class ChangeToolChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x02000200;

    ChangeToolChunk() : Chunk(kChunkId) {}

    std::unique_ptr<Chunk> clone() const override { return std::make_unique<ChangeToolChunk>(*this); }
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    int8_t BackTool = 0;
    int8_t NowTool = 0;
    bool isShowWindow = true;
};

}  // namespace veskpaint
