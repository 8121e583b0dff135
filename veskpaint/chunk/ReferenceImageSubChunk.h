#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/Chunk.h"

namespace veskpaint {

// One picture kept by the reference image window, named by the window's image id.
class ReferenceImageSubChunk : public Chunk {
public:
    static constexpr int32_t kChunkId = 0x03001211;
    static constexpr int32_t kNoImage = 0;

    ReferenceImageSubChunk();
    ReferenceImageSubChunk(const ReferenceImageSubChunk& other) = default;

    std::unique_ptr<Chunk> clone() const override;
    void serializeClassSpecifics(ChunkOutputStream& out) const override;
    void readClassSpecifics(ChunkInputStream& in) override;
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override;
    brelo::String toShortString() const override;

    int32_t imageId = kNoImage;
};

}  // namespace veskpaint
