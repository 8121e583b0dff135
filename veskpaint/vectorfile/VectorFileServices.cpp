#include "veskpaint/vectorfile/VectorFileServices.h"

#include <atomic>

namespace veskpaint {

namespace {

std::atomic<VectorFileServices*> installed{nullptr};

}  // namespace

void VectorFileServices::setInstance(VectorFileServices* services) {
    installed.store(services);
}

VectorFileServices* VectorFileServices::getInstance() {
    return installed.load();
}

}  // namespace veskpaint
