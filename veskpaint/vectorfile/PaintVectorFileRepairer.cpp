#include "veskpaint/vectorfile/PaintVectorFileRepairer.h"

#include <atomic>

namespace veskpaint {

namespace {

std::atomic<PaintVectorFileRepairer*> installedRepairer{nullptr};

}  // namespace

void PaintVectorFileRepairer::setInstance(PaintVectorFileRepairer* repairer) {
    installedRepairer.store(repairer);
}

PaintVectorFileRepairer* PaintVectorFileRepairer::getInstance() {
    return installedRepairer.load();
}

}  // namespace veskpaint
