#pragma once

#include <cstdint>
#include <memory>

namespace veskpaint {

class Chunk;
class ChunkFactory;

// The factory of the shape records, which live with the edit-operation records above this
// library; they install it at start. Records that hold shape lists read them through it.
class ShapeFactoryRegistry {
public:
    static void setShapeSubChunkFactory(std::shared_ptr<const ChunkFactory> factory);
    // Never null: without an installed factory, one that knows no shape, so stored shapes
    // are passed over.
    static std::shared_ptr<const ChunkFactory> getShapeSubChunkFactory();
};

}  // namespace veskpaint
