#pragma once

#include "brelo/image/PlainImageInner.h"

namespace veskpaint {

// Keeps the pixels of a stored layer image loaded while they are read.
class LayerImageBuffer {
public:
    LayerImageBuffer() = default;
    LayerImageBuffer(const LayerImageBuffer&) = delete;
    LayerImageBuffer& operator=(const LayerImageBuffer&) = delete;
    virtual ~LayerImageBuffer() = default;

    // Not owned; rows from the bottom, as a framebuffer delivers them. Null when empty.
    virtual const brelo::PlainImageInner<true>* getImage() const = 0;
};

}  // namespace veskpaint
