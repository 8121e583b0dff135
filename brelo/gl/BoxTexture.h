#pragma once

#include <cstdint>

#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"

namespace brelo {

class Texture;

// How a layer hands out its pixels to a draw: one raw texture, or, when the layer is
// block-compressed, a position texture and an image texture with the block layout.
struct BoxTexture {
    Texture* rawTexture = nullptr;
    Rectangle rawRectangle;
    Rectangle secondRectangle;
    Vector size;
    Texture* positionTexture = nullptr;
    Texture* imageTexture = nullptr;
    Vector blockSize;
    int32_t blockWidthCount = 0;
};

}  // namespace brelo
