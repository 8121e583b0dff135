#pragma once

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// One layer id, as an element of the layer-management records' lists.
class LayerIdSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03000603;

    LayerIdSubChunk();
    LayerIdSubChunk(const LayerIdSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    int32_t LayerID = 0;
};

}  // namespace veskpaint
