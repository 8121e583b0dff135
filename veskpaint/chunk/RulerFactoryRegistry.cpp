#include "veskpaint/chunk/RulerFactoryRegistry.h"

#include <mutex>

#include "veskpaint/chunk/ChunkFactory.h"

namespace veskpaint {

namespace {

struct RulerFactoryHolder {
    std::mutex mutex;
    std::shared_ptr<const ChunkFactory> factory;
};

RulerFactoryHolder& rulerFactoryHolder() {
    static RulerFactoryHolder holder;
    return holder;
}

}  // namespace

void RulerFactoryRegistry::setRulerSubChunkFactory(std::shared_ptr<const ChunkFactory> factory) {
    RulerFactoryHolder& holder = rulerFactoryHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    holder.factory = std::move(factory);
}

std::shared_ptr<const ChunkFactory> RulerFactoryRegistry::getRulerSubChunkFactory() {
    RulerFactoryHolder& holder = rulerFactoryHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    return holder.factory;
}

}  // namespace veskpaint
