#pragma once

#include <memory>

#include "brelo/engine/String.h"
#include "brelo/image/PlainImageInner.h"

namespace veskpaint {

class LayerImage;

// Where layers keep the images they hand out: the drawing file's IO thread in the program,
// main memory for a manager that has none. Layers read their pixels on the GL thread and
// give them to the store; what the store does with them (memory, files) is its own.
class LayerImageStore {
public:
    LayerImageStore() = default;
    LayerImageStore(const LayerImageStore&) = delete;
    LayerImageStore& operator=(const LayerImageStore&) = delete;
    virtual ~LayerImageStore() = default;

    // Takes the pixels (RGBA, rows from the bottom) and returns the handle that holds them.
    virtual std::unique_ptr<LayerImage> storeImage(std::unique_ptr<brelo::PlainImageInner<true>> image) = 0;
    // Writes a whole layer image (rows from the bottom) to an image file; false on failure.
    virtual bool writeLayerImage(const brelo::PlainImageInner<true>& image, const brelo::String& path) = 0;
    // Reads an image file written by writeLayerImage; null when it is missing or unreadable.
    virtual std::unique_ptr<brelo::PlainImageInner<true>> loadLayerImage(const brelo::String& path) = 0;
};

}  // namespace veskpaint
