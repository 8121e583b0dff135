#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/image/PlainImageInner.h"

namespace brelo {

class InputStream;
class OutputStream;
class Rectangle;

// Options of the PNG writer: the layout of the pixels it is given (colour type and bit depth
// of the packed rows) and the resolution to record.
struct PngMetaInfo {
    int16_t dpi = 0;
    int32_t colorType = 6;
    int32_t bitDepth = 8;
};

// What the PNG reader found in a file. The pixels it hands back are always 8-bit RGBA whatever
// the file held, so this is a description of the file, not of those pixels, and is deliberately
// not the writer's record: a palette or 16-bit description given to the writer together with
// the decoded block would be refused or would misread the block.
struct PngFileInfo {
    int16_t dpi = 0;
    int32_t colorType = 6;
    int32_t bitDepth = 8;
};

// Options of the "RPNG" writer.
struct RlePngOption {
    static constexpr uint32_t kFlagWholeWord = 1;
    static constexpr uint32_t kFlagColorGiven = 2;
    static constexpr uint32_t kFlagAreaPixelsOnly = 4;

    uint32_t flags = 0;
    uint32_t transparentColor = 0;
};

// The image file codecs and the dispatch by image format number. Codecs read an
// InputStream and write an OutputStream; loaders hand back blocks allocated with new[]
// that the caller owns, also when the load fails after the block was made.
class ImageIO {
public:
    // The largest PNG chunk read into memory (libpng's own recommended bound): a file may claim
    // a chunk of up to 2 GB in a length field of a few bytes.
    static constexpr size_t kMaxPngChunkBytes = 8000000;
    // Sets a libpng read structure (png_structp) to refuse oversized chunks and to pass over,
    // unread, the text, profile and palette-suggestion chunks nothing here uses: libpng would
    // otherwise allocate whatever length such a chunk claims before reading it.
    static void restrictPngChunks(void* pngReadStruct);
    // Replaces the 8-bit palette indexes at the start of a row of width × 4 bytes with their RGBA
    // colours (the tRNS alphas included) from a libpng read (png_structp) and its info
    // (png_infop). An index beyond the palette becomes opaque black and the answer false.
    static bool expandPngPaletteRow(void* pngReadStruct, void* pngInfoStruct, uint8_t* row, int32_t width);
    static constexpr uint64_t kErrorInvalidParameter = 0x0001000100000000ULL;
    static constexpr uint64_t kErrorInvalidData = 0x0001000200000000ULL;
    static constexpr uint64_t kErrorFileFormat = 0x2001001200000000ULL;
    static constexpr uint64_t kErrorEndOfFile = 0x1001000400000000ULL;
    static constexpr uint64_t kErrorWrite = 0x1001002100000000ULL;
    static constexpr uint64_t kErrorRead = 0x1001002200000000ULL;

    using CancelCheck = std::function<bool()>;
    // Given the whole image and the stored area, the rectangle a reader is to produce.
    using RectangleChooser = std::function<Rectangle(const Rectangle& image, const Rectangle& storedArea)>;

    // PNG, JPEG, BMP and the raw dump.
    static bool loadPng(InputStream& in, int32_t* outWidth, int32_t* outHeight, uint8_t** outPixels,
                        PngFileInfo* fileInfo);
    // Rows in file order, top row first, width × 4 bytes each.
    static bool loadPng(InputStream& in, int32_t* outWidth, int32_t* outHeight, OutputStream& out,
                        PngFileInfo* fileInfo, const CancelCheck* cancel);
    static bool saveAsPng(OutputStream& out, int32_t width, int32_t height, const uint8_t* pixels,
                          const PngMetaInfo* metaInfo, bool bottomUp);
    static bool loadJpeg(InputStream& in, int32_t* outWidth, int32_t* outHeight, uint8_t** outPixels);
    static bool saveAsJpeg(OutputStream& out, int32_t width, int32_t height, const uint8_t* pixels, int16_t density,
                           float quality, PixelDataFormat format, std::vector<uint8_t> iccProfile);
    static bool saveAsCmykJpeg(OutputStream& out, std::unique_ptr<PlainImageInner<true>> image, int16_t density,
                               float quality, std::vector<uint8_t> iccProfile);
    static bool loadBmp(InputStream& in, int32_t* outWidth, int32_t* outHeight, uint8_t** outPixels);
    static bool saveAsBmp(OutputStream& out, int32_t width, int32_t height, const uint8_t* pixels);
    static bool isRawImage(InputStream& in);
    static void readRawImageSize(InputStream& in, int32_t* outWidth, int32_t* outHeight);
    static int32_t getPngPixelsPerMeter(const uint8_t* data, int32_t length);

    // The run-length image files.
    static bool saveAsRlePng(OutputStream& out, int32_t width, int32_t height, const Rectangle& area,
                             const uint8_t* pixels, const RlePngOption* option);
    static bool saveAsRlePng(OutputStream& out, int32_t width, int32_t height, const uint8_t* pixels,
                             const RlePngOption* option);
    static bool loadRlePng(InputStream& in, int32_t* outWidth, int32_t* outHeight, uint8_t** outPixels,
                           Rectangle* outArea, const RectangleChooser* chooser);
    // Rows top row first.
    static bool loadRlePng(InputStream& in, int32_t* outWidth, int32_t* outHeight, OutputStream& out,
                           Rectangle* outArea, const RectangleChooser* chooser);
    static bool saveAsRle(OutputStream& out, int32_t width, int32_t height, InputStream& pixelSource,
                          bool writeInAnyCase, TransparentColorType type, bool* outAllTransparent);
    static bool saveAsRle(OutputStream& out, int32_t width, int32_t height, const uint8_t* pixels,
                          bool writeInAnyCase, TransparentColorType type, bool* outAllTransparent);
    static bool loadRle(InputStream& in, TransparentColorType type, int32_t* outWidth, int32_t* outHeight,
                        uint8_t** outPixels);
    // Rows bottom row first.
    static bool loadRle(InputStream& in, TransparentColorType type, int32_t* outWidth, int32_t* outHeight,
                        OutputStream& out);
    static void saveAsRleStream(OutputStream& out, int32_t width, int32_t height, const uint8_t* pixels,
                                bool writeInAnyCase, TransparentColorType type, uint32_t transparentValue,
                                bool* outAllTransparent, int32_t leadingSkipped);
    // Replaces *inOutPixels (released with delete[]) with the new block.
    static bool loadRleStream(InputStream& in, int32_t* outWidth, int32_t* outHeight, uint8_t** inOutPixels,
                              uint32_t fillColor);

    // Dispatch by image format number.
    static bool loadImage(InputStream& in, ImageFormat format, int32_t* outWidth, int32_t* outHeight,
                          uint8_t** outPixels, int16_t* outDpi);
    static bool loadImageToStream(InputStream& in, ImageFormat format, int32_t* outWidth, int32_t* outHeight,
                                  OutputStream& out, bool* outTopRowFirst, int16_t* outDpi, const CancelCheck* cancel);
    static bool saveImage(OutputStream& out, ImageFormat format, int32_t width, int32_t height, const uint8_t* pixels,
                          int16_t value, float quality);
    static String getImageFormatName(int32_t format, bool withTypeName);
};

}  // namespace brelo
