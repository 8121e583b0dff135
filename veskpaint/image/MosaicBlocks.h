#pragma once

#include <cstdint>

namespace brelo {
class PlainImageInnerBase;
class Rectangle;
}  // namespace brelo

namespace veskpaint {

// Replaces each block of a grid centred on the image by the alpha-weighted average of its
// pixels; the pixels left over by the grid are split between the first and last block of each
// row and column.
void applyMosaic(brelo::PlainImageInnerBase& image, int32_t blockSize, bool keepAlpha, bool skipTransparentBlocks);

// The same for the blocks whose centre pixel is selected in the mask (alpha 128 or more);
// changedArea receives the area of the processed blocks.
void applyMosaicInMask(brelo::PlainImageInnerBase& image, const brelo::PlainImageInnerBase& mask, int32_t blockSize,
                       bool keepAlpha, brelo::Rectangle* changedArea, bool skipTransparentBlocks);

}  // namespace veskpaint
