#include "veskpaint/chunk/ShapeFactoryRegistry.h"

#include <mutex>

#include "veskpaint/chunk/ChunkFactory.h"

namespace veskpaint {

namespace {

struct ShapeFactoryHolder {
    std::mutex mutex;
    std::shared_ptr<const ChunkFactory> factory;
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
    return holder.factory;
}

}  // namespace veskpaint
