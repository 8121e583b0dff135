#pragma once

#include <cstdint>

namespace veskpaint {

// What the built-in brush tables know of a brush tip texture (ids 203..436): the side of
// its square sprite and whether its pixels are premultiplied. The brush tables implement
// it; the sprite table asks before it would measure a tip by loading its image.
class BrushTextureSizeSource {
public:
    virtual ~BrushTextureSizeSource() = default;

    // False when the tables do not know the texture.
    virtual bool findBrushTextureSize(int32_t textureId, int32_t* size, bool* premultiplied) const = 0;
};

}  // namespace veskpaint
