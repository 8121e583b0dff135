#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "brelo/image/Color.h"
#include "brelo/image/ImageFormat.h"
#include "brelo/image/PixelBlendType.h"

namespace brelo {

class ColorSpaceTransform;
class Component;
class OutputStream;
class Rectangle;
struct RlePngOption;
struct Vector2i;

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

template <bool Owns>
class PlainImageInner;

// The framework's image in main memory: width × height pixels of 4 bytes each, rows stored
// bottom-up. The fields and every operation are shared by the owning and the viewing kind
// (PlainImageInner<1> and PlainImageInner<0>), so either kind serves as source or
// destination of any operation.
class PlainImageInnerBase {
public:
    static constexpr uint64_t kErrorInvalidParameter = 0x0001000100000000ULL;
    static constexpr int32_t kBytesPerPixel = 4;
    static constexpr const char32_t* kFormatMismatch = U"The pixel data format does not match the expected format.";
    static constexpr const char32_t* kFormatNotRgba8bit = U"The pixel data format must be RGBA8bit.";
    static constexpr const char32_t* kFormatNot4Plane8bit = U"The pixel data format must be 4Plane8bit.";
    static constexpr const char32_t* kFormatNot8bit = U"The pixel data format must be 8bit.";

    using PointCallback = std::function<int32_t(int32_t, int32_t)>;
    using SegmentCallback = std::function<int32_t(Vector2i, Vector2i)>;

    PlainImageInnerBase(const PlainImageInnerBase&) = delete;
    PlainImageInnerBase& operator=(const PlainImageInnerBase&) = delete;
    virtual ~PlainImageInnerBase() = default;

    Vector getSize() const { return Vector(static_cast<float>(width), static_cast<float>(height)); }
    int32_t getByteLength() const { return width * height * kBytesPerPixel; }

    // The pixel bytes when the format is the expected one (null for an image without
    // pixels); throws Exception otherwise.
    uint8_t* getPixelsWithFormat(PixelDataFormat expected) const;
    // A new zero-filled block for the new size; the format stays. An earlier block is not
    // released, so this is for images without pixels.
    void allocatePixels(int32_t width, int32_t height);
    // Gives destination this image's size, format and a copy of the pixels.
    bool copyTo(PlainImageInnerBase* destination) const;

    // Whole-image fills, inversions and tests.
    void invertBytes();
    void reverseRows();
    void reverseColumns();
    void scaleAlphaFrom(const PlainImageInnerBase& source, float factor);
    void scaleAlphaFromWhereMasked(const PlainImageInnerBase& source, float factor, const PlainImageInnerBase& mask);
    void fillRgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    void fillColor(const Color& color);
    void fillRgb(uint8_t r, uint8_t g, uint8_t b);
    void fillElement(ColorElementType element, uint8_t value);
    void fillColorWhereAlpha(const Color& color);
    void fillRgbAlphaFromInvertedElement(uint8_t r, uint8_t g, uint8_t b, ColorElementType element);
    // value is read as 0xRRGGBBAA.
    void andColor(uint32_t value);
    void orColor(uint32_t value);
    void invertRgb();
    void invertAlpha();
    bool isAllMasked(uint32_t value, uint32_t mask) const;
    bool isAllMaskedInverse(uint32_t value, uint32_t mask) const;
    bool isAllAlpha(uint8_t alpha) const;
    bool isAllElement(ColorElementType element, uint8_t value) const;
    void xorRectangleInto(const Rectangle& sourceArea, PlainImageInnerBase* destination,
                          const Rectangle& destinationArea) const;
    void xorRectangleInto(PlainImageInnerBase* destination, const Rectangle& destinationArea) const;

    // Rectangle copies, alpha, differences, bounds and white removal. y of copyFrom counts
    // from the top of the picture; the others take block rows.
    int32_t copyFrom(int32_t destinationX, int32_t destinationY, const PlainImageInnerBase& source, int32_t sourceX,
                     int32_t sourceY, int32_t width, int32_t height);
    int32_t copyFrom(int32_t destinationX, int32_t destinationY,
                     const std::variant<PlainImageInner<false>, PlainImageInner<true>>& source, int32_t sourceX,
                     int32_t sourceY, int32_t width, int32_t height);
    void copyRectangleWithBackground(int32_t destinationX, int32_t destinationY, const PlainImageInnerBase& source,
                                     int32_t sourceX, int32_t sourceY, int32_t width, int32_t height,
                                     const uint8_t background[4]);
    static void unpremultiplyAlpha(const PlainImageInnerBase& source, PlainImageInnerBase* destination);
    static void premultiplyAlpha(const PlainImageInnerBase& source, PlainImageInnerBase* destination);
    void premultiplyAlpha();
    void unpremultiplyAlpha();
    void premultiplyAlphaInto(PlainImageInnerBase* destination) const;
    void multiplyAlphaBy(const PlainImageInnerBase& mask);
    void lowerAlphaToward(const PlainImageInnerBase& target, const PlainImageInnerBase& mask);
    // mode is a TransparentColorType.
    void xorInto(int32_t x, int32_t y, int32_t mode, PlainImageInnerBase* destination) const;
    void convertToScreenTone(const uint8_t color[4], const PlainImageInnerBase& patternSheet, int32_t orientation);
    void maskWith(const PlainImageInnerBase& mask, const uint8_t outsideColor[4], Rectangle* outBounds);
    void maskWith(const PlainImageInnerBase& mask, Rectangle* outBounds);
    void getBoundingRectangle(uint32_t value, uint32_t mask, Rectangle* out) const;
    void getBoundingRectangle(uint32_t mask, Rectangle* out) const;
    void getRowRange(uint32_t value, uint32_t mask, int32_t* outFirstRow, int32_t* outLastRow) const;
    float getLuminance(const uint8_t* pixel) const;
    void removeWhiteMatte();
    void clearWhite(int32_t mode);
    void clearWhite(const PlainImageInnerBase& mask, int32_t mode);

    // Resizing and rotation into this image, which has no pixels yet.
    bool resizeFrom(const PlainImageInnerBase& source, int32_t width, int32_t height, bool smooth);
    bool enlargeNearestFrom(const PlainImageInnerBase& source, int32_t width, int32_t height);
    bool enlargeSmoothFrom(const PlainImageInnerBase& source, int32_t width, int32_t height);
    // 0 done, 1 refused, 2 cancelled (the destination is then partly written).
    int32_t enlargeSmoothFrom(const PlainImageInnerBase& source, int32_t width, int32_t height,
                              const std::shared_ptr<bool>& cancel);
    bool shrinkWidthStretchHeightFrom(const PlainImageInnerBase& source, int32_t width, int32_t height);
    bool stretchWidthShrinkHeightFrom(const PlainImageInnerBase& source, int32_t width, int32_t height);
    bool shrinkFrom(const PlainImageInnerBase& source, int32_t width, int32_t height);
    void shrinkToHalf(PlainImageInnerBase* destination) const;
    bool rotateFrom(const PlainImageInnerBase& source, int32_t direction);
    bool rotate90From(const PlainImageInnerBase& source);
    bool rotate180From(const PlainImageInnerBase& source);
    bool rotate270From(const PlainImageInnerBase& source);
    bool cropFrom(const PlainImageInnerBase& source, int32_t x, int32_t y, int32_t width, int32_t height);

    // Writes the image turned back by direction quarter turns through the image format dispatch.
    bool save(OutputStream& out, ImageFormat format, int32_t width, int32_t height, const Rectangle& area,
              int32_t direction, const RlePngOption* option) const;
    bool save(OutputStream& out, ImageFormat format, const Rectangle& area, int32_t direction) const;

    // Draws the component at this image's size over opaque white (RGBA8bit only; nothing
    // for a null component).
    void renderComponent(Component* component);

    // Output pixel formats and gray levels.
    bool convertPixelFormat(int32_t format, PlainImageInnerBase* destination, ColorSpaceTransform* transform) const;
    void packToFormat(int32_t format, PlainImageInnerBase* destination) const;
    void binarize(float threshold, PlainImageInnerBase* destination) const;
    void calculateGrayHistogram(int32_t histogram[256]) const;
    int32_t calculateGrayThreshold(int32_t percent) const;
    void rotateHue(int16_t degrees);

    // Gives fully transparent pixels the colour of visible pixels up to 100 pixels away, first
    // along the columns, then along the rows; alpha and visible pixels stay as they are.
    void fillTransparentColors();

    // Layer compositing: this image is the source, destination the backdrop.
    void composeOnto(PlainImageInnerBase& destination, const Color& color, PixelBlendType type,
                     uint32_t backdropOpacity) const;
    void composeClippedOnto(PlainImageInnerBase& destination, const Color& color, PixelBlendType type,
                            uint32_t backdropOpacity, bool applyBackdropOpacity) const;
    void composeOntoWithMask(PlainImageInnerBase& destination, const PlainImageInnerBase& mask, const Color& color,
                             PixelBlendType type, uint32_t backdropOpacity) const;
    void composeClippedOntoWithMask(PlainImageInnerBase& destination, const PlainImageInnerBase& mask,
                                    const Color& color, PixelBlendType type, uint32_t backdropOpacity,
                                    bool applyBackdropOpacity) const;

    // Lines, circles and polygons in block coordinates.
    void traceLine(const Vector& from, const Vector& to, const PointCallback& callback) const;
    void traceLineFourConnected(const Vector& from, const Vector& to, const PointCallback& callback) const;
    void traceLineSegments(const Vector2i& from, const Vector2i& to, const SegmentCallback& callback) const;
    void traceCircle(const Vector2i& center, int32_t diameter, const PointCallback& callback) const;
    void drawLine(const Vector2i& from, const Vector2i& to, const Color& color, bool replace);
    void drawLineElement(const Vector2i& from, const Vector2i& to, ColorElementType element, uint8_t value);
    void fillSpan(int32_t xStart, int32_t xEnd, int32_t y, const uint8_t color[4]);
    void fillSpanElement(int32_t xStart, int32_t xEnd, int32_t y, ColorElementType element, uint8_t value);
    void fillCircle(float x, float y, float diameter, const Color& color);
    void fillCircleElement(const Vector2i& center, int32_t diameter, ColorElementType element, uint8_t value);
    void fillPolygonElement(const std::vector<Vector>& points, ColorElementType element, uint8_t value,
                            bool includeRight);

    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    PixelDataFormat format = PixelDataFormat::RGBA8bit;

protected:
    PlainImageInnerBase() = default;

    // A zero-filled block of width × height × 4 bytes; the byte count must fit a signed
    // 32-bit number, otherwise std::bad_alloc.
    static uint8_t* newPixelBlock(int32_t width, int32_t height);

private:
    void requireRgba() const;
    void require4Plane() const;
    int32_t enlargeSmooth(const PlainImageInnerBase& source, int32_t width, int32_t height, const bool* cancel);
    bool rotateQuarter(const PlainImageInnerBase& source, int32_t turns);
    template <typename Blend>
    void composePixels(PlainImageInnerBase& destination, const PlainImageInnerBase* mask, const Color& color,
                       uint32_t backdropOpacity, bool clipped, bool applyBackdropOpacity) const;
    void compose(PlainImageInnerBase& destination, const PlainImageInnerBase* mask, const Color& color,
                 PixelBlendType type, uint32_t backdropOpacity, bool clipped, bool applyBackdropOpacity) const;
    template <typename Emit>
    static void stepCircle(int32_t centerX, int32_t centerY, int32_t diameter, float diameterSquared, Emit emit);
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

    // A view of another image's block.
    explicit PlainImageInner(const PlainImageInnerBase& other)
        requires(!Owns)
    {
        width = other.width;
        height = other.height;
        pixels = other.pixels;
        format = other.format;
    }

    ~PlainImageInner() override {
        if constexpr (Owns) {
            delete[] pixels;
        }
    }
};

}  // namespace brelo
