#include "brelo/gl/ImageDecoder.h"

#include <unistd.h>

#include <cstring>

#include "brelo/engine/Exception.h"
#include "brelo/gl/GlState.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/image/ImageIO.h"
#include "brelo/io/FileUtil.h"
#include "brelo/stream/ByteArrayInputStream.h"

namespace brelo {

namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr int32_t kPngWidthOffset = 16;
constexpr int32_t kBmpWidthOffset = 18;
constexpr int32_t kBmpHeaderLength = 26;
constexpr char32_t kResourceFolder[] = U"data/";
constexpr uint64_t kResourceMissingCode = 0x1001002800000000ULL;

bool isPng(const uint8_t* data, int32_t length) {
    return length >= ImageDecoder::kMinimumPngLength && std::memcmp(data, kPngSignature, sizeof kPngSignature) == 0;
}

bool isJpeg(const uint8_t* data, int32_t length) {
    return length >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

bool isBmp(const uint8_t* data, int32_t length) { return length >= kBmpHeaderLength && data[0] == 'B' && data[1] == 'M'; }

uint32_t readBigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

int32_t readLittleEndian32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

// The frame header of a JPEG: walks the marker segments up to the first start-of-frame.
bool readJpegDimensions(const uint8_t* data, int32_t length, int32_t* width, int32_t* height) {
    int32_t at = 2;
    while (at + 4 <= length) {
        if (data[at] != 0xFF) {
            return false;
        }
        const uint8_t marker = data[at + 1];
        if (marker == 0xFF) {
            ++at;
            continue;
        }
        const int32_t segment = data[at + 2] << 8 | data[at + 3];
        const bool isFrame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            if (at + 9 > length) {
                return false;
            }
            *height = data[at + 5] << 8 | data[at + 6];
            *width = data[at + 7] << 8 | data[at + 8];
            return true;
        }
        if (segment < 2) {
            return false;
        }
        at += 2 + segment;
    }
    return false;
}

int64_t availableMemoryBytes() {
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return INT64_MAX;
    }
    return static_cast<int64_t>(pages) * pageSize;
}

int32_t textureLimitOfThisThread() {
    return GlState::hasInstance() ? GlState::getInstance()->getMaxTextureSize() : ImageDecoder::kNoDimensionLimit;
}

void adoptPixels(PlainImageInner<true>* image, uint8_t* pixels, int32_t width, int32_t height) {
    delete[] image->pixels;
    image->pixels = pixels;
    image->width = width;
    image->height = height;
    image->format = PixelDataFormat::RGBA8bit;
}

}  // namespace

bool ImageDecoder::readImageDimensions(const uint8_t* data, int32_t length, int32_t* width, int32_t* height) {
    if (data == nullptr || length <= 0) {
        return false;
    }
    if (isPng(data, length)) {
        const uint32_t w = readBigEndian32(data + kPngWidthOffset);
        const uint32_t h = readBigEndian32(data + kPngWidthOffset + 4);
        if (w > INT32_MAX || h > INT32_MAX) {
            return false;
        }
        *width = static_cast<int32_t>(w);
        *height = static_cast<int32_t>(h);
        return true;
    }
    if (isJpeg(data, length)) {
        return readJpegDimensions(data, length, width, height);
    }
    if (isBmp(data, length)) {
        const int32_t w = readLittleEndian32(data + kBmpWidthOffset);
        const int32_t h = readLittleEndian32(data + kBmpWidthOffset + 4);
        if (w < 0 || h == INT32_MIN) {
            return false;
        }
        *width = w;
        *height = h < 0 ? -h : h;
        return true;
    }
    return false;
}

void ImageDecoder::checkImageDimensions(int64_t width, int64_t height, int32_t maxDimension) {
    if (maxDimension > 0 && (width > maxDimension || height > maxDimension)) {
        throw Exception(kDecodeErrorCode, String(kDecodeErrorPrefix) + U"The image is " + String::fromInt64(width) +
                                              U" x " + String::fromInt64(height) +
                                              U" pixels, larger than the largest texture.");
    }
    const int64_t available = availableMemoryBytes();
    if (width > 0 && height > available / PlainImageInnerBase::kBytesPerPixel / width) {
        throw Exception(Exception::kOutOfMemory,
                        String(kDecodeErrorPrefix) + U"Not enough memory for an image of " + String::fromInt64(width) +
                            U" x " + String::fromInt64(height) + U" pixels.");
    }
}

bool ImageDecoder::decodePngImage(const uint8_t* data, int32_t length, PlainImageInner<true>* image,
                                  bool keepBottomUp) {
    if (!isPng(data, length)) {
        return false;
    }
    ByteArrayInputStream in(data, length);
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    ImageIO::loadImage(in, ImageFormat::Png, &width, &height, &pixels, nullptr);
    adoptPixels(image, pixels, width, height);
    if (!keepBottomUp) {
        image->reverseRows();
    }
    return true;
}

void ImageDecoder::decodeImage(const uint8_t* data, int32_t length, PlainImageInner<true>* image, bool keepBottomUp) {
    decodeImage(data, length, image, keepBottomUp, textureLimitOfThisThread());
}

void ImageDecoder::decodeImage(const uint8_t* data, int32_t length, PlainImageInner<true>* image, bool keepBottomUp,
                               int32_t maxDimension) {
    int32_t width = 0;
    int32_t height = 0;
    if (!readImageDimensions(data, length, &width, &height)) {
        throw Exception(kDecodeErrorCode, String(kDecodeErrorPrefix) + U"The image format is not recognized.");
    }
    checkImageDimensions(width, height, maxDimension);
    if (decodePngImage(data, length, image, keepBottomUp)) {
        return;
    }
    // The framework's JPEG and BMP readers, like its PNG reader, deliver the bottom row
    // first.
    ByteArrayInputStream in(data, length);
    uint8_t* pixels = nullptr;
    bool loaded = false;
    try {
        loaded = isJpeg(data, length) ? ImageIO::loadJpeg(in, &width, &height, &pixels)
                                      : ImageIO::loadBmp(in, &width, &height, &pixels);
    } catch (const Exception& error) {
        delete[] pixels;
        if (error.getCode() == Exception::kOutOfMemory || error.getCode() == Exception::kStorageFull) {
            throw;
        }
        throw Exception(kDecodeErrorCode, String(kDecodeErrorPrefix) + error.getMessage());
    }
    if (!loaded || pixels == nullptr) {
        delete[] pixels;
        throw Exception(kDecodeErrorCode, String(kDecodeErrorPrefix) + U"The image data is damaged.");
    }
    adoptPixels(image, pixels, width, height);
    if (!keepBottomUp) {
        image->reverseRows();
    }
}

std::unique_ptr<uint8_t[]> ImageDecoder::readResourceBytes(const String& name, int32_t* length) {
    int32_t count = 0;
    std::unique_ptr<uint8_t[]> bytes = FileUtil::readAssetFile(String(kResourceFolder) + name, &count);
    if (!bytes || count <= 0) {
        throw Exception(kResourceMissingCode, String(U"Can't load image resource: ") + name);
    }
    *length = count;
    return bytes;
}

void ImageDecoder::decodeResourceImage(const String& name, PlainImageInner<true>* image) {
    int32_t length = 0;
    std::unique_ptr<uint8_t[]> bytes = readResourceBytes(name, &length);
    decodeImage(bytes.get(), length, image, false);
}

}  // namespace brelo
