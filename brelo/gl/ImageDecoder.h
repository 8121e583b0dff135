#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/image/PlainImageInner.h"

namespace brelo {

// Turns encoded images (PNG, JPEG, BMP) held in memory or in the application's image
// resources into RGBA 8-bit rasters. The size an image claims in its header is checked
// before any pixel block is made, so damaged or hostile bytes cannot make the decoder
// allocate more than a texture may hold or the machine has free.
class ImageDecoder {
public:
    static constexpr uint64_t kDecodeErrorCode = 0x2001001200000000ULL;
    static constexpr const char32_t* kDecodeErrorPrefix = U"Failed to decode an image: ";
    // The smallest possible PNG file.
    static constexpr int32_t kMinimumPngLength = 67;
    // No size limit beyond the free memory.
    static constexpr int32_t kNoDimensionLimit = 0;

    // Decodes into image, replacing its pixels; rows top first unless keepBottomUp. The
    // largest side allowed is the texture limit of the calling thread's GL state when
    // there is one.
    static void decodeImage(const uint8_t* data, int32_t length, PlainImageInner<true>* image, bool keepBottomUp);
    // The same with an explicit limit for each side (kNoDimensionLimit: none).
    static void decodeImage(const uint8_t* data, int32_t length, PlainImageInner<true>* image, bool keepBottomUp,
                            int32_t maxDimension);
    // False, leaving image untouched, when the data is not PNG.
    static bool decodePngImage(const uint8_t* data, int32_t length, PlainImageInner<true>* image, bool keepBottomUp);
    // The bytes of the named image resource (a file in the data folder beside the executable).
    static std::unique_ptr<uint8_t[]> readResourceBytes(const String& name, int32_t* length);
    static void decodeResourceImage(const String& name, PlainImageInner<true>* image);
    // Width and height from the header of PNG, JPEG or BMP data; false when the header
    // cannot be read.
    static bool readImageDimensions(const uint8_t* data, int32_t length, int32_t* width, int32_t* height);
    // Throws when a width × height RGBA image exceeds maxDimension or the free memory.
    static void checkImageDimensions(int64_t width, int64_t height, int32_t maxDimension);
};

}  // namespace brelo
