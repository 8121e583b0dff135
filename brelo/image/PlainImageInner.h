#pragma once

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>

#include "brelo/engine/Exception.h"
#include "brelo/image/PixelDataFormat.h"

namespace brelo {

// The framework's image in main memory: width x height pixels of 4 bytes each (whatever
// the format), rows stored bottom row first. PlainImageInner<1> owns its pixel block and
// releases it; PlainImageInner<0> is a view that never does. Fields are read and written
// directly by the image operations and their callers.
template <bool Owns>
class PlainImageInner {
public:
    static constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;
    static constexpr int32_t kBytesPerPixel = 4;

    PlainImageInner() = default;
    // Allocates a zero-filled block of width x height x 4 bytes.
    PlainImageInner(int32_t width, int32_t height, int32_t format) requires Owns
        : width(width), height(height), pixels(allocateBlock(width, height)), format(format) {}
    PlainImageInner(const PlainImageInner&) = delete;
    PlainImageInner& operator=(const PlainImageInner&) = delete;
    virtual ~PlainImageInner() {
        if constexpr (Owns) {
            delete[] pixels;
        }
    }

    // The pixels when the image has the expected format (null for an image without pixels).
    uint8_t* getPixelsWithFormat(int32_t expected) const {
        if (format != expected) {
            throw Exception(kInvalidParameter, U"The pixel data format does not match the expected format.");
        }
        return pixels;
    }

    // Sets a new zero-filled block and size, keeping the format. An earlier block is not
    // released: only for an image without pixels.
    void allocatePixels(int32_t newWidth, int32_t newHeight) {
        pixels = allocateBlock(newWidth, newHeight);
        width = newWidth;
        height = newHeight;
    }

    // Gives the destination this image's size and format and a copy of the pixels; the
    // destination's earlier block is not released.
    template <bool DestinationOwns>
    bool copyTo(PlainImageInner<DestinationOwns>* destination) const {
        if (destination == nullptr) {
            return false;
        }
        destination->pixels = allocateBlock(width, height);
        if (pixels != nullptr) {
            std::memcpy(destination->pixels, pixels, static_cast<size_t>(getByteLength()));
        }
        destination->width = width;
        destination->height = height;
        destination->format = format;
        return true;
    }

    int32_t getByteLength() const { return width * height * kBytesPerPixel; }

    // Whether width x height x 4 fits the signed 32-bit byte count every image keeps to.
    static bool isValidSize(int64_t width, int64_t height) {
        // Callers pass values of 32-bit range, so the product cannot overflow here.
        return width >= 0 && height >= 0 &&
               width * height <= std::numeric_limits<int32_t>::max() / kBytesPerPixel;
    }

    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    int32_t format = RGBA8bit;

private:
    static uint8_t* allocateBlock(int32_t width, int32_t height) {
        if (!isValidSize(width, height)) {
            throw std::bad_alloc();
        }
        return new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height) * kBytesPerPixel]();
    }
};

}  // namespace brelo
