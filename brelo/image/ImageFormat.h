#pragma once

#include <cstdint>

namespace brelo {

// Image format numbers that callers store beside their images.
enum class ImageFormat : int32_t {
    Png = 0,
    Jpeg = 1,
    Bitmap = 2,
    Raw = 3,
    RlePng = 4,
    RleTransparent = 5,
    RleZero = 6,
    RleBlack = 7,
};

// How fully transparent pixels are recognised and stored by the run-length files and the
// image differences.
enum class TransparentColorType : int32_t {
    TransparentWhite = 0,
    TransparentBlack = 1,
    Zero = 2,
};

}  // namespace brelo
