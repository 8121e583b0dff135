#include "brelo/image/ImageComponentRenderer.h"

#include <atomic>

namespace brelo {

namespace {
std::atomic<const ImageComponentRenderer*> installedRenderer{nullptr};
}  // namespace

void ImageComponentRenderer::install(const ImageComponentRenderer* renderer) {
    installedRenderer.store(renderer, std::memory_order_release);
}

const ImageComponentRenderer* ImageComponentRenderer::getInstalled() {
    return installedRenderer.load(std::memory_order_acquire);
}

}  // namespace brelo
