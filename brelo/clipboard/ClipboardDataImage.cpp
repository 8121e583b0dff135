#include "brelo/clipboard/ClipboardDataImage.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <vector>

#include "brelo/engine/FinallyScope.h"
#include "brelo/image/ImageIO.h"
#include "brelo/stream/ByteArrayInputStream.h"
#include "brelo/stream/ByteArrayOutputStream.h"

namespace brelo {

namespace {

constexpr const char32_t* kPngFailed = U"Failed to save an image as PNG.";
constexpr const char32_t* kDibFailed = U"Failed to save an image as DIBV5.";

constexpr double kMetresPerInch = 0.0254;
constexpr int32_t kMaxResolution = 65535;
constexpr int32_t kBytesPerPixel = 4;
constexpr uint32_t kOpaque = 255;

// The PNG form is written as the image codecs write PNG files, so that both agree.
constexpr size_t kPngSignatureSize = 8;
// Shorter data cannot be a PNG image: signature, header chunk, one data chunk and the end.
constexpr size_t kMinimumPngSize = 67;

// The version 5 bitmap header, little-endian fields at these offsets.
constexpr size_t kDibWidth = 4;
constexpr size_t kDibHeight = 8;
constexpr size_t kDibPlanes = 12;
constexpr size_t kDibBitCount = 14;
constexpr size_t kDibCompression = 16;
constexpr size_t kDibSizeImage = 20;
constexpr size_t kDibXPelsPerMeter = 24;
constexpr size_t kDibYPelsPerMeter = 28;
constexpr size_t kDibClrUsed = 32;
constexpr size_t kDibClrImportant = 36;
constexpr size_t kDibRedMask = 40;
constexpr size_t kDibGreenMask = 44;
constexpr size_t kDibBlueMask = 48;
constexpr size_t kDibAlphaMask = 52;
constexpr size_t kDibCsType = 56;
constexpr size_t kDibIntent = 108;

constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kLcsSrgb = 0x73524742;
constexpr uint32_t kLcsGmImages = 4;
constexpr uint32_t kRedMask = 0x00FF0000;
constexpr uint32_t kGreenMask = 0x0000FF00;
constexpr uint32_t kBlueMask = 0x000000FF;
constexpr uint32_t kAlphaMask = 0xFF000000;
constexpr int kRedShift = 16;
constexpr int kGreenShift = 8;
constexpr int kBlueShift = 0;
constexpr int kAlphaShift = 24;
// With bit fields the three colour masks may follow a header that does not hold them.
constexpr uint64_t kTrailingMasksSize = 12;

// Whether width x height pixels fit the signed 32-bit byte count every framework image
// keeps to (callers pass values of 32-bit range, so the product cannot overflow).
bool fitsImage(int64_t width, int64_t height) {
    return width >= 0 && height >= 0 && width * height <= std::numeric_limits<int32_t>::max() / kBytesPerPixel;
}

void setError(String* error, const char32_t* text) {
    if (error != nullptr) {
        *error = text;
    }
}

uint32_t readU32(const uint8_t* bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<uint32_t>(bytes[offset + 2]) << 16) | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

uint16_t readU16(const uint8_t* bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

void writeU32(uint8_t* bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void writeU16(uint8_t* bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

// --- PNG through libpng. Its errors leave by longjmp, so every function that sets the
// jump point keeps only trivially destructible locals; C++ objects live in the callers.

void ignoreWarning(png_structp, png_const_charp) {}

void jumpOnError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void readFromStream(png_structp png, png_bytep data, size_t length) {
    auto* in = static_cast<InputStream*>(png_get_io_ptr(png));
    bool failed = length >= static_cast<size_t>(std::numeric_limits<int32_t>::max());
    size_t got = 0;
    try {
        while (!failed && got < length) {
            const int32_t count = in->read(data, static_cast<int32_t>(got), static_cast<int32_t>(length - got));
            if (count < 0) {
                failed = true;
            } else {
                got += static_cast<size_t>(count);
            }
        }
    } catch (...) {
        failed = true;
    }
    if (failed) {
        png_error(png, "read failed");
    }
}

// Writes the RGBA pixels as an 8-bit RGBA PNG, image row 0 as the bottom row. Any failure of
// the encoder or of the stream is a failed conversion, not an error to pass on.
bool encodePng(OutputStream& out, const PlainImageInner<1>& image, uint16_t dpi) {
    PngMetaInfo meta;
    meta.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    meta.bitDepth = 8;
    meta.dpi = static_cast<int16_t>(dpi);
    try {
        return ImageIO::saveAsPng(out, image.width, image.height, image.pixels, &meta, true);
    } catch (...) {
        return false;
    }
}

// Reads the header and sets the transformations that turn every PNG into 8-bit RGBA.
bool readPngHeader(png_structp png, png_infop info, InputStream* in, png_uint_32* width, png_uint_32* height,
                   size_t* rowBytes, bool* isPalette) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, in, readFromStream);
    png_read_info(png, info);
    int bitDepth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, width, height, &bitDepth, &colorType, nullptr, nullptr, nullptr);
    *isPalette = colorType == PNG_COLOR_TYPE_PALETTE;
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // Indexes come out one byte each and are looked up after reading, so that an index
        // beyond the palette is noticed.
    } else if (colorType == PNG_COLOR_TYPE_GRAY) {
        if (bitDepth < 8) {
            png_set_expand_gray_1_2_4_to_8(png);
        }
        png_set_gray_to_rgb(png);
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    } else if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        if (bitDepth < 8) {
            png_set_expand_gray_1_2_4_to_8(png);
        }
        png_set_gray_to_rgb(png);
    } else if (colorType == PNG_COLOR_TYPE_RGB) {
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0 && colorType != PNG_COLOR_TYPE_PALETTE) {
        png_set_tRNS_to_alpha(png);
    }
    // Rounded to 8 bits rather than cut.
    if (bitDepth == 16) {
        png_set_scale_16(png);
    }
    if (bitDepth < 8) {
        png_set_packing(png);
    }
    // No shift by the significant-bits chunk: on reading it would scale full-range samples down.
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *rowBytes = png_get_rowbytes(png, info);
    return true;
}

bool readPngRows(png_structp png, png_infop info, bool isPalette, png_bytepp rows, png_uint_32 height,
                 png_uint_32 width) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_image(png, rows);
    // An index beyond the palette makes the data unreadable here; libpng itself would paint it
    // black and only warn.
    for (png_uint_32 i = 0; isPalette && i < height; ++i) {
        if (!ImageIO::expandPngPaletteRow(png, info, rows[i], static_cast<int32_t>(width))) {
            return false;
        }
    }
    png_read_end(png, nullptr);
    return true;
}

// Decodes PNG bytes into an RGBA image stored bottom row first (the PNG's top row becomes
// the last image row, as the PNG form was written). Null when the data is not a PNG image
// this can read.
std::unique_ptr<PlainImageInner<1>> decodePng(const uint8_t* data, uint64_t size) {
    if (data == nullptr || size < kMinimumPngSize || size > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()) ||
        png_sig_cmp(data, 0, kPngSignatureSize) != 0) {
        return nullptr;
    }
    ByteArrayInputStream in(data, static_cast<int32_t>(size));
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
    if (png == nullptr) {
        return nullptr;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    // Pasted data comes from any application: no chunk may claim more memory than this.
    ImageIO::restrictPngChunks(png);
    auto destroy = FinallyScope([&] { png_destroy_read_struct(&png, &info, nullptr); });
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    size_t rowBytes = 0;
    bool isPalette = false;
    if (!readPngHeader(png, info, &in, &width, &height, &rowBytes, &isPalette) || !fitsImage(width, height) ||
        rowBytes != static_cast<size_t>(width) * (isPalette ? 1 : kBytesPerPixel)) {
        return nullptr;
    }
    rowBytes = static_cast<size_t>(width) * kBytesPerPixel;
    auto image = std::make_unique<PlainImageInner<1>>(static_cast<int32_t>(width), static_cast<int32_t>(height),
                                                      PixelDataFormat::RGBA8bit);
    std::vector<png_bytep> rows(height);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i] = image->pixels + (rows.size() - 1 - i) * rowBytes;
    }
    if (!readPngRows(png, info, isPalette, rows.data(), height, width)) {
        return nullptr;
    }
    return image;
}

// A channel of a translucent pixel composited over white.
uint8_t overWhite(uint32_t channel, uint32_t alpha) {
    return static_cast<uint8_t>((channel * alpha * 255 + 255 * 255 * (255 - alpha)) / (255 * 255));
}

int lowestSetBit(uint32_t mask, int fallback) {
    return mask == 0 ? fallback : __builtin_ctz(mask);
}

}  // namespace

ClipboardDataImage::ClipboardDataImage(String type) : ClipboardData(std::move(type)) {}

ClipboardDataImage::~ClipboardDataImage() = default;

bool ClipboardDataImage::isImageType() const {
    return type == kImageTypeIdentifier;
}

const PlainImageInner<1>* ClipboardDataImage::checkedImage() const {
    if (image != nullptr) {
        image->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    }
    return image.get();
}

void ClipboardDataImage::setImage(std::unique_ptr<PlainImageInner<1>> newImage, uint16_t newResolution) {
    image = std::move(newImage);
    resolution = newResolution;
}

std::unique_ptr<Buffer> ClipboardDataImage::getData(String* error) {
    auto release = FinallyScope([this] { image.reset(); });
    return getPngData(error);
}

std::unique_ptr<Buffer> ClipboardDataImage::getPngData(String* error) {
    if (!isImageType()) {
        return nullptr;
    }
    if (image == nullptr) {
        setError(error, kPngFailed);
        return nullptr;
    }
    const PlainImageInner<1>& source = *checkedImage();
    ByteArrayOutputStream out;
    if (!encodePng(out, source, resolution)) {
        setError(error, kPngFailed);
        return nullptr;
    }
    return std::make_unique<Buffer>(out.releaseBuffer());
}

std::unique_ptr<Buffer> ClipboardDataImage::getDibData(String* error) {
    if (!isImageType()) {
        return nullptr;
    }
    if (image == nullptr) {
        setError(error, kDibFailed);
        return nullptr;
    }
    const PlainImageInner<1>& source = *checkedImage();
    const auto pixelCount = static_cast<size_t>(source.width) * static_cast<size_t>(source.height);
    const size_t pixelBytes = pixelCount * kBytesPerPixel;
    const size_t size = kDibHeaderSize + pixelBytes;
    auto bytes = std::make_unique<uint8_t[]>(size);
    uint8_t* header = bytes.get();
    const uint32_t perMetre = resolution == 0 ? 0 : static_cast<uint32_t>(std::lround(resolution / kMetresPerInch));
    writeU32(header, 0, kDibHeaderSize);
    writeU32(header, kDibWidth, static_cast<uint32_t>(source.width));
    writeU32(header, kDibHeight, static_cast<uint32_t>(source.height));
    writeU16(header, kDibPlanes, 1);
    writeU16(header, kDibBitCount, 32);
    writeU32(header, kDibCompression, kBiRgb);
    writeU32(header, kDibSizeImage, static_cast<uint32_t>(pixelBytes));
    writeU32(header, kDibXPelsPerMeter, perMetre);
    writeU32(header, kDibYPelsPerMeter, perMetre);
    writeU32(header, kDibRedMask, kRedMask);
    writeU32(header, kDibGreenMask, kGreenMask);
    writeU32(header, kDibBlueMask, kBlueMask);
    writeU32(header, kDibAlphaMask, kAlphaMask);
    writeU32(header, kDibCsType, kLcsSrgb);
    writeU32(header, kDibIntent, kLcsGmImages);

    const uint8_t* in = source.pixels;
    uint8_t* out = bytes.get() + kDibHeaderSize;
    for (size_t i = 0; i < pixelCount; ++i, in += kBytesPerPixel, out += kBytesPerPixel) {
        const uint32_t alpha = in[3];
        if (alpha == kOpaque) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        } else {
            out[0] = overWhite(in[2], alpha);
            out[1] = overWhite(in[1], alpha);
            out[2] = overWhite(in[0], alpha);
        }
        out[3] = static_cast<uint8_t>(kOpaque);
    }
    return std::make_unique<Buffer>(std::move(bytes), size);
}

void ClipboardDataImage::setData(std::unique_ptr<Buffer> data) {
    if (!isImageType() || data == nullptr) {
        return;
    }
    std::unique_ptr<PlainImageInner<1>> decoded = decodePng(data->getData(), data->getSize());
    if (decoded != nullptr) {
        image = std::move(decoded);
    }
}

void ClipboardDataImage::setDibData(std::unique_ptr<Buffer> data) {
    if (data == nullptr || data->getSize() < static_cast<uint64_t>(kDibHeaderSize)) {
        return;
    }
    const uint8_t* bytes = data->getData();
    const uint64_t size = data->getSize();
    const uint32_t headerSize = readU32(bytes, 0);
    const auto width = static_cast<int32_t>(readU32(bytes, kDibWidth));
    const auto height = static_cast<int32_t>(readU32(bytes, kDibHeight));
    const uint16_t planes = readU16(bytes, kDibPlanes);
    const uint16_t bitCount = readU16(bytes, kDibBitCount);
    const uint32_t compression = readU32(bytes, kDibCompression);
    const uint32_t sizeImage = readU32(bytes, kDibSizeImage);
    if (headerSize < static_cast<uint32_t>(kDibHeaderSize) || planes != 1 || (bitCount != 24 && bitCount != 32) ||
        (compression != kBiRgb && compression != kBiBitfields) || readU32(bytes, kDibClrUsed) != 0 ||
        readU32(bytes, kDibClrImportant) != 0) {
        return;
    }
    // A bitmap without a pixel (or with a negative width) has nothing to read, however many
    // empty rows it claims.
    if (width <= 0 || height == 0) {
        return;
    }
    const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    const int64_t stride = (static_cast<int64_t>(width) * bitCount / 8 + 3) / 4 * 4;
    // Rows and stride both come from the header, and their product can leave 64 bits:
    // it is only formed once the buffer is known to be able to hold it.
    if (static_cast<uint64_t>(rows) > size / static_cast<uint64_t>(stride)) {
        return;
    }
    const uint64_t pixelBytes = static_cast<uint64_t>(rows) * static_cast<uint64_t>(stride);
    if (!(sizeImage == pixelBytes || (sizeImage == 0 && compression == kBiRgb))) {
        return;
    }
    uint64_t pixelStart = headerSize;
    if (bitCount == 32 && compression == kBiBitfields && size >= uint64_t{headerSize} + sizeImage + kTrailingMasksSize) {
        pixelStart += kTrailingMasksSize;
    }
    // The rows the header claims must lie inside the buffer, and the image must be one the
    // framework can hold; otherwise the bitmap is not read.
    if (pixelStart > size || pixelBytes > size - pixelStart ||
        !fitsImage(width, rows)) {
        return;
    }

    const auto perMetre = static_cast<int32_t>(readU32(bytes, width >= rows ? kDibXPelsPerMeter : kDibYPelsPerMeter));
    uint16_t newResolution = 0;
    if (perMetre != 0) {
        const double dpi = std::round(perMetre * kMetresPerInch);
        newResolution = static_cast<uint16_t>(std::clamp(dpi, 1.0, static_cast<double>(kMaxResolution)));
    }
    int redShift = kRedShift;
    int greenShift = kGreenShift;
    int blueShift = kBlueShift;
    int alphaShift = kAlphaShift;
    if (compression == kBiBitfields) {
        redShift = lowestSetBit(readU32(bytes, kDibRedMask), kRedShift);
        greenShift = lowestSetBit(readU32(bytes, kDibGreenMask), kGreenShift);
        blueShift = lowestSetBit(readU32(bytes, kDibBlueMask), kBlueShift);
        alphaShift = lowestSetBit(readU32(bytes, kDibAlphaMask), kAlphaShift);
    }

    auto decoded = std::make_unique<PlainImageInner<1>>(width, static_cast<int32_t>(rows), PixelDataFormat::RGBA8bit);
    const int32_t sourceBytes = bitCount / 8;
    for (int64_t row = 0; row < rows; ++row) {
        const int64_t storedRow = height > 0 ? row : rows - 1 - row;
        const uint8_t* in = bytes + pixelStart + storedRow * stride;
        uint8_t* out = decoded->pixels + row * width * kBytesPerPixel;
        for (int32_t x = 0; x < width; ++x, in += sourceBytes, out += kBytesPerPixel) {
            uint32_t value = static_cast<uint32_t>(in[0]) | (static_cast<uint32_t>(in[1]) << 8) |
                             (static_cast<uint32_t>(in[2]) << 16);
            if (sourceBytes == 4) {
                value |= static_cast<uint32_t>(in[3]) << 24;
            }
            out[0] = static_cast<uint8_t>(value >> redShift);
            out[1] = static_cast<uint8_t>(value >> greenShift);
            out[2] = static_cast<uint8_t>(value >> blueShift);
            out[3] = sourceBytes == 4 ? static_cast<uint8_t>(value >> alphaShift) : static_cast<uint8_t>(kOpaque);
        }
    }
    image = std::move(decoded);
    resolution = newResolution;
}

}  // namespace brelo
