#include "veskpaint/chunk/ShapeSubChunkFactory.h"

#include "veskpaint/chunk/BrushShapeSubChunk.h"
#include "veskpaint/chunk/FrameShapeSubChunk.h"
#include "veskpaint/chunk/TextShapeSubChunk.h"

namespace veskpaint {

std::unique_ptr<Chunk> ShapeSubChunkFactory::createChunk(int32_t chunkId) const {
    return create(chunkId);
}

std::unique_ptr<ShapeSubChunk> ShapeSubChunkFactory::create(int32_t chunkId) const {
    switch (chunkId) {
        case kTextChunkId:
        case kLegacyTextChunkId: return std::make_unique<TextShapeSubChunk>();
        case kFrameChunkId: return std::make_unique<FrameShapeSubChunk>();
        case kBrushChunkId: return std::make_unique<BrushShapeSubChunk>();
        default: return nullptr;
    }
}

}  // namespace veskpaint
