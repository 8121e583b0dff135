#pragma once

#include <cstdint>
#include <memory>

#include "brelo/image/PlainImageInner.h"

namespace brelo {

class Texture;

// Produces the image of a custom texture and hears about its GL life.
class TextureEventListener {
public:
    virtual ~TextureEventListener() = default;
    // A new RGBA image of the texture, or null.
    virtual std::unique_ptr<PlainImageInner<true>> createTextureImage(Texture* texture) = 0;
    virtual void onTextureGenerated(Texture* texture, uint32_t glName) {}
    virtual void onTextureDeleting(Texture* texture, uint32_t glName) {}
    virtual void onTextureImageReleasing(Texture* texture, PlainImageInner<true>* image) {}
};

}  // namespace brelo
