#pragma once

#include <cstdint>

namespace brelo {

// How the four bytes of each pixel are read: the low 8 bits give the bits per component,
// bits 8 to 15 the colour model.
enum class PixelDataFormat : int32_t {
    RGB8bit = 8,
    RGBA8bit = 264,
    CMYK8bit = 520,
    Gray1bit = 769,
    Gray8bit = 776,
    GrayAlpha8bit = 1032,
};

// The framework's image in main memory: width × height pixels of 4 bytes each, rows stored
// bottom-up. The fields and every operation are shared by the owning and the viewing kind
// (PlainImageInner<1> and PlainImageInner<0>), so either kind serves as source or
// destination of any operation.
class PlainImageInnerBase {
public:
    static constexpr uint64_t kErrorInvalidParameter = 0x0001000100000000ULL;
    static constexpr int32_t kBytesPerPixel = 4;

    PlainImageInnerBase(const PlainImageInnerBase&) = delete;
    PlainImageInnerBase& operator=(const PlainImageInnerBase&) = delete;
    virtual ~PlainImageInnerBase() = default;

    // The pixel bytes when the format is the expected one (null for an image without
    // pixels); throws Exception otherwise.
    uint8_t* getPixelsWithFormat(PixelDataFormat expected) const;
    // A new zero-filled block for the new size; the format stays. An earlier block is not
    // released, so this is for images without pixels.
    void allocatePixels(int32_t width, int32_t height);

    // Swaps the rows top to bottom; RGBA8bit and CMYK8bit only.
    void reverseRows();
    // Area-averaging reduction of source into this image, which has no pixels yet; false
    // when the target is larger than the source or the source has no pixels.
    bool shrinkFrom(const PlainImageInnerBase& source, int32_t width, int32_t height);
    // Nearest-neighbour enlargement of source into this image, which has no pixels yet;
    // false when the target is smaller than the source or the source has no pixels.
    bool enlargeNearestFrom(const PlainImageInnerBase& source, int32_t width, int32_t height);

    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    PixelDataFormat format = PixelDataFormat::RGBA8bit;

protected:
    PlainImageInnerBase() = default;

    // A zero-filled block of width × height × 4 bytes; the byte count must fit a signed
    // 32-bit number, otherwise std::bad_alloc.
    static uint8_t* newPixelBlock(int32_t width, int32_t height);
};

// Owns selects whether the image releases its pixel block: an owning image (1) was
// allocated with it or adopted it, a view (0) points into a block someone else keeps.
template <bool Owns>
class PlainImageInner : public PlainImageInnerBase {
public:
    PlainImageInner() = default;

    PlainImageInner(int32_t width, int32_t height, PixelDataFormat format)
        requires Owns
    {
        pixels = newPixelBlock(width, height);
        this->width = width;
        this->height = height;
        this->format = format;
    }

    ~PlainImageInner() override {
        if constexpr (Owns) {
            delete[] pixels;
        }
    }
};

}  // namespace brelo
