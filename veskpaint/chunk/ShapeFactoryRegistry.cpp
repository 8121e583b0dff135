#include "veskpaint/chunk/ShapeFactoryRegistry.h"

#include <cstdint>
#include <mutex>

#include "veskpaint/chunk/Chunk.h"
#include "veskpaint/chunk/ChunkFactory.h"

namespace veskpaint {

namespace {

struct ShapeFactoryHolder {
    std::mutex mutex;
    std::shared_ptr<const ChunkFactory> factory;
};

// Without an installed factory no shape kind is known, so stored shapes are passed over.
class PassOverShapeFactory : public ChunkFactory {
public:
    std::unique_ptr<Chunk> createChunk(int32_t) const override { return nullptr; }
};

ShapeFactoryHolder& shapeFactoryHolder() {
    static ShapeFactoryHolder holder;
    return holder;
}

}  // namespace

void ShapeFactoryRegistry::setShapeSubChunkFactory(std::shared_ptr<const ChunkFactory> factory) {
    ShapeFactoryHolder& holder = shapeFactoryHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    holder.factory = std::move(factory);
}

std::shared_ptr<const ChunkFactory> ShapeFactoryRegistry::getShapeSubChunkFactory() {
    ShapeFactoryHolder& holder = shapeFactoryHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    if (holder.factory) {
        return holder.factory;
    }
    static const std::shared_ptr<const ChunkFactory> passOver = std::make_shared<PassOverShapeFactory>();
    return passOver;
}

}  // namespace veskpaint
