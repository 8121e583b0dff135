#pragma once

#include <memory>

#include "veskpaint/layer/LayerImageStore.h"

namespace veskpaint {

// A store that keeps every image in its handle: for managers without a drawing file.
class MemoryLayerImageStore : public LayerImageStore {
public:
    std::unique_ptr<LayerImage> storeImage(std::unique_ptr<brelo::PlainImageInner<true>> image) override;
    // Writes the image as PNG.
    bool writeLayerImage(const brelo::PlainImageInner<true>& image, const brelo::String& path) override;
    std::unique_ptr<brelo::PlainImageInner<true>> loadLayerImage(const brelo::String& path) override;
    // The store of managers that were given none; safe from any thread.
    static MemoryLayerImageStore* getShared();
};

}  // namespace veskpaint
