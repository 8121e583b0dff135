#include "brelo/image/PlainImageInner.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector2i.h"
#include "brelo/image/ColorSpaceTransform.h"
#include "brelo/image/ImageIO.h"
#include "brelo/image/IntColor.h"
#include "brelo/image/PixelWord.h"

namespace brelo {

namespace {

constexpr int32_t kWeightUnit = 65025;

// Luminance weights over 65,025: the A set sums to 65,023 and the B set to 65,026.
constexpr int32_t kLuminanceA[3] = {19436, 38144, 7443};
constexpr int32_t kLuminanceB[3] = {19437, 38145, 7444};
constexpr float kLuminanceC[3] = {0.298912f, 0.586611f, 0.114478f};
constexpr float kGray1bitThreshold = 0.3f;

int32_t luminanceA(const uint8_t* p) {
    return (p[0] * kLuminanceA[0] + p[1] * kLuminanceA[1] + p[2] * kLuminanceA[2]) / kWeightUnit;
}

int32_t luminanceBSum(const uint8_t* p) {
    return p[0] * kLuminanceB[0] + p[1] * kLuminanceB[1] + p[2] * kLuminanceB[2];
}

float grayOf(const uint8_t* p) {
    return kLuminanceC[0] * (static_cast<float>(p[0]) / 255.0f) + kLuminanceC[1] * (static_cast<float>(p[1]) / 255.0f) +
           kLuminanceC[2] * (static_cast<float>(p[2]) / 255.0f);
}

bool isRgba(const PlainImageInnerBase& image) {
    return image.format == PixelDataFormat::RGBA8bit;
}

bool is4Plane(const PlainImageInnerBase& image) {
    return image.format == PixelDataFormat::RGBA8bit || image.format == PixelDataFormat::CMYK8bit;
}

[[noreturn]] void throwFormat(const char32_t* message) {
    throw Exception(PlainImageInnerBase::kErrorInvalidParameter, message);
}

void requireRgbaImage(const PlainImageInnerBase& image) {
    if (!isRgba(image)) {
        throwFormat(PlainImageInnerBase::kFormatNotRgba8bit);
    }
}

size_t pixelCount(const PlainImageInnerBase& image) {
    return static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
}

bool sameSizeWithPixels(const PlainImageInnerBase& a, const PlainImageInnerBase& b) {
    return a.pixels != nullptr && b.pixels != nullptr && a.width == b.width && a.height == b.height;
}

// Sets each colour byte of the destination to rule(source byte, source alpha) and copies the
// alpha; images of other sizes are left alone. Source and destination may be one image.
template <typename ChannelRule>
void mapColorsByAlpha(const PlainImageInnerBase& source, PlainImageInnerBase* destination, ChannelRule rule) {
    requireRgbaImage(source);
    requireRgbaImage(*destination);
    if (!sameSizeWithPixels(source, *destination)) {
        return;
    }
    const size_t count = pixelCount(source);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* from = source.pixels + i * 4;
        uint8_t* to = destination->pixels + i * 4;
        const int32_t a = from[3];
        for (int c = 0; c < 3; ++c) {
            to[c] = rule(from[c], a);
        }
        to[3] = static_cast<uint8_t>(a);
    }
}

// Replaces every byte with combine(byte, the word's byte for its place): the word's top byte
// goes with a pixel's first byte.
template <typename Combine>
void combineBytesWithWord(PlainImageInnerBase* image, uint32_t value, Combine combine) {
    const size_t count = image->pixels == nullptr ? 0 : pixelCount(*image);
    const uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                              static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    for (size_t i = 0; i < count * 4; ++i) {
        image->pixels[i] = combine(image->pixels[i], bytes[i & 3]);
    }
}

// A rectangle whose state is normal and whose four numbers are whole.
bool isWholeRectangle(const Rectangle& r) {
    return r.state == Rectangle::kStateNormal && std::fmod(r.x, 1.0f) == 0.0f && std::fmod(r.y, 1.0f) == 0.0f &&
           std::fmod(r.width, 1.0f) == 0.0f && std::fmod(r.height, 1.0f) == 0.0f;
}

// Truncation toward zero; floats outside the 32-bit range count as the smallest integer.
int32_t truncateToInt(float value) {
    if (!(value >= -2147483648.0f && value < 2147483648.0f)) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(value);
}

// Rounding to nearest with halves away from zero, out-of-range floats as truncateToInt takes them.
int32_t roundToInt(float value) {
    return truncateToInt(std::round(value));
}

// The low 8 bits of a product truncated toward zero; values no integer holds count as 0.
uint8_t truncatedLowByte(float value) {
    if (!(std::fabs(value) < 9.0e18f)) {
        return 0;
    }
    return static_cast<uint8_t>(static_cast<int64_t>(value));
}

struct IntRange {
    int32_t begin = 0;
    int32_t end = 0;
};

// The intersection of [start, start + length) with [0, limit).
IntRange clipRange(int64_t start, int64_t length, int64_t limit) {
    const int64_t begin = std::max<int64_t>(start, 0);
    const int64_t end = std::min<int64_t>(start + length, limit);
    if (end <= begin) {
        return {};
    }
    return {static_cast<int32_t>(begin), static_cast<int32_t>(end)};
}

// Resizing that grows one axis and shrinks the other: linear between the two nearest source lines
// along the stretched axis, the average of the covered source pixels along the shrunk one.
void stretchAndAverageAxes(const uint8_t* from, int32_t sw, int32_t sh, uint8_t* to, int32_t width, int32_t height,
                           bool stretchRows) {
    const int32_t stretchedSource = stretchRows ? sh : sw;
    const int32_t stretchedTarget = stretchRows ? height : width;
    const int32_t averagedSource = stretchRows ? sw : sh;
    const int32_t averagedTarget = stretchRows ? width : height;
    const float stretchScale = static_cast<float>(stretchedSource) / static_cast<float>(stretchedTarget);
    const float averageScale = static_cast<float>(averagedSource) / static_cast<float>(averagedTarget);
    // Source pixel at position `along` on the stretched axis and `across` on the averaged one.
    const auto sample = [from, sw, stretchRows](int32_t along, int32_t across) {
        const int32_t x = stretchRows ? across : along;
        const int32_t y = stretchRows ? along : across;
        return from + (static_cast<size_t>(y) * sw + x) * 4;
    };
    for (int32_t i = 0; i < stretchedTarget; ++i) {
        const float position = stretchScale * (static_cast<float>(i) + 0.5f);
        const auto o = static_cast<int32_t>(std::floor(position - 0.5f));
        const float t = position - static_cast<float>(o) - 0.5f;
        const int32_t near0 = std::clamp(o, 0, stretchedSource - 1);
        const int32_t near1 = std::clamp(o + 1, 0, stretchedSource - 1);
        for (int32_t j = 0; j < averagedTarget; ++j) {
            const float u = averageScale * static_cast<float>(j);
            const int32_t begin = std::min(static_cast<int32_t>(std::floor(u)), averagedSource - 1);
            const int32_t end =
                std::clamp(static_cast<int32_t>(std::floor(u + averageScale)), begin + 1, averagedSource);
            const int32_t x = stretchRows ? j : i;
            const int32_t y = stretchRows ? i : j;
            uint8_t* target = to + (static_cast<size_t>(y) * width + x) * 4;
            for (int c = 0; c < 4; ++c) {
                float sum = 0.0f;
                for (int32_t k = begin; k < end; ++k) {
                    sum += static_cast<float>(sample(near0, k)[c]) * (1.0f - t) +
                           static_cast<float>(sample(near1, k)[c]) * t;
                }
                target[c] = static_cast<uint8_t>(static_cast<int32_t>(sum / static_cast<float>(end - begin)));
            }
        }
    }
}

}  // namespace

uint8_t* PlainImageInnerBase::newPixelBlock(int32_t width, int32_t height) {
    const int64_t byteCount = static_cast<int64_t>(width) * height * kBytesPerPixel;
    if (width < 0 || height < 0 || byteCount > std::numeric_limits<int32_t>::max()) {
        throw std::bad_alloc();
    }
    return new uint8_t[static_cast<size_t>(byteCount)]();
}

void PlainImageInnerBase::requireRgba() const {
    requireRgbaImage(*this);
}

void PlainImageInnerBase::require4Plane() const {
    if (!is4Plane(*this)) {
        throwFormat(kFormatNot4Plane8bit);
    }
}

uint8_t* PlainImageInnerBase::getPixelsWithFormat(PixelDataFormat expected) const {
    if (format != expected) {
        throwFormat(kFormatMismatch);
    }
    return pixels;
}

void PlainImageInnerBase::allocatePixels(int32_t width, int32_t height) {
    pixels = newPixelBlock(width, height);
    this->width = width;
    this->height = height;
}

bool PlainImageInnerBase::copyTo(PlainImageInnerBase* destination) const {
    uint8_t* block = newPixelBlock(width, height);
    if (pixels != nullptr) {
        std::memcpy(block, pixels, static_cast<size_t>(getByteLength()));
    }
    destination->pixels = block;
    destination->width = width;
    destination->height = height;
    destination->format = format;
    return true;
}

// ---- Whole-image fills, inversions and tests ----

void PlainImageInnerBase::invertBytes() {
    switch (format) {
        case PixelDataFormat::RGB8bit:
        case PixelDataFormat::RGBA8bit:
        case PixelDataFormat::CMYK8bit:
        case PixelDataFormat::Gray8bit:
        case PixelDataFormat::GrayAlpha8bit:
            break;
        default:
            throwFormat(kFormatNot8bit);
    }
    if (pixels == nullptr) {
        return;
    }
    const size_t length = pixelCount(*this) * kBytesPerPixel;
    for (size_t i = 0; i < length; ++i) {
        pixels[i] = static_cast<uint8_t>(~pixels[i]);
    }
}

void PlainImageInnerBase::reverseRows() {
    require4Plane();
    if (pixels == nullptr) {
        return;
    }
    const size_t rowLength = static_cast<size_t>(width) * kBytesPerPixel;
    std::vector<uint8_t> row(rowLength);
    for (int32_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        uint8_t* upper = pixels + static_cast<size_t>(top) * rowLength;
        uint8_t* lower = pixels + static_cast<size_t>(bottom) * rowLength;
        std::memcpy(row.data(), upper, rowLength);
        std::memcpy(upper, lower, rowLength);
        std::memcpy(lower, row.data(), rowLength);
    }
}

void PlainImageInnerBase::reverseColumns() {
    require4Plane();
    if (pixels == nullptr) {
        return;
    }
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = pixels + static_cast<size_t>(y) * width * kBytesPerPixel;
        for (int32_t left = 0, right = width - 1; left < right; ++left, --right) {
            uint8_t held[kBytesPerPixel];
            std::memcpy(held, row + left * kBytesPerPixel, kBytesPerPixel);
            std::memcpy(row + left * kBytesPerPixel, row + right * kBytesPerPixel, kBytesPerPixel);
            std::memcpy(row + right * kBytesPerPixel, held, kBytesPerPixel);
        }
    }
}

void PlainImageInnerBase::scaleAlphaFrom(const PlainImageInnerBase& source, float factor) {
    requireRgba();
    requireRgbaImage(source);
    if (pixels == nullptr || source.pixels == nullptr) {
        return;
    }
    const size_t count = pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        pixels[i * 4 + 3] = truncatedLowByte(static_cast<float>(source.pixels[i * 4 + 3]) * factor);
    }
}

void PlainImageInnerBase::scaleAlphaFromWhereMasked(const PlainImageInnerBase& source, float factor,
                                                    const PlainImageInnerBase& mask) {
    requireRgba();
    requireRgbaImage(source);
    requireRgbaImage(mask);
    if (pixels == nullptr || source.pixels == nullptr || mask.pixels == nullptr) {
        return;
    }
    const size_t count = pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        if (mask.pixels[i * 4 + 3] != 0) {
            pixels[i * 4 + 3] = truncatedLowByte(static_cast<float>(source.pixels[i * 4 + 3]) * factor);
        }
    }
}

void PlainImageInnerBase::fillRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    requireRgba();
    if (pixels == nullptr) {
        return;
    }
    const uint8_t color[4] = {r, g, b, a};
    const size_t count = pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        std::memcpy(pixels + i * 4, color, 4);
    }
}

void PlainImageInnerBase::fillColor(const Color& color) {
    fillRgba(color.r, color.g, color.b, color.a);
}

void PlainImageInnerBase::fillRgb(uint8_t r, uint8_t g, uint8_t b) {
    requireRgba();
    const size_t count = pixels == nullptr ? 0 : pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        pixels[i * 4] = r;
        pixels[i * 4 + 1] = g;
        pixels[i * 4 + 2] = b;
    }
}

void PlainImageInnerBase::fillElement(ColorElementType element, uint8_t value) {
    requireRgba();
    const size_t count = pixels == nullptr ? 0 : pixelCount(*this);
    const auto index = static_cast<size_t>(element);
    for (size_t i = 0; i < count; ++i) {
        pixels[i * 4 + index] = value;
    }
}

void PlainImageInnerBase::fillColorWhereAlpha(const Color& color) {
    requireRgba();
    const size_t count = pixels == nullptr ? 0 : pixelCount(*this);
    const uint8_t bytes[4] = {color.r, color.g, color.b, color.a};
    for (size_t i = 0; i < count; ++i) {
        if (pixels[i * 4 + 3] == color.a) {
            std::memcpy(pixels + i * 4, bytes, 4);
        }
    }
}

void PlainImageInnerBase::fillRgbAlphaFromInvertedElement(uint8_t r, uint8_t g, uint8_t b, ColorElementType element) {
    requireRgba();
    const size_t count = pixels == nullptr ? 0 : pixelCount(*this);
    const auto index = static_cast<size_t>(element);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t alpha = static_cast<uint8_t>(255 - pixels[i * 4 + index]);
        pixels[i * 4] = r;
        pixels[i * 4 + 1] = g;
        pixels[i * 4 + 2] = b;
        pixels[i * 4 + 3] = alpha;
    }
}

void PlainImageInnerBase::andColor(uint32_t value) {
    requireRgba();
    combineBytesWithWord(this, value, [](uint8_t pixel, uint8_t mask) { return static_cast<uint8_t>(pixel & mask); });
}

void PlainImageInnerBase::orColor(uint32_t value) {
    requireRgba();
    combineBytesWithWord(this, value, [](uint8_t pixel, uint8_t mask) { return static_cast<uint8_t>(pixel | mask); });
}

void PlainImageInnerBase::invertRgb() {
    requireRgba();
    const size_t count = pixels == nullptr ? 0 : pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        for (size_t c = 0; c < 3; ++c) {
            pixels[i * 4 + c] = static_cast<uint8_t>(255 - pixels[i * 4 + c]);
        }
    }
}

void PlainImageInnerBase::invertAlpha() {
    requireRgba();
    const size_t count = pixels == nullptr ? 0 : pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        pixels[i * 4 + 3] = static_cast<uint8_t>(255 - pixels[i * 4 + 3]);
    }
}

bool PlainImageInnerBase::isAllMasked(uint32_t value, uint32_t mask) const {
    requireRgba();
    const size_t count = pixels == nullptr ? 0 : pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        if ((loadPixelWord(pixels + i * 4) & mask) != (value & mask)) {
            return false;
        }
    }
    return true;
}

bool PlainImageInnerBase::isAllMaskedInverse(uint32_t value, uint32_t mask) const {
    return isAllMasked(~value, mask);
}

bool PlainImageInnerBase::isAllAlpha(uint8_t alpha) const {
    return isAllElement(ColorElementType::A, alpha);
}

bool PlainImageInnerBase::isAllElement(ColorElementType element, uint8_t value) const {
    requireRgba();
    const size_t count = pixels == nullptr ? 0 : pixelCount(*this);
    const auto index = static_cast<size_t>(element);
    for (size_t i = 0; i < count; ++i) {
        if (pixels[i * 4 + index] != value) {
            return false;
        }
    }
    return true;
}

void PlainImageInnerBase::xorRectangleInto(const Rectangle& sourceArea, PlainImageInnerBase* destination,
                                           const Rectangle& destinationArea) const {
    require4Plane();
    if (destination == nullptr) {
        return;
    }
    destination->require4Plane();
    const Rectangle& s = sourceArea;
    const Rectangle& t = destinationArea;
    if (pixels == nullptr || !isWholeRectangle(s) || s.x < 0 || s.y < 0 || s.x + s.width > static_cast<float>(width) ||
        s.y + s.height > static_cast<float>(height)) {
        return;
    }
    if (destination->pixels == nullptr || !isWholeRectangle(t) || t.x < 0 || t.y < 0 ||
        t.x + t.width > static_cast<float>(destination->width) ||
        t.y + t.height > static_cast<float>(destination->height)) {
        return;
    }
    if (s.width != t.width || s.height != t.height || format != destination->format) {
        return;
    }
    const auto rows = static_cast<int32_t>(s.height);
    const auto rowBytes = static_cast<size_t>(s.width) * kBytesPerPixel;
    for (int32_t r = 0; r < rows; ++r) {
        const uint8_t* from = pixels + (static_cast<size_t>(s.y + r) * width + static_cast<size_t>(s.x)) * 4;
        uint8_t* to = destination->pixels +
                      (static_cast<size_t>(t.y + r) * destination->width + static_cast<size_t>(t.x)) * 4;
        for (size_t i = 0; i < rowBytes; ++i) {
            to[i] ^= from[i];
        }
    }
}

void PlainImageInnerBase::xorRectangleInto(PlainImageInnerBase* destination, const Rectangle& destinationArea) const {
    xorRectangleInto(Rectangle(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), destination,
                     destinationArea);
}

// ---- Rectangle copies, alpha, differences and bounds ----

int32_t PlainImageInnerBase::copyFrom(int32_t destinationX, int32_t destinationY, const PlainImageInnerBase& source,
                                      int32_t sourceX, int32_t sourceY, int32_t width, int32_t height) {
    requireRgba();
    requireRgbaImage(source);
    if (pixels == nullptr || source.pixels == nullptr || width <= 0 || height <= 0) {
        return 0;
    }
    const int64_t requestedSourceRow = static_cast<int64_t>(source.height) - sourceY - height;
    const IntRange sourceColumns = clipRange(sourceX, width, source.width);
    const IntRange sourceRows = clipRange(requestedSourceRow, height, source.height);
    const int64_t destinationRow = static_cast<int64_t>(this->height) - destinationY - height;
    const IntRange destinationColumns = clipRange(destinationX, width, this->width);
    const IntRange destinationRows = clipRange(destinationRow, height, this->height);
    if (sourceColumns.end == sourceColumns.begin || sourceRows.end == sourceRows.begin ||
        destinationColumns.end == destinationColumns.begin || destinationRows.end == destinationRows.begin) {
        return 0;
    }
    for (int32_t k = 0; k < sourceRows.end - sourceRows.begin; ++k) {
        const int64_t row = destinationRow + (sourceRows.begin - requestedSourceRow) + k;
        if (row < 0 || row >= this->height) {
            continue;
        }
        const uint8_t* from = source.pixels + (static_cast<size_t>(sourceRows.begin + k) * source.width) * 4;
        uint8_t* to = pixels + static_cast<size_t>(row) * this->width * 4;
        for (int32_t column = sourceColumns.begin; column < sourceColumns.end; ++column) {
            const int64_t x = static_cast<int64_t>(destinationX) + (column - sourceX);
            if (x >= 0 && x < this->width) {
                std::memcpy(to + x * 4, from + static_cast<size_t>(column) * 4, 4);
            }
        }
    }
    return sourceRows.end - sourceRows.begin;
}

int32_t PlainImageInnerBase::copyFrom(int32_t destinationX, int32_t destinationY,
                                      const std::variant<PlainImageInner<false>, PlainImageInner<true>>& source,
                                      int32_t sourceX, int32_t sourceY, int32_t width, int32_t height) {
    const PlainImageInnerBase& held = source.index() == 0
                                          ? static_cast<const PlainImageInnerBase&>(std::get<0>(source))
                                          : static_cast<const PlainImageInnerBase&>(std::get<1>(source));
    requireRgbaImage(held);
    return copyFrom(destinationX, destinationY, held, sourceX, sourceY, width, height);
}

void PlainImageInnerBase::copyRectangleWithBackground(int32_t destinationX, int32_t destinationY,
                                                      const PlainImageInnerBase& source, int32_t sourceX,
                                                      int32_t sourceY, int32_t width, int32_t height,
                                                      const uint8_t background[4]) {
    requireRgba();
    requireRgbaImage(source);
    if (pixels == nullptr) {
        return;
    }
    const IntRange columns = source.pixels == nullptr ? IntRange{} : clipRange(sourceX, width, source.width);
    const IntRange rows = source.pixels == nullptr ? IntRange{} : clipRange(sourceY, height, source.height);
    const int32_t clippedWidth = columns.end - columns.begin;
    const int32_t clippedHeight = rows.end - rows.begin;
    const IntRange targetColumns = clipRange(destinationX, clippedWidth, this->width);
    const IntRange targetRows = clipRange(destinationY, clippedHeight, this->height);
    fillRgba(background[0], background[1], background[2], background[3]);
    if (clippedWidth <= 0 || clippedHeight <= 0 || targetColumns.end == targetColumns.begin ||
        targetRows.end == targetRows.begin) {
        return;
    }
    for (int32_t y = targetRows.begin; y < targetRows.end; ++y) {
        const int32_t sy = rows.begin + (y - destinationY);
        const int32_t sx = columns.begin + (targetColumns.begin - destinationX);
        std::memcpy(pixels + (static_cast<size_t>(y) * this->width + targetColumns.begin) * 4,
                    source.pixels + (static_cast<size_t>(sy) * source.width + sx) * 4,
                    static_cast<size_t>(targetColumns.end - targetColumns.begin) * 4);
    }
}

void PlainImageInnerBase::unpremultiplyAlpha(const PlainImageInnerBase& source, PlainImageInnerBase* destination) {
    mapColorsByAlpha(source, destination, [](int32_t value, int32_t a) {
        return a == 0 ? uint8_t{0} : static_cast<uint8_t>((value * 255 + a / 2) / a);
    });
}

void PlainImageInnerBase::premultiplyAlpha(const PlainImageInnerBase& source, PlainImageInnerBase* destination) {
    mapColorsByAlpha(source, destination,
                     [](int32_t value, int32_t a) { return static_cast<uint8_t>((value * a + 127) / 255); });
}

void PlainImageInnerBase::premultiplyAlpha() {
    premultiplyAlpha(*this, this);
}

void PlainImageInnerBase::unpremultiplyAlpha() {
    unpremultiplyAlpha(*this, this);
}

void PlainImageInnerBase::premultiplyAlphaInto(PlainImageInnerBase* destination) const {
    requireRgba();
    if (destination == nullptr) {
        return;
    }
    destination->allocatePixels(width, height);
    premultiplyAlpha(*this, destination);
}

void PlainImageInnerBase::multiplyAlphaBy(const PlainImageInnerBase& mask) {
    requireRgba();
    requireRgbaImage(mask);
    if (!sameSizeWithPixels(*this, mask)) {
        return;
    }
    const size_t count = pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        const int32_t m = mask.pixels[i * 4 + 3];
        if (m != 255) {
            pixels[i * 4 + 3] = static_cast<uint8_t>(pixels[i * 4 + 3] * m / 255);
        }
    }
}

void PlainImageInnerBase::lowerAlphaToward(const PlainImageInnerBase& target, const PlainImageInnerBase& mask) {
    requireRgba();
    requireRgbaImage(target);
    requireRgbaImage(mask);
    if (!sameSizeWithPixels(*this, target) || !sameSizeWithPixels(*this, mask)) {
        return;
    }
    const size_t count = pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        const int32_t c = pixels[i * 4 + 3];
        const int32_t d = target.pixels[i * 4 + 3];
        const int32_t e = mask.pixels[i * 4 + 3];
        if (d < c && e != 0) {
            pixels[i * 4 + 3] = static_cast<uint8_t>(c - (c - d) * e / 255);
        }
    }
}

void PlainImageInnerBase::xorInto(int32_t x, int32_t y, int32_t mode, PlainImageInnerBase* destination) const {
    requireRgba();
    if (destination == nullptr) {
        return;
    }
    requireRgbaImage(*destination);
    if (pixels == nullptr || destination->pixels == nullptr || x < 0 || y < 0 ||
        static_cast<int64_t>(x) + width > destination->width || static_cast<int64_t>(y) + height > destination->height) {
        return;
    }
    if (mode < 0 || mode > 2) {
        return;
    }
    for (int32_t row = 0; row < height; ++row) {
        const uint8_t* from = pixels + static_cast<size_t>(row) * width * 4;
        uint8_t* to = destination->pixels + (static_cast<size_t>(y + row) * destination->width + x) * 4;
        for (int32_t column = 0; column < width; ++column) {
            const uint32_t s = loadPixelWord(from + column * 4);
            uint32_t d = loadPixelWord(to + column * 4);
            const bool transparent = d < kAlphaUnit;
            if (mode == 0 && transparent) {
                d = kTransparentWhiteWord;
            } else if (mode == 1 && transparent) {
                d = 0;
            }
            storePixelWord(to + column * 4, d ^ s);
        }
    }
}

void PlainImageInnerBase::convertToScreenTone(const uint8_t color[4], const PlainImageInnerBase& patternSheet,
                                              int32_t orientation) {
    requireRgba();
    requireRgbaImage(patternSheet);
    if (color[3] == 0 || pixels == nullptr || patternSheet.pixels == nullptr) {
        return;
    }
    const int32_t g = patternSheet.width / 16;
    if (g <= 0) {
        return;
    }
    for (int32_t i = 0; i < height; ++i) {
        for (int32_t j = 0; j < width; ++j) {
            uint8_t* p = pixels + (static_cast<size_t>(i) * width + j) * 4;
            if (p[3] == 0) {
                continue;
            }
            uint8_t tinted[3];
            for (int c = 0; c < 3; ++c) {
                tinted[c] = static_cast<uint8_t>(p[c] * color[c] / 255);
            }
            const int32_t l = luminanceA(tinted);
            const int32_t a = p[3] * color[3] / 255;
            const int32_t t = 255 - (255 - l) * a / 255;
            int32_t u = 0;
            int32_t v = 0;
            switch (orientation) {
                case 1:
                    u = g - 1 - (i % g);
                    v = g - 1 - (j % g);
                    break;
                case 2:
                    u = g - 1 - (j % g);
                    v = i % g;
                    break;
                case 3:
                    u = i % g;
                    v = j % g;
                    break;
                default:
                    u = j % g;
                    v = g - 1 - (i % g);
                    break;
            }
            const int32_t column = (t % 16) * g + u;
            const int32_t row = (t / 16) * g + v;
            uint8_t r = 0;
            if (column < patternSheet.width && row < patternSheet.height) {
                r = patternSheet.pixels[(static_cast<size_t>(row) * patternSheet.width + column) * 4];
            }
            p[0] = 0;
            p[1] = 0;
            p[2] = 0;
            p[3] = static_cast<uint8_t>(255 - r);
        }
    }
}

void PlainImageInnerBase::maskWith(const PlainImageInnerBase& mask, const uint8_t outsideColor[4], Rectangle* outBounds) {
    requireRgba();
    requireRgbaImage(mask);
    if (!sameSizeWithPixels(*this, mask)) {
        return;
    }
    int32_t left = width;
    int32_t right = -1;
    int32_t bottom = height;
    int32_t top = -1;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const size_t index = (static_cast<size_t>(y) * width + x) * 4;
            const uint8_t m = mask.pixels[index + 3];
            if (m != 0) {
                pixels[index + 3] = std::min(pixels[index + 3], m);
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::min(bottom, y);
                top = std::max(top, y);
            } else {
                std::memcpy(pixels + index, outsideColor, 4);
            }
        }
    }
    if (outBounds != nullptr) {
        *outBounds = right < 0 ? Rectangle()
                               : Rectangle(static_cast<float>(left), static_cast<float>(bottom),
                                           static_cast<float>(right - left + 1), static_cast<float>(top - bottom + 1));
    }
}

void PlainImageInnerBase::maskWith(const PlainImageInnerBase& mask, Rectangle* outBounds) {
    const uint8_t transparentWhite[4] = {255, 255, 255, 0};
    maskWith(mask, transparentWhite, outBounds);
}

void PlainImageInnerBase::getBoundingRectangle(uint32_t value, uint32_t mask, Rectangle* out) const {
    requireRgba();
    *out = Rectangle();
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const size_t count = pixelCount(*this);
    const uint32_t expected = value & mask;
    const auto differs = [&](size_t index) { return (loadPixelWord(pixels + index * 4) & mask) != expected; };
    size_t first = 0;
    while (first < count && !differs(first)) {
        ++first;
    }
    if (first == count) {
        return;
    }
    size_t last = count - 1;
    while (!differs(last)) {
        --last;
    }
    const auto firstRow = static_cast<int32_t>(first / width);
    const auto lastRow = static_cast<int32_t>(last / width);
    const auto c1 = static_cast<int32_t>(first % width);
    const auto c2 = static_cast<int32_t>(last % width);
    int32_t left = std::min(c1, c2);
    int32_t right = std::max(c1, c2);
    if (!(left == 0 && right == width - 1)) {
        for (int32_t row = firstRow; row <= lastRow; ++row) {
            const size_t base = static_cast<size_t>(row) * width;
            for (int32_t x = 0; x < left; ++x) {
                if (differs(base + x)) {
                    left = x;
                    break;
                }
            }
            for (int32_t x = width - 1; x > right; --x) {
                if (differs(base + x)) {
                    right = x;
                    break;
                }
            }
        }
    }
    *out = Rectangle(static_cast<float>(left), static_cast<float>(firstRow), static_cast<float>(right - left + 1),
                     static_cast<float>(lastRow - firstRow + 1));
}

void PlainImageInnerBase::getBoundingRectangle(uint32_t mask, Rectangle* out) const {
    getBoundingRectangle(0, mask, out);
}

void PlainImageInnerBase::getRowRange(uint32_t value, uint32_t mask, int32_t* outFirstRow, int32_t* outLastRow) const {
    requireRgba();
    *outFirstRow = height;
    *outLastRow = -1;
    if (pixels == nullptr) {
        return;
    }
    const uint32_t expected = value & mask;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = pixels + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x) {
            if ((loadPixelWord(row + x * 4) & mask) != expected) {
                *outFirstRow = std::min(*outFirstRow, y);
                *outLastRow = y;
                break;
            }
        }
    }
}

float PlainImageInnerBase::getLuminance(const uint8_t* pixel) const {
    requireRgba();
    return grayOf(pixel);
}

void PlainImageInnerBase::removeWhiteMatte() {
    requireRgba();
    if (pixels == nullptr) {
        return;
    }
    std::vector<uint8_t> table(256 * 256);
    for (int32_t a = 1; a < 256; ++a) {
        const float fa = static_cast<float>(a) / 255.0f;
        for (int32_t v = 0; v < 256; ++v) {
            const float value = std::clamp((static_cast<float>(v) / 255.0f - 1.0f + fa) / fa, 0.0f, 1.0f);
            table[static_cast<size_t>(a) * 256 + v] = static_cast<uint8_t>(std::lround(value * 255.0f));
        }
    }
    const size_t count = pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        if (p[3] != 0) {
            for (int c = 0; c < 3; ++c) {
                p[c] = table[static_cast<size_t>(p[3]) * 256 + p[c]];
            }
        }
    }
}

void PlainImageInnerBase::clearWhite(int32_t mode) {
    requireRgba();
    const size_t count = pixels == nullptr ? 0 : pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        if (mode == 0) {
            p[3] = static_cast<uint8_t>(std::min<int32_t>(p[3], 255 - luminanceA(p)));
        } else if (mode == 1 || mode == 2) {
            const int32_t l = luminanceBSum(p) / kWeightUnit;
            p[0] = p[1] = p[2] = 0;
            p[3] = static_cast<uint8_t>(std::min<int32_t>(p[3], 255 - l));
        } else if (mode == 3 && p[3] != 0) {
            const int32_t n = std::min({p[0], p[1], p[2]});
            if (n == 255) {
                p[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                p[c] = static_cast<uint8_t>((p[c] - n) * 255 / (255 - n));
            }
            p[3] = static_cast<uint8_t>(p[3] - n * p[3] / 255);
        }
    }
}

void PlainImageInnerBase::clearWhite(const PlainImageInnerBase& mask, int32_t mode) {
    requireRgba();
    requireRgbaImage(mask);
    if (!sameSizeWithPixels(*this, mask)) {
        return;
    }
    const size_t count = pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        const int32_t m = mask.pixels[i * 4 + 3];
        if (m == 0) {
            continue;
        }
        const int32_t a = p[3];
        if (mode == 0) {
            const int32_t l = luminanceA(p);
            p[3] = static_cast<uint8_t>(std::min(a, ((255 - m) * a + (255 - l) * m) / 255));
        } else if (mode == 1) {
            const int32_t l = luminanceBSum(p) / kWeightUnit;
            p[0] = p[1] = p[2] = 0;
            p[3] = static_cast<uint8_t>(std::min(a, ((255 - m) * a + (255 - l) * m) / 255));
        } else if (mode == 2) {
            const auto e = static_cast<int32_t>(static_cast<int64_t>(luminanceBSum(p)) * a / 16581375);
            const int32_t f = m * e / 255;
            const int32_t color = a == f ? e : (255 - m) * e / (a - f);
            p[0] = p[1] = p[2] = static_cast<uint8_t>(color);
            p[3] = static_cast<uint8_t>(a - f);
        } else if (mode == 3 && a != 0) {
            const int32_t n = std::min({p[0], p[1], p[2]}) * m / 255;
            if (n == 255) {
                p[3] = 0;
                continue;
            }
            for (int c = 0; c < 3; ++c) {
                p[c] = static_cast<uint8_t>((p[c] - n) * 255 / (255 - n));
            }
            p[3] = static_cast<uint8_t>(a - a * n / 255);
        }
    }
}

// ---- Resizing and rotation ----

bool PlainImageInnerBase::resizeFrom(const PlainImageInnerBase& source, int32_t width, int32_t height, bool smooth) {
    const int32_t sw = source.width;
    const int32_t sh = source.height;
    if (width == sw && height == sh) {
        return source.copyTo(this);
    }
    if (width >= sw && height >= sh) {
        return smooth ? enlargeSmoothFrom(source, width, height) : enlargeNearestFrom(source, width, height);
    }
    if (width > sw && height < sh) {
        return stretchWidthShrinkHeightFrom(source, width, height);
    }
    if (width <= sw && height > sh) {
        return shrinkWidthStretchHeightFrom(source, width, height);
    }
    return shrinkFrom(source, width, height);
}

bool PlainImageInnerBase::enlargeNearestFrom(const PlainImageInnerBase& source, int32_t width, int32_t height) {
    const int32_t sw = source.width;
    const int32_t sh = source.height;
    if (width < sw || height < sh || source.pixels == nullptr || sw <= 0 || sh <= 0) {
        return false;
    }
    const uint8_t* from = source.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    allocatePixels(width, height);
    uint8_t* to = getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    std::vector<int32_t> sourceColumns(static_cast<size_t>(width));
    for (int32_t x = 0; x < width; ++x) {
        sourceColumns[static_cast<size_t>(x)] = static_cast<int32_t>(static_cast<int64_t>(x) * sw / width);
    }
    for (int32_t y = 0; y < height; ++y) {
        const auto sourceRow = static_cast<int32_t>(static_cast<int64_t>(y) * sh / height);
        const uint8_t* rowPixels = from + static_cast<size_t>(sourceRow) * sw * 4;
        uint8_t* target = to + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x, target += 4) {
            std::memcpy(target, rowPixels + static_cast<size_t>(sourceColumns[static_cast<size_t>(x)]) * 4, 4);
        }
    }
    return true;
}

bool PlainImageInnerBase::enlargeSmoothFrom(const PlainImageInnerBase& source, int32_t width, int32_t height) {
    return enlargeSmooth(source, width, height, nullptr) == 0;
}

int32_t PlainImageInnerBase::enlargeSmoothFrom(const PlainImageInnerBase& source, int32_t width, int32_t height,
                                               const std::shared_ptr<bool>& cancel) {
    return enlargeSmooth(source, width, height, cancel.get());
}

int32_t PlainImageInnerBase::enlargeSmooth(const PlainImageInnerBase& source, int32_t width, int32_t height,
                                           const bool* cancel) {
    const int32_t sw = source.width;
    const int32_t sh = source.height;
    if (width < sw || height < sh || source.pixels == nullptr || sw <= 0 || sh <= 0) {
        return 1;
    }
    const uint8_t* from = source.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    allocatePixels(width, height);
    uint8_t* to = getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    for (int32_t y = 0; y < height; ++y) {
        if (cancel != nullptr && *static_cast<const volatile bool*>(cancel)) {
            return 2;
        }
        const float ry = (static_cast<float>(y) + 0.5f) * static_cast<float>(sh) / static_cast<float>(height) - 0.5f;
        const bool oneRow = ry < 0.0f || ry >= static_cast<float>(sh - 1);
        const int32_t lowerRow = oneRow ? static_cast<int32_t>(std::lroundf(ry)) : static_cast<int32_t>(std::floor(ry));
        const int32_t q = oneRow ? 0 : static_cast<int32_t>((ry - std::floor(ry)) * static_cast<float>(kWeightUnit));
        const uint8_t* lower = from + static_cast<size_t>(std::clamp(lowerRow, 0, sh - 1)) * sw * 4;
        const uint8_t* upper = oneRow ? lower : lower + static_cast<size_t>(sw) * 4;
        uint8_t* target = to + static_cast<size_t>(y) * width * 4;
        for (int32_t x = 0; x < width; ++x, target += 4) {
            const float rx = (static_cast<float>(x) + 0.5f) * static_cast<float>(sw) / static_cast<float>(width) - 0.5f;
            const bool oneColumn = rx < 0.0f || rx >= static_cast<float>(sw - 1);
            const int32_t leftColumn =
                std::clamp(oneColumn ? static_cast<int32_t>(std::lroundf(rx)) : static_cast<int32_t>(std::floor(rx)), 0,
                           sw - 1);
            const int32_t r = oneColumn ? 0 : static_cast<int32_t>((rx - std::floor(rx)) * static_cast<float>(kWeightUnit));
            const uint8_t* p00 = lower + static_cast<size_t>(leftColumn) * 4;
            const uint8_t* p10 = upper + static_cast<size_t>(leftColumn) * 4;
            for (int c = 0; c < 4; ++c) {
                int32_t value = 0;
                if (oneRow && oneColumn) {
                    value = p00[c];
                } else if (oneRow) {
                    value = (p00[c] * (kWeightUnit - r) + p00[c + 4] * r) / kWeightUnit;
                } else if (oneColumn) {
                    value = (p00[c] * (kWeightUnit - q) + p10[c] * q) / kWeightUnit;
                } else {
                    const int64_t top = (static_cast<int64_t>(p10[c]) * (kWeightUnit - r) + int64_t{p10[c + 4]} * r) /
                                        kWeightUnit;
                    const int64_t bottom =
                        (static_cast<int64_t>(p00[c]) * (kWeightUnit - r) + int64_t{p00[c + 4]} * r) / kWeightUnit;
                    value = static_cast<int32_t>((top * q + bottom * (kWeightUnit - q)) / kWeightUnit);
                }
                target[c] = static_cast<uint8_t>(value);
            }
        }
    }
    return 0;
}

bool PlainImageInnerBase::shrinkWidthStretchHeightFrom(const PlainImageInnerBase& source, int32_t width,
                                                       int32_t height) {
    if (width > source.width || height < source.height || width <= 0 || height <= 0 || source.pixels == nullptr) {
        return false;
    }
    const uint8_t* from = source.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    allocatePixels(width, height);
    stretchAndAverageAxes(from, source.width, source.height, getPixelsWithFormat(PixelDataFormat::RGBA8bit), width,
                          height, true);
    return true;
}

bool PlainImageInnerBase::stretchWidthShrinkHeightFrom(const PlainImageInnerBase& source, int32_t width,
                                                       int32_t height) {
    if (width < source.width || height > source.height || width <= 0 || height <= 0 || source.pixels == nullptr) {
        return false;
    }
    const uint8_t* from = source.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    allocatePixels(width, height);
    stretchAndAverageAxes(from, source.width, source.height, getPixelsWithFormat(PixelDataFormat::RGBA8bit), width,
                          height, false);
    return true;
}

bool PlainImageInnerBase::shrinkFrom(const PlainImageInnerBase& source, int32_t width, int32_t height) {
    const int32_t sourceWidth = source.width;
    const int32_t sourceHeight = source.height;
    if (width > sourceWidth || height > sourceHeight || width <= 0 || height <= 0 || source.pixels == nullptr) {
        return false;
    }
    const uint8_t* from = source.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    allocatePixels(width, height);
    uint8_t* to = getPixelsWithFormat(PixelDataFormat::RGBA8bit);

    const float rowStep = static_cast<float>(sourceHeight) / static_cast<float>(height);
    const float columnStep = static_cast<float>(sourceWidth) / static_cast<float>(width);
    // Running positions clamped to the last row and column: those take part only through
    // the single-pixel copy of an empty range.
    float rowPosition = 0.0f;
    int32_t rowStart = 0;
    for (int32_t y = 0; y < height; ++y) {
        rowPosition = std::min(rowPosition + rowStep, static_cast<float>(sourceHeight - 1));
        const auto rowEnd = static_cast<int32_t>(std::floor(rowPosition));
        float columnPosition = 0.0f;
        int32_t columnStart = 0;
        for (int32_t x = 0; x < width; ++x) {
            columnPosition = std::min(columnPosition + columnStep, static_cast<float>(sourceWidth - 1));
            const auto columnEnd = static_cast<int32_t>(std::floor(columnPosition));
            uint8_t* target = to + (static_cast<size_t>(y) * width + x) * kBytesPerPixel;
            if (rowEnd > rowStart && columnEnd > columnStart) {
                uint64_t sums[kBytesPerPixel] = {};
                for (int32_t sy = rowStart; sy < rowEnd; ++sy) {
                    const uint8_t* pixel =
                        from + (static_cast<size_t>(sy) * sourceWidth + columnStart) * kBytesPerPixel;
                    for (int32_t sx = columnStart; sx < columnEnd; ++sx, pixel += kBytesPerPixel) {
                        for (int c = 0; c < kBytesPerPixel; ++c) {
                            sums[c] += pixel[c];
                        }
                    }
                }
                const uint64_t count = static_cast<uint64_t>(rowEnd - rowStart) * (columnEnd - columnStart);
                for (int c = 0; c < kBytesPerPixel; ++c) {
                    target[c] = static_cast<uint8_t>(sums[c] / count);
                }
            } else {
                std::memcpy(target,
                            from + (static_cast<size_t>(rowStart) * sourceWidth + columnStart) * kBytesPerPixel,
                            kBytesPerPixel);
            }
            columnStart = std::max(columnStart, columnEnd);
        }
        rowStart = std::max(rowStart, rowEnd);
    }
    return true;
}

void PlainImageInnerBase::shrinkToHalf(PlainImageInnerBase* destination) const {
    const uint8_t* from = getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    if (destination == nullptr || from == nullptr || width <= 0 || height <= 0) {
        return;
    }
    if (width != 1 && height != 1) {
        const int32_t w = width / 2;
        const int32_t h = height / 2;
        destination->allocatePixels(w, h);
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* row0 = from + static_cast<size_t>(2 * y) * width * 4;
            const uint8_t* row1 = row0 + static_cast<size_t>(width) * 4;
            uint8_t* target = destination->pixels + static_cast<size_t>(y) * w * 4;
            for (int32_t x = 0; x < w; ++x) {
                for (int c = 0; c < 4; ++c) {
                    const int32_t sum = row0[x * 8 + c] + row0[x * 8 + 4 + c] + row1[x * 8 + c] + row1[x * 8 + 4 + c];
                    target[x * 4 + c] = static_cast<uint8_t>(sum / 4);
                }
            }
        }
        return;
    }
    const int32_t w = std::max(width / 2, 1);
    const int32_t h = std::max(height / 2, 1);
    destination->allocatePixels(w, h);
    const size_t sourceCount = pixelCount(*this);
    const size_t count = static_cast<size_t>(w) * h;
    for (size_t k = 0; k < count; ++k) {
        // An odd pixel at the end is averaged with itself so that the read stays in the block.
        const size_t first = std::min(2 * k, sourceCount - 1);
        const size_t second = std::min(2 * k + 1, sourceCount - 1);
        for (int c = 0; c < 4; ++c) {
            destination->pixels[k * 4 + c] = static_cast<uint8_t>((from[first * 4 + c] + from[second * 4 + c]) / 2);
        }
    }
}

bool PlainImageInnerBase::rotateQuarter(const PlainImageInnerBase& source, int32_t turns) {
    if (pixels != nullptr || source.pixels == nullptr) {
        return false;
    }
    getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    const uint8_t* from = source.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    const int32_t sw = source.width;
    const int32_t sh = source.height;
    const bool swap = turns != 2;
    allocatePixels(swap ? sh : sw, swap ? sw : sh);
    for (int32_t y = 0; y < sh; ++y) {
        for (int32_t x = 0; x < sw; ++x) {
            int32_t tx = 0;
            int32_t ty = 0;
            if (turns == 1) {
                tx = sh - 1 - y;
                ty = x;
            } else if (turns == 2) {
                tx = sw - 1 - x;
                ty = sh - 1 - y;
            } else {
                tx = y;
                ty = sw - 1 - x;
            }
            std::memcpy(pixels + (static_cast<size_t>(ty) * width + tx) * 4, from + (static_cast<size_t>(y) * sw + x) * 4,
                        4);
        }
    }
    return true;
}

bool PlainImageInnerBase::rotateFrom(const PlainImageInnerBase& source, int32_t direction) {
    switch (direction) {
        case 0:
            return source.copyTo(this);
        case 1:
            return rotate90From(source);
        case 2:
            return rotate180From(source);
        case 3:
            return rotate270From(source);
        default:
            return false;
    }
}

bool PlainImageInnerBase::rotate90From(const PlainImageInnerBase& source) {
    return rotateQuarter(source, 1);
}

bool PlainImageInnerBase::rotate180From(const PlainImageInnerBase& source) {
    return rotateQuarter(source, 2);
}

bool PlainImageInnerBase::rotate270From(const PlainImageInnerBase& source) {
    return rotateQuarter(source, 3);
}

bool PlainImageInnerBase::cropFrom(const PlainImageInnerBase& source, int32_t x, int32_t y, int32_t width,
                                   int32_t height) {
    if (pixels != nullptr || source.pixels == nullptr) {
        return false;
    }
    getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    const uint8_t* from = source.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    allocatePixels(width, height);
    // Pixels of the rectangle that lie outside the source stay zero.
    for (int32_t row = 0; row < height; ++row) {
        const int64_t sy = static_cast<int64_t>(y) + row;
        if (sy < 0 || sy >= source.height) {
            continue;
        }
        for (int32_t column = 0; column < width; ++column) {
            const int64_t sx = static_cast<int64_t>(x) + column;
            if (sx >= 0 && sx < source.width) {
                std::memcpy(pixels + (static_cast<size_t>(row) * width + column) * 4,
                            from + (static_cast<size_t>(sy) * source.width + static_cast<size_t>(sx)) * 4, 4);
            }
        }
    }
    return true;
}

// ---- Saving turned by quarter turns ----

bool PlainImageInnerBase::save(OutputStream& out, ImageFormat format, int32_t width, int32_t height,
                               const Rectangle& area, int32_t direction, const RlePngOption* option) const {
    const int32_t k = (-direction) & 3;
    Rectangle turnedArea(area);
    int32_t outWidth = width;
    int32_t outHeight = height;
    const uint8_t* outPixels = pixels;
    PlainImageInner<true> turned;
    if (k != 0) {
        turned.rotateFrom(*this, k);
        turned.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
        outPixels = turned.pixels;
        const float x = turnedArea.x;
        const float y = turnedArea.y;
        const float w = turnedArea.width;
        const float h = turnedArea.height;
        const auto fw = static_cast<float>(width);
        const auto fh = static_cast<float>(height);
        if (k == 1) {
            turnedArea.set(fh - (y + h), x, h, w);
        } else if (k == 2) {
            turnedArea.set(fw - (x + w), fh - (y + h), w, h);
        } else {
            turnedArea.set(y, fw - (x + w), h, w);
        }
        if (k != 2) {
            std::swap(outWidth, outHeight);
        }
    }
    if (area.state == Rectangle::kStateEmpty) {
        turnedArea = Rectangle();
    }
    if (format == ImageFormat::RlePng) {
        return ImageIO::saveAsRlePng(out, outWidth, outHeight, turnedArea, outPixels, option);
    }
    return ImageIO::saveImage(out, format, outWidth, outHeight, outPixels, 0, 1.0f);
}

bool PlainImageInnerBase::save(OutputStream& out, ImageFormat format, const Rectangle& area, int32_t direction) const {
    return save(out, format, width, height, area, direction, nullptr);
}

// ---- Output pixel formats and gray levels ----

bool PlainImageInnerBase::convertPixelFormat(int32_t format, PlainImageInnerBase* destination,
                                             ColorSpaceTransform* transform) const {
    requireRgba();
    const auto target = static_cast<PixelDataFormat>(format);
    if (target == PixelDataFormat::CMYK8bit) {
        if (transform == nullptr) {
            throw Exception(kErrorInvalidParameter, U"A colour-space transform is needed for CMYK8bit.");
        }
        uint8_t* to = destination->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
        if (pixels != nullptr && to != nullptr &&
            !transform->transform(pixels, to, width * height)) {
            return false;
        }
    } else if (target == PixelDataFormat::Gray8bit || target == PixelDataFormat::GrayAlpha8bit) {
        if (destination->width == width && destination->height == height) {
            uint8_t* to = destination->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
            const size_t count = (pixels == nullptr || to == nullptr) ? 0 : pixelCount(*this);
            for (size_t i = 0; i < count; ++i) {
                const auto gray = static_cast<uint8_t>(std::roundf(grayOf(pixels + i * 4) * 255.0f));
                const uint8_t alpha = pixels[i * 4 + 3];
                to[i * 4] = to[i * 4 + 1] = to[i * 4 + 2] = gray;
                to[i * 4 + 3] = alpha;
            }
        }
    } else if (target == PixelDataFormat::Gray1bit) {
        binarize(kGray1bitThreshold, destination);
    }
    destination->packToFormat(format, destination);
    return true;
}

void PlainImageInnerBase::packToFormat(int32_t format, PlainImageInnerBase* destination) const {
    requireRgba();
    if (pixels == nullptr || destination == nullptr || destination->width != width ||
        destination->height != height || destination->pixels == nullptr) {
        return;
    }
    const auto target = static_cast<PixelDataFormat>(format);
    if (destination->pixels == pixels &&
        (target == PixelDataFormat::RGBA8bit || target == PixelDataFormat::CMYK8bit)) {
        destination->format = target;
        return;
    }
    uint8_t* to = destination->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    const size_t count = pixelCount(*this);
    const int32_t model = format >> 8;
    size_t write = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = pixels + i * 4;
        uint8_t held[4];
        std::memcpy(held, p, 4);
        switch (model) {
            case 0:
                to[write++] = held[0];
                to[write++] = held[1];
                to[write++] = held[2];
                break;
            case 1:
            case 2:
                std::memcpy(to + write, held, 4);
                write += 4;
                break;
            case 4:
                to[write++] = held[0];
                to[write++] = held[3];
                break;
            default:
                to[write++] = held[0];
                break;
        }
    }
    if (target == PixelDataFormat::Gray1bit) {
        const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
        for (int32_t y = 0; y < height; ++y) {
            const size_t rowStart = static_cast<size_t>(y) * width;
            uint8_t* outRow = to + static_cast<size_t>(y) * rowBytes;
            // Packed bytes of row y end before gray byte rowStart + 8 × k is read again.
            for (size_t k = 0; k < rowBytes; ++k) {
                uint8_t byte = 0;
                for (size_t bit = 0; bit < 8; ++bit) {
                    const size_t x = k * 8 + bit;
                    if (x < static_cast<size_t>(width) && to[rowStart + x] == 255) {
                        byte = static_cast<uint8_t>(byte | (0x80 >> bit));
                    }
                }
                outRow[k] = byte;
            }
        }
    }
    destination->format = target;
}

void PlainImageInnerBase::binarize(float threshold, PlainImageInnerBase* destination) const {
    requireRgba();
    if (destination == nullptr || destination->width != width || destination->height != height) {
        return;
    }
    uint8_t* to = destination->getPixelsWithFormat(PixelDataFormat::RGBA8bit);
    const size_t count = (pixels == nullptr || to == nullptr) ? 0 : pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t level = (1.0f - grayOf(pixels + i * 4)) > threshold ? 0 : 255;
        const uint8_t alpha = pixels[i * 4 + 3];
        to[i * 4] = to[i * 4 + 1] = to[i * 4 + 2] = level;
        to[i * 4 + 3] = alpha;
    }
}

void PlainImageInnerBase::calculateGrayHistogram(int32_t histogram[256]) const {
    requireRgba();
    std::fill(histogram, histogram + 256, 0);
    const size_t count = pixels == nullptr ? 0 : pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = pixels + i * 4;
        const float level = static_cast<float>(p[1]) * kLuminanceC[1] + static_cast<float>(p[0]) * kLuminanceC[0] +
                            static_cast<float>(p[2]) * kLuminanceC[2];
        histogram[std::min(static_cast<int32_t>(level), 255)] += 1;
    }
}

int32_t PlainImageInnerBase::calculateGrayThreshold(int32_t percent) const {
    int32_t histogram[256];
    calculateGrayHistogram(histogram);
    const int32_t n = width * height;
    const int32_t top = (n * percent + 99) / 100;
    const int32_t bottom = (n * (100 - percent) + 99) / 100;
    int32_t highSum = 0;
    int32_t high = 255;
    for (int32_t level = 255; level >= 0 && highSum < top; --level) {
        highSum += histogram[level];
        high = level;
    }
    int32_t lowSum = 0;
    int32_t low = -1;
    for (int32_t level = 0; level < 256 && lowSum < bottom; ++level) {
        lowSum += histogram[level];
        low = level;
    }
    return std::abs(highSum - top) < std::abs(lowSum - bottom) ? high : low;
}

void PlainImageInnerBase::rotateHue(int16_t degrees) {
    requireRgba();
    const int32_t angle = (degrees % 360 + 360) % 360;
    const float fraction = static_cast<float>(angle) / 360.0f;
    const size_t count = pixels == nullptr ? 0 : pixelCount(*this);
    for (size_t i = 0; i < count; ++i) {
        uint8_t* p = pixels + i * 4;
        IntColor color{p[0], p[1], p[2], p[3]};
        float hue = 0.0f;
        float saturation = 0.0f;
        float lightness = 0.0f;
        color.toHsl(hue, saturation, lightness);
        hue = std::fmod(hue + 1.0f + fraction, 1.0f);
        IntColor::fromHsl(hue, saturation, lightness, color);
        p[0] = static_cast<uint8_t>(color.r);
        p[1] = static_cast<uint8_t>(color.g);
        p[2] = static_cast<uint8_t>(color.b);
    }
}

// ---- Layer compositing ----

namespace {

// Channel-wise blend results B(Cb, Cs); whole-colour ones work on the r, g, b of IntColor.
struct ChannelBlend {
    static constexpr bool kClampHigh = false;
    static constexpr bool kClampLow = false;
};

template <typename Rule>
struct PerChannel : ChannelBlend {
    static void apply(const IntColor& cb, const IntColor& cs, IntColor& out) {
        out.r = Rule::channel(cb.r, cs.r);
        out.g = Rule::channel(cb.g, cs.g);
        out.b = Rule::channel(cb.b, cs.b);
    }
};

struct NormalRule {
    static int32_t channel(int32_t, int32_t cs) { return cs; }
};
struct AddRule {
    static int32_t channel(int32_t cb, int32_t cs) { return cs + cb; }
};
struct SubtractRule {
    static int32_t channel(int32_t cb, int32_t cs) { return cb - cs; }
};
struct MultiplyRule {
    static int32_t channel(int32_t cb, int32_t cs) { return cs * cb / 255; }
};
struct ScreenRule {
    static int32_t channel(int32_t cb, int32_t cs) { return 255 - (255 - cs) * (255 - cb) / 255; }
};
struct OverlayRule {
    static int32_t channel(int32_t cb, int32_t cs) {
        return cb >= 128 ? 255 - 2 * (255 - cs) * (255 - cb) / 255 : 2 * cs * cb / 255;
    }
};
struct DarkenRule {
    static int32_t channel(int32_t cb, int32_t cs) { return std::min(cs, cb); }
};
struct ColorBurnRule {
    static int32_t channel(int32_t cb, int32_t cs) { return cs == 0 ? 0 : 255 - std::min(255, (65025 - 255 * cb) / cs); }
};
struct LinearBurnRule {
    static int32_t channel(int32_t cb, int32_t cs) { return std::max(0, cs + cb - 255); }
};
struct LightenRule {
    static int32_t channel(int32_t cb, int32_t cs) { return std::max(cs, cb); }
};
struct ColorDodgeRule {
    static int32_t channel(int32_t cb, int32_t cs) { return cs == 255 ? 255 : std::min(255, 255 * cb / (255 - cs)); }
};
struct LinearDodgeRule {
    static int32_t channel(int32_t cb, int32_t cs) { return std::min(255, cs + cb); }
};
struct SoftLightRule {
    static int32_t channel(int32_t cb, int32_t cs) {
        if (cs < 128) {
            return cb * (510 * cs + (255 - 2 * cs) * cb) / 65025;
        }
        const auto q = static_cast<int32_t>(std::sqrt(static_cast<float>(cb) / 255.0f) * 255.0f);
        return (2 * (255 - cs) * cb + (2 * cs - 255) * q) / 255;
    }
};
struct HardLightRule {
    static int32_t channel(int32_t cb, int32_t cs) {
        return cs >= 128 ? 255 - 2 * (255 - cs) * (255 - cb) / 255 : 2 * cs * cb / 255;
    }
};
struct VividLightRule {
    static int32_t channel(int32_t cb, int32_t cs) {
        if (cs >= 128) {
            return cs == 255 ? 255 : std::min(255, 255 * cb / (255 - cs));
        }
        return cs == 0 ? 0 : 255 - std::min(255, (65025 - 255 * cb) / cs);
    }
};
struct VividLight2Rule {
    static int32_t channel(int32_t cb, int32_t cs) {
        if (cs >= 128) {
            return cs == 255 ? 255 : std::min(255, 255 * cb / (510 - 2 * cs));
        }
        return cs == 0 ? 0 : 255 - std::min(255, (65025 - 255 * cb) / (2 * cs));
    }
};
struct LinearLightRule {
    static int32_t channel(int32_t cb, int32_t cs) { return std::clamp(cb + 2 * cs - 255, 0, 255); }
};
struct PinLightRule {
    static int32_t channel(int32_t cb, int32_t cs) { return cs >= 128 ? std::max(cb, 2 * cs - 255) : std::min(2 * cs, cb); }
};
struct HardMixRule {
    static int32_t channel(int32_t cb, int32_t cs) { return VividLightRule::channel(cb, cs) < 128 ? 0 : 255; }
};
struct HardMix2Rule {
    static int32_t channel(int32_t cb, int32_t cs) { return VividLight2Rule::channel(cb, cs) < 128 ? 0 : 255; }
};
struct InvertRule {
    static int32_t channel(int32_t cb, int32_t) { return 255 - cb; }
};
struct DifferenceRule {
    static int32_t channel(int32_t cb, int32_t cs) { return std::abs(cs - cb); }
};
struct ExclusionRule {
    static int32_t channel(int32_t cb, int32_t cs) { return (255 * (cs + cb) - 2 * cs * cb) / 255; }
};
struct DivideRule {
    static int32_t channel(int32_t cb, int32_t cs) { return cs == 0 ? 255 : std::min(255, 255 * cb / cs); }
};

struct AddBlend : PerChannel<AddRule> {
    static constexpr bool kClampHigh = true;
};
struct SubtractBlend : PerChannel<SubtractRule> {
    static constexpr bool kClampLow = true;
};

float colorWeight(const IntColor& c) {
    return (0.5914675f * static_cast<float>(c.g) + 0.2960382f * static_cast<float>(c.r)) +
           0.1124943f * static_cast<float>(c.b);
}

struct DarkerColorBlend : ChannelBlend {
    static void apply(const IntColor& cb, const IntColor& cs, IntColor& out) {
        out = colorWeight(cs) > colorWeight(cb) ? cb : cs;
    }
};
struct LighterColorBlend : ChannelBlend {
    static void apply(const IntColor& cb, const IntColor& cs, IntColor& out) {
        out = colorWeight(cb) > colorWeight(cs) ? cb : cs;
    }
};

struct Hsl {
    float h = 0.0f;
    float s = 0.0f;
    float l = 0.0f;
};

Hsl toHsl(const IntColor& c) {
    Hsl hsl;
    c.toHsl(hsl.h, hsl.s, hsl.l);
    return hsl;
}

struct HueBlend : ChannelBlend {
    static void apply(const IntColor& cb, const IntColor& cs, IntColor& out) {
        const Hsl b = toHsl(cb);
        IntColor::fromHsl(toHsl(cs).h, b.s, b.l, out);
    }
};
struct SaturationBlend : ChannelBlend {
    static void apply(const IntColor& cb, const IntColor& cs, IntColor& out) {
        const Hsl b = toHsl(cb);
        IntColor::fromHsl(b.h, toHsl(cs).s, b.l, out);
    }
};
struct ColorBlend : ChannelBlend {
    static void apply(const IntColor& cb, const IntColor& cs, IntColor& out) {
        const Hsl s = toHsl(cs);
        IntColor::fromHsl(s.h, s.s, toHsl(cb).l, out);
    }
};
struct LuminosityBlend : ChannelBlend {
    static void apply(const IntColor& cb, const IntColor& cs, IntColor& out) {
        const Hsl b = toHsl(cb);
        IntColor::fromHsl(b.h, b.s, toHsl(cs).l, out);
    }
};
struct Hue2Blend : ChannelBlend {
    static void apply(const IntColor& cb, const IntColor& cs, IntColor& out) {
        out = cs;
        out.setSaturation(cb.getSaturation());
        out.setLuminosity(cb.getLuminosity());
    }
};
struct Saturation2Blend : ChannelBlend {
    static void apply(const IntColor& cb, const IntColor& cs, IntColor& out) {
        out = cb;
        out.setSaturation(cs.getSaturation());
        out.setLuminosity(cb.getLuminosity());
    }
};
struct Color2Blend : ChannelBlend {
    static void apply(const IntColor& cb, const IntColor& cs, IntColor& out) {
        out = cs;
        out.setLuminosity(cb.getLuminosity());
    }
};
struct Luminosity2Blend : ChannelBlend {
    static void apply(const IntColor& cb, const IntColor& cs, IntColor& out) {
        out = cb;
        out.setLuminosity(cs.getLuminosity());
    }
};

template <typename Blend>
int32_t limitComposite(int32_t value) {
    if constexpr (Blend::kClampHigh) {
        value = std::min(value, 255);
    }
    if constexpr (Blend::kClampLow) {
        value = std::max(value, 0);
    }
    return value;
}

}  // namespace

template <typename Blend>
void PlainImageInnerBase::composePixels(PlainImageInnerBase& destination, const PlainImageInnerBase* mask,
                                        const Color& color, uint32_t backdropOpacity, bool clipped,
                                        bool applyBackdropOpacity) const {
    const int64_t n = static_cast<int64_t>(width) * height;
    const int32_t o = static_cast<int32_t>(backdropOpacity & 0xFF);
    for (int64_t i = 0; i < n; ++i) {
        const uint8_t* s = pixels + i * 4;
        uint8_t* d = destination.pixels + i * 4;
        const int32_t m = mask != nullptr ? mask->pixels[i * 4 + 3] : 255;
        const int32_t dAlpha = d[3];
        if (s[3] == 0 || m == 0) {
            if (!clipped || applyBackdropOpacity) {
                d[3] = static_cast<uint8_t>(dAlpha * o / 255);
            }
            continue;
        }
        const IntColor cs{s[0] * color.r / 255, s[1] * color.g / 255, s[2] * color.b / 255, 0};
        int32_t as = s[3] * color.a / 255;
        if (mask != nullptr) {
            as = as * m / 255;
        }
        const int32_t ab = dAlpha * o / 255;
        if (ab == 0) {
            d[0] = static_cast<uint8_t>(cs.r);
            d[1] = static_cast<uint8_t>(cs.g);
            d[2] = static_cast<uint8_t>(cs.b);
            if (!clipped) {
                d[3] = static_cast<uint8_t>(as);
            } else if (applyBackdropOpacity) {
                d[3] = 0;
            }
            continue;
        }
        const IntColor cb{d[0], d[1], d[2], 0};
        IntColor blended;
        Blend::apply(cb, cs, blended);
        const int32_t bs[3] = {blended.r, blended.g, blended.b};
        const int32_t sources[3] = {cs.r, cs.g, cs.b};
        if (!clipped) {
            const int32_t total = 65025 - (255 - ab) * (255 - as);
            for (int c = 0; c < 3; ++c) {
                const int32_t v =
                    ((255 - ab) * as * sources[c] + (255 - as) * ab * d[c] + as * ab * bs[c]) / total;
                d[c] = static_cast<uint8_t>(limitComposite<Blend>(v));
            }
            d[3] = static_cast<uint8_t>(total / 255);
        } else {
            for (int c = 0; c < 3; ++c) {
                const int32_t v = ((255 - as) * d[c] + as * bs[c]) / 255;
                d[c] = static_cast<uint8_t>(limitComposite<Blend>(v));
            }
            if (applyBackdropOpacity) {
                d[3] = static_cast<uint8_t>(ab);
            }
        }
    }
}

void PlainImageInnerBase::compose(PlainImageInnerBase& destination, const PlainImageInnerBase* mask,
                                  const Color& color, PixelBlendType type, uint32_t backdropOpacity, bool clipped,
                                  bool applyBackdropOpacity) const {
    requireRgba();
    requireRgbaImage(destination);
    if (mask != nullptr) {
        requireRgbaImage(*mask);
    }
    if (pixels == nullptr || width != destination.width || height != destination.height ||
        destination.pixels == nullptr || color.a == 0) {
        return;
    }
    // A mask of another size is treated like a size difference: nothing is composed.
    if (mask != nullptr && (mask->pixels == nullptr || mask->width != width || mask->height != height)) {
        return;
    }
    const auto run = [&](auto blend) {
        composePixels<decltype(blend)>(destination, mask, color, backdropOpacity, clipped, applyBackdropOpacity);
    };
    switch (type) {
        case PixelBlendType::Add: run(AddBlend{}); break;
        case PixelBlendType::Subtract: run(SubtractBlend{}); break;
        case PixelBlendType::Multiply: run(PerChannel<MultiplyRule>{}); break;
        case PixelBlendType::Screen: run(PerChannel<ScreenRule>{}); break;
        case PixelBlendType::Overlay: run(PerChannel<OverlayRule>{}); break;
        case PixelBlendType::Darken: run(PerChannel<DarkenRule>{}); break;
        case PixelBlendType::ColorBurn: run(PerChannel<ColorBurnRule>{}); break;
        case PixelBlendType::LinearBurn: run(PerChannel<LinearBurnRule>{}); break;
        case PixelBlendType::DarkerColor: run(DarkerColorBlend{}); break;
        case PixelBlendType::Lighten: run(PerChannel<LightenRule>{}); break;
        case PixelBlendType::ColorDodge: run(PerChannel<ColorDodgeRule>{}); break;
        case PixelBlendType::LinearDodge: run(PerChannel<LinearDodgeRule>{}); break;
        case PixelBlendType::LighterColor: run(LighterColorBlend{}); break;
        case PixelBlendType::SoftLight: run(PerChannel<SoftLightRule>{}); break;
        case PixelBlendType::HardLight: run(PerChannel<HardLightRule>{}); break;
        case PixelBlendType::VividLight: run(PerChannel<VividLightRule>{}); break;
        case PixelBlendType::VividLight2: run(PerChannel<VividLight2Rule>{}); break;
        case PixelBlendType::LinearLight: run(PerChannel<LinearLightRule>{}); break;
        case PixelBlendType::PinLight: run(PerChannel<PinLightRule>{}); break;
        case PixelBlendType::HardMix: run(PerChannel<HardMixRule>{}); break;
        case PixelBlendType::HardMix2: run(PerChannel<HardMix2Rule>{}); break;
        case PixelBlendType::Invert: run(PerChannel<InvertRule>{}); break;
        case PixelBlendType::Difference: run(PerChannel<DifferenceRule>{}); break;
        case PixelBlendType::Exclusion: run(PerChannel<ExclusionRule>{}); break;
        case PixelBlendType::Divide: run(PerChannel<DivideRule>{}); break;
        case PixelBlendType::Hue: run(HueBlend{}); break;
        case PixelBlendType::Hue2: run(Hue2Blend{}); break;
        case PixelBlendType::Saturation: run(SaturationBlend{}); break;
        case PixelBlendType::Saturation2: run(Saturation2Blend{}); break;
        case PixelBlendType::Color: run(ColorBlend{}); break;
        case PixelBlendType::Color2: run(Color2Blend{}); break;
        case PixelBlendType::Luminosity: run(LuminosityBlend{}); break;
        case PixelBlendType::Luminosity2: run(Luminosity2Blend{}); break;
        default: run(PerChannel<NormalRule>{}); break;
    }
}

void PlainImageInnerBase::composeOnto(PlainImageInnerBase& destination, const Color& color, PixelBlendType type,
                                      uint32_t backdropOpacity) const {
    compose(destination, nullptr, color, type, backdropOpacity, false, false);
}

void PlainImageInnerBase::composeClippedOnto(PlainImageInnerBase& destination, const Color& color,
                                             PixelBlendType type, uint32_t backdropOpacity,
                                             bool applyBackdropOpacity) const {
    compose(destination, nullptr, color, type, backdropOpacity, true, applyBackdropOpacity);
}

void PlainImageInnerBase::composeOntoWithMask(PlainImageInnerBase& destination, const PlainImageInnerBase& mask,
                                              const Color& color, PixelBlendType type,
                                              uint32_t backdropOpacity) const {
    compose(destination, &mask, color, type, backdropOpacity, false, false);
}

void PlainImageInnerBase::composeClippedOntoWithMask(PlainImageInnerBase& destination,
                                                     const PlainImageInnerBase& mask, const Color& color,
                                                     PixelBlendType type, uint32_t backdropOpacity,
                                                     bool applyBackdropOpacity) const {
    compose(destination, &mask, color, type, backdropOpacity, true, applyBackdropOpacity);
}

// ---- Lines, circles and polygons ----

namespace {

// Walks the points of a line: calls visit(k, t, rounded) where t is the stepping coordinate
// and rounded the other one; steep selects which is which. Stops when visit returns false.
template <typename Visit>
void walkLine(float x0, float y0, float x1, float y1, Visit visit) {
    const int32_t dx = truncateToInt(x1 - x0);
    const int32_t dy = truncateToInt(y1 - y0);
    // An extent no integer holds (NaN, infinite, past 32 bits) has no points to count.
    if (dx == std::numeric_limits<int32_t>::min() || dy == std::numeric_limits<int32_t>::min()) {
        return;
    }
    const bool steep = std::abs(dx) < std::abs(dy);
    const int32_t steps = steep ? std::abs(dy) : std::abs(dx);
    const int32_t s = (steep ? dy : dx) >= 0 ? 1 : -1;
    const float start = steep ? y0 : x0;
    const float other = steep ? x0 : y0;
    const float slope = steep ? static_cast<float>(dx) : static_cast<float>(dy);
    const float run = steep ? static_cast<float>(dy) : static_cast<float>(dx);
    for (int32_t k = 0; k <= steps; ++k) {
        const float t = start + static_cast<float>(k * s) + 0.5f;
        const int32_t stepped = truncateToInt(t);
        const int32_t rounded = roundToInt((t - start - 0.5f) * slope / run + other);
        const int32_t x = steep ? rounded : stepped;
        const int32_t y = steep ? stepped : rounded;
        if (!visit(steep, x, y)) {
            return;
        }
    }
}

}  // namespace

void PlainImageInnerBase::traceLine(const Vector& from, const Vector& to, const PointCallback& callback) const {
    require4Plane();
    if (truncateToInt(to.x - from.x) == 0 && truncateToInt(to.y - from.y) == 0) {
        callback(roundToInt(from.x), roundToInt(from.y));
        return;
    }
    walkLine(from.x, from.y, to.x, to.y, [&](bool, int32_t x, int32_t y) { return callback(x, y) >= 0; });
}

void PlainImageInnerBase::traceLineFourConnected(const Vector& from, const Vector& to,
                                                 const PointCallback& callback) const {
    require4Plane();
    if (truncateToInt(to.x - from.x) == 0 && truncateToInt(to.y - from.y) == 0) {
        callback(roundToInt(from.x), roundToInt(from.y));
        return;
    }
    bool first = true;
    int32_t previousX = 0;
    int32_t previousY = 0;
    walkLine(from.x, from.y, to.x, to.y, [&](bool steep, int32_t x, int32_t y) {
        if (!first) {
            if (steep && x != previousX) {
                if (callback(previousX, y) < 0) {
                    return false;
                }
            } else if (!steep && y != previousY) {
                if (callback(x, previousY) < 0) {
                    return false;
                }
            }
        }
        first = false;
        previousX = x;
        previousY = y;
        return callback(x, y) >= 0;
    });
}

void PlainImageInnerBase::traceLineSegments(const Vector2i& from, const Vector2i& to,
                                            const SegmentCallback& callback) const {
    require4Plane();
    if (from == to) {
        callback(from, from);
        return;
    }
    Vector2i previous = from;
    walkLine(static_cast<float>(from.x), static_cast<float>(from.y), static_cast<float>(to.x),
             static_cast<float>(to.y), [&](bool, int32_t x, int32_t y) {
                 const Vector2i point(x, y);
                 const int32_t result = callback(previous, point);
                 previous = point;
                 return result >= 0;
             });
}

template <typename Emit>
void PlainImageInnerBase::stepCircle(int32_t centerX, int32_t centerY, int32_t diameter, float diameterSquared,
                                     Emit emit) {
    const int32_t e = diameter % 2 == 0 ? 1 : 0;
    const int32_t centerX2 = centerX + e;
    const int32_t centerY2 = centerY + e;
    int64_t r = diameter / 2 + 1;
    int64_t i = 0;
    do {
        const float outer = std::fabs(static_cast<float>(4 * (r * r + i * i)) - diameterSquared);
        const float inner = std::fabs(static_cast<float>(4 * (r - 1) * (r - 1) + 4 * i * i) - diameterSquared);
        if (outer > inner) {
            --r;
        }
        if (!emit(centerX, centerY, centerX2, centerY2, static_cast<int32_t>(r), static_cast<int32_t>(i))) {
            return;
        }
        ++i;
    } while (i <= r);
}

void PlainImageInnerBase::traceCircle(const Vector2i& center, int32_t diameter, const PointCallback& callback) const {
    require4Plane();
    const auto squared = static_cast<float>(static_cast<int64_t>(diameter) * diameter);
    stepCircle(center.x, center.y, diameter, squared,
               [&](int32_t x, int32_t y, int32_t x2, int32_t y2, int32_t r, int32_t i) {
                   const int32_t points[8][2] = {{x2 - r, y + i}, {x + r, y + i},  {x2 - i, y + r},
                                                 {x + i, y + r},  {x2 - r, y2 - i}, {x + r, y2 - i},
                                                 {x2 - i, y2 - r}, {x + i, y2 - r}};
                   for (const auto& point : points) {
                       if (callback(point[0], point[1]) < 0) {
                           return false;
                       }
                   }
                   return true;
               });
}

void PlainImageInnerBase::drawLine(const Vector2i& from, const Vector2i& to, const Color& color, bool replace) {
    requireRgba();
    const bool opaque = replace || color.a == 255;
    const IntColor source{color.r, color.g, color.b, color.a};
    traceLine(Vector(static_cast<float>(from.x), static_cast<float>(from.y)),
              Vector(static_cast<float>(to.x), static_cast<float>(to.y)), [&](int32_t x, int32_t y) {
                  if (pixels == nullptr || x < 0 || y < 0 || x >= width || y >= height) {
                      return 0;
                  }
                  uint8_t* p = pixels + (static_cast<size_t>(y) * width + x) * 4;
                  if (opaque) {
                      p[0] = color.r;
                      p[1] = color.g;
                      p[2] = color.b;
                      p[3] = color.a;
                      return 0;
                  }
                  IntColor backdrop{p[0], p[1], p[2], p[3]};
                  backdrop.compose(source, source);
                  p[0] = static_cast<uint8_t>(backdrop.r);
                  p[1] = static_cast<uint8_t>(backdrop.g);
                  p[2] = static_cast<uint8_t>(backdrop.b);
                  p[3] = static_cast<uint8_t>(backdrop.a);
                  return 0;
              });
}

void PlainImageInnerBase::drawLineElement(const Vector2i& from, const Vector2i& to, ColorElementType element,
                                          uint8_t value) {
    requireRgba();
    const auto index = static_cast<size_t>(element);
    traceLine(Vector(static_cast<float>(from.x), static_cast<float>(from.y)),
              Vector(static_cast<float>(to.x), static_cast<float>(to.y)), [&](int32_t x, int32_t y) {
                  if (pixels != nullptr && x >= 0 && y >= 0 && x < width && y < height) {
                      pixels[(static_cast<size_t>(y) * width + x) * 4 + index] = value;
                  }
                  return 0;
              });
}

void PlainImageInnerBase::fillSpan(int32_t xStart, int32_t xEnd, int32_t y, const uint8_t color[4]) {
    requireRgba();
    if (pixels == nullptr || y < 0 || y >= height || xStart >= width || xEnd == std::numeric_limits<int32_t>::max()) {
        return;
    }
    const int32_t begin = std::max(xStart, 0);
    const int32_t end = std::min(width - 1, xEnd);
    const int32_t a = color[3];
    uint8_t* row = pixels + static_cast<size_t>(y) * width * 4;
    for (int32_t x = begin; x <= end; ++x) {
        uint8_t* p = row + x * 4;
        if (a == 255) {
            std::memcpy(p, color, 4);
            continue;
        }
        const int32_t n = (65025 - (255 - p[3]) * (255 - a)) / 255;
        const int32_t w = n == 0 ? 127 : a * 255 / n;
        for (int c = 0; c < 3; ++c) {
            p[c] = static_cast<uint8_t>((w * color[c] + (255 - w) * p[c]) / 255);
        }
        p[3] = static_cast<uint8_t>(n);
    }
}

void PlainImageInnerBase::fillSpanElement(int32_t xStart, int32_t xEnd, int32_t y, ColorElementType element,
                                          uint8_t value) {
    requireRgba();
    if (pixels == nullptr || y < 0 || y >= height || xStart >= width || xEnd == std::numeric_limits<int32_t>::max()) {
        return;
    }
    const auto index = static_cast<size_t>(element);
    uint8_t* row = pixels + static_cast<size_t>(y) * width * 4;
    for (int32_t x = std::max(xStart, 0); x <= std::min(width - 1, xEnd); ++x) {
        row[x * 4 + index] = value;
    }
}

void PlainImageInnerBase::fillCircle(float x, float y, float diameter, const Color& color) {
    requireRgba();
    const uint8_t bytes[4] = {color.r, color.g, color.b, color.a};
    // Centre and radius can each come near the 32-bit limits (or be the smallest integer, for NaN):
    // the span ends are summed in 64 bits and only what lies on the image reaches fillSpan.
    auto span = [&](int64_t xStart, int64_t xEnd, int64_t row) {
        if (row < 0 || row >= height || xStart >= width || xEnd < 0) {
            return;
        }
        fillSpan(static_cast<int32_t>(std::max<int64_t>(xStart, 0)),
                 static_cast<int32_t>(std::min<int64_t>(xEnd, width - 1)), static_cast<int32_t>(row), bytes);
    };
    stepCircle(truncateToInt(x), truncateToInt(y), truncateToInt(diameter), diameter * diameter,
               [&](int64_t cx, int64_t cy, int64_t cx2, int64_t cy2, int64_t r, int64_t i) {
                   span(cx2 - r, cx + r, cy + i);
                   span(cx2 - i, cx + i, cy + r);
                   span(cx2 - r, cx + r, cy2 - i);
                   span(cx2 - i, cx + i, cy2 - r);
                   return true;
               });
}

void PlainImageInnerBase::fillCircleElement(const Vector2i& center, int32_t diameter, ColorElementType element,
                                            uint8_t value) {
    requireRgba();
    const auto squared = static_cast<float>(static_cast<int64_t>(diameter) * diameter);
    stepCircle(center.x, center.y, diameter, squared,
               [&](int32_t cx, int32_t cy, int32_t cx2, int32_t cy2, int32_t r, int32_t i) {
                   fillSpanElement(cx2 - r, cx + r, cy + i, element, value);
                   fillSpanElement(cx2 - i, cx + i, cy + r, element, value);
                   fillSpanElement(cx2 - r, cx + r, cy2 - i, element, value);
                   fillSpanElement(cx2 - i, cx + i, cy2 - r, element, value);
                   return true;
               });
}

void PlainImageInnerBase::fillPolygonElement(const std::vector<Vector>& points, ColorElementType element,
                                             uint8_t value, bool includeRight) {
    requireRgba();
    if (points.size() < 2) {
        return;
    }
    struct Edge {
        float x = 0.0f;
        float yMin = 0.0f;
        float yMax = 0.0f;
        float dxdy = 0.0f;
    };
    std::vector<Edge> edges;
    edges.reserve(points.size());
    float left = points[0].x;
    float right = points[0].x;
    float top = points[0].y;
    float bottom = points[0].y;
    for (size_t k = 0; k + 1 < points.size(); ++k) {
        const Vector& a = points[k];
        const Vector& b = points[k + 1];
        left = std::min(left, a.x);
        right = std::max(right, a.x);
        top = std::min(top, a.y);
        bottom = std::max(bottom, a.y);
        if (b.y - a.y == 0.0f) {
            continue;
        }
        const Vector& lower = a.y < b.y ? a : b;
        const Vector& upper = a.y < b.y ? b : a;
        edges.push_back({lower.x, lower.y, upper.y, (b.x - a.x) / (b.y - a.y)});
    }
    const int32_t firstRow = truncateToInt(std::floor(top));
    const int32_t lastRow = truncateToInt(std::ceil(bottom));
    const auto index = static_cast<size_t>(element);
    std::vector<Edge*> active;
    active.reserve(edges.size());
    for (int64_t i = firstRow; i < lastRow; ++i) {
        for (Edge& edge : edges) {
            if (truncateToInt(edge.yMin) == i) {
                active.push_back(&edge);
            }
        }
        active.erase(std::remove_if(active.begin(), active.end(),
                                    [&](const Edge* edge) { return truncateToInt(edge->yMax) == i; }),
                     active.end());
        for (size_t a = 1; a < active.size(); ++a) {
            Edge* held = active[a];
            size_t b = a;
            while (b > 0 && active[b - 1]->x > held->x) {
                active[b] = active[b - 1];
                --b;
            }
            active[b] = held;
        }
        for (size_t p = 0; p + 1 < active.size(); p += 2) {
            if (pixels != nullptr && i >= 0 && i < height) {
                const int64_t begin = std::max<int64_t>(0, truncateToInt(active[p]->x));
                const int64_t end =
                    std::min<int64_t>(width, static_cast<int64_t>(truncateToInt(active[p + 1]->x)) + (includeRight ? 1 : 0));
                uint8_t* row = pixels + static_cast<size_t>(i) * width * 4;
                for (int64_t x = begin; x < end; ++x) {
                    row[x * 4 + index] = value;
                }
            }
            active[p]->x += active[p]->dxdy;
            active[p + 1]->x += active[p + 1]->dxdy;
        }
    }
}

// ---- Transparent-pixel colour fill ----

namespace {

constexpr int32_t kFillDistance = 100;
constexpr uint8_t kSourceMark = 1;
constexpr uint8_t kUnfilledMark = 255;
constexpr int32_t kFirstFillMark = 2;

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

Rgb rgbAt(const uint8_t* p) {
    return {p[0], p[1], p[2]};
}

// Writes colour and marks 2, 3, ... along count pixels at most distance of them, step bytes apart.
void fillColumnSide(uint8_t* first, ptrdiff_t step, int32_t count, const Rgb& color) {
    int32_t mark = kFirstFillMark;
    for (int32_t k = 0; k < count && mark <= kFillDistance + 1; ++k, ++mark) {
        uint8_t* p = first + k * step;
        p[0] = color.r;
        p[1] = color.g;
        p[2] = color.b;
        p[3] = static_cast<uint8_t>(mark);
    }
}

// One side of a row run: colour carries its mark in the alpha byte.
void fillRowSide(uint8_t* first, ptrdiff_t step, int32_t count, uint32_t word) {
    uint8_t color[4];
    storePixelWord(color, word);
    int32_t counter = color[3] == kUnfilledMark ? kUnfilledMark : color[3] + 1;
    for (int32_t k = 0; k < count; ++k) {
        uint8_t* p = first + k * step;
        if (counter < p[3]) {
            p[0] = color[0];
            p[1] = color[1];
            p[2] = color[2];
            p[3] = static_cast<uint8_t>(counter);
        } else {
            std::memcpy(color, p, 3);
        }
        ++counter;
        if (counter >= kFillDistance + kFirstFillMark) {
            return;
        }
    }
}

}  // namespace

void PlainImageInnerBase::fillTransparentColors() {
    requireRgba();
    if (pixels == nullptr || width <= 0 || height <= 0) {
        return;
    }
    const size_t count = pixelCount(*this);
    const std::vector<uint8_t> initial(pixels, pixels + count * 4);
    const ptrdiff_t rowStep = static_cast<ptrdiff_t>(width) * 4;
    const auto at = [&](int32_t x, int32_t y) { return pixels + (static_cast<size_t>(y) * width + x) * 4; };
    const auto initialAlpha = [&](int32_t x, int32_t y) { return initial[(static_cast<size_t>(y) * width + x) * 4 + 3]; };

    for (int32_t x = 0; x < width; ++x) {
        int32_t runStart = -1;
        int32_t last = -1;
        uint8_t previous = 0;
        Rgb before;
        const auto fillRun = [&](int32_t start, int32_t end, const Rgb& after) {
            if (start < 0) {
                fillColumnSide(at(x, end - 1), -rowStep, end, after);
            } else if (end < 0) {
                fillColumnSide(at(x, start), rowStep, height - start, before);
            } else {
                const int32_t half = (end - start) / 2;
                fillColumnSide(at(x, start), rowStep, half, before);
                fillColumnSide(at(x, end - 1), -rowStep, end - start - half, after);
            }
        };
        for (int32_t i = 0; i < height; ++i) {
            const uint8_t a = initialAlpha(x, i);
            if (previous != 0 && a == 0) {
                runStart = i;
                before = rgbAt(at(x, i - 1));
                last = -1;
            } else if (previous == 0 && a != 0 && i > 0) {
                fillRun(runStart, i, rgbAt(at(x, i)));
                last = i;
            }
            at(x, i)[3] = a != 0 ? kSourceMark : kUnfilledMark;
            previous = a;
        }
        if (runStart > 0 && last == -1) {
            fillRun(runStart, -1, Rgb());
        }
    }

    for (int32_t y = 0; y < height; ++y) {
        int32_t ascentStart = -1;
        int32_t descentPoint = -1;
        bool lastWasDescent = false;
        uint8_t previous = kUnfilledMark;
        uint32_t colorA = 0;
        uint32_t colorB = 0;
        const auto fillRun = [&](int32_t start, int32_t end) {
            if (start < 0) {
                fillRowSide(at(end - 1, y), -4, end, colorB);
            } else if (end < 0) {
                fillRowSide(at(start, y), 4, width - start, colorA);
            } else {
                const int32_t half = (end - start) / 2;
                fillRowSide(at(start, y), 4, half, colorA);
                fillRowSide(at(end - 1, y), -4, end - start - half, colorB);
            }
        };
        for (int32_t i = 0; i < width; ++i) {
            const uint8_t c = at(i, y)[3];
            if (c > previous) {
                if (lastWasDescent) {
                    fillRun(ascentStart, descentPoint);
                    colorA = loadPixelWord(at(i - 1, y));
                    descentPoint = -1;
                    ascentStart = i;
                }
                lastWasDescent = false;
            } else if (c < previous && i > 0) {
                colorB = loadPixelWord(at(i, y));
                descentPoint = i;
                lastWasDescent = true;
            }
            previous = c;
        }
        if (ascentStart > 0 && descentPoint == -1) {
            fillRun(ascentStart, -1);
        }
    }

    for (size_t i = 0; i < count; ++i) {
        pixels[i * 4 + 3] = initial[i * 4 + 3];
    }
}

}  // namespace brelo
