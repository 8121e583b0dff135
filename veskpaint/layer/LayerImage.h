#pragma once

#include <memory>

namespace veskpaint {

class LayerImageBuffer;

// An image that the image store keeps for a layer (a backup, the pixels lent for the undo
// cache). Moved from owner to owner, never copied; destroying it releases the image.
class LayerImage {
public:
    LayerImage() = default;
    LayerImage(const LayerImage&) = delete;
    LayerImage& operator=(const LayerImage&) = delete;
    virtual ~LayerImage() = default;

    // The pixels, loaded while the buffer lives; null when the store lost the image.
    virtual std::unique_ptr<LayerImageBuffer> getImageBuffer() = 0;
};

}  // namespace veskpaint
