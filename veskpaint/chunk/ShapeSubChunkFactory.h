#pragma once

#include <cstdint>
#include <memory>

#include "veskpaint/chunk/ChunkFactory.h"

namespace veskpaint {

class ShapeSubChunk;

// Makes the shape record of a stored shape type id. The older text id makes a text shape
// that carries the current id, so list readers pass such entries over.
class ShapeSubChunkFactory : public ChunkFactory {
public:
    static constexpr int32_t kTextChunkId = 0x04000e01;
    static constexpr int32_t kLegacyTextChunkId = 0x40000e01;
    static constexpr int32_t kFrameChunkId = 0x04000e02;
    static constexpr int32_t kBrushChunkId = 0x04000e03;

    std::unique_ptr<Chunk> createChunk(int32_t chunkId) const override;
    std::unique_ptr<ShapeSubChunk> create(int32_t chunkId) const;
};

}  // namespace veskpaint
