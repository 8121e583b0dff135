#include "veskpaint/chunk/GradationRecordFactory.h"

#include <mutex>

namespace veskpaint {

namespace {

struct GradationFactoryHolder {
    std::mutex mutex;
    std::shared_ptr<const GradationRecordFactory> factory;
};

GradationFactoryHolder& gradationFactoryHolder() {
    static GradationFactoryHolder holder;
    return holder;
}

}  // namespace

void GradationRecordFactory::install(std::shared_ptr<const GradationRecordFactory> factory) {
    GradationFactoryHolder& holder = gradationFactoryHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    holder.factory = std::move(factory);
}

std::shared_ptr<const GradationRecordFactory> GradationRecordFactory::getInstalled() {
    GradationFactoryHolder& holder = gradationFactoryHolder();
    std::lock_guard<std::mutex> guard(holder.mutex);
    return holder.factory;
}

}  // namespace veskpaint
