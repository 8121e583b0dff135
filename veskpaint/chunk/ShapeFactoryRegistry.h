#pragma once

#include <cstdint>
#include <memory>

namespace veskpaint {

class Chunk;
class ChunkFactory;

// The factory of the shape records, which live with the edit-operation records above this
// library; they install it at start. Records that hold shape lists read them through it;
// without one, stored shapes are passed over.
class ShapeFactoryRegistry {
public:
    static void setShapeSubChunkFactory(std::shared_ptr<const ChunkFactory> factory);
    static std::shared_ptr<const ChunkFactory> getShapeSubChunkFactory();
};

}  // namespace veskpaint
