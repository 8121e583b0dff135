#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/image/PlainImageInner.h"
#include "tests/brelo/image/ImageTestSupport.h"

namespace brelo {
namespace {

using test::blockBytes;
using test::makeRgbaImage;
using test::pixelOf;
using Pixel = std::vector<uint8_t>;

std::unique_ptr<PlainImageInner<true>> solidImage(int32_t width, int32_t height, Pixel pixel) {
    return makeRgbaImage(width, height, [&](int32_t, int32_t) { return pixel; });
}

std::unique_ptr<PlainImageInner<true>> numberedImage(int32_t width, int32_t height) {
    return makeRgbaImage(width, height, [](int32_t x, int32_t y) {
        return Pixel{static_cast<uint8_t>(x + 1), static_cast<uint8_t>(y + 1), static_cast<uint8_t>(x * y), 255};
    });
}

void expectFormatError(const std::u32string& message, const std::function<void()>& call) {
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000100000000ULL);
        EXPECT_EQ(static_cast<const std::u32string&>(e.getMessage()), message);
    }
}

TEST(WholeImageOperationsTest, FillsInversionsAndMirrors) {
    auto image = numberedImage(3, 2);
    image->reverseColumns();
    EXPECT_EQ(pixelOf(*image, 0, 0), (Pixel{3, 1, 0, 255}));
    image->reverseColumns();
    EXPECT_EQ(pixelOf(*image, 0, 0), (Pixel{1, 1, 0, 255}));

    image->andColor(0xFFFFFF00u);
    EXPECT_TRUE(image->isAllAlpha(0));
    EXPECT_TRUE(image->isAllMasked(0, 0xFF000000u));
    EXPECT_EQ(pixelOf(*image, 2, 1), (Pixel{3, 2, 2, 0}));
    image->orColor(0x000000FFu);
    EXPECT_TRUE(image->isAllMaskedInverse(0, 0xFF000000u));
    image->fillRgbAlphaFromInvertedElement(9, 8, 7, ColorElementType::A);
    EXPECT_TRUE(image->isAllAlpha(0));
    EXPECT_TRUE(image->isAllElement(ColorElementType::G, 8));

    image->fillRgba(10, 20, 30, 40);
    image->invertRgb();
    EXPECT_EQ(pixelOf(*image, 1, 1), (Pixel{245, 235, 225, 40}));
    image->invertAlpha();
    EXPECT_EQ(pixelOf(*image, 1, 1)[3], 215);
    image->fillColorWhereAlpha(Color(1, 2, 3, 215));
    EXPECT_EQ(pixelOf(*image, 0, 0), (Pixel{1, 2, 3, 215}));
    image->fillElement(ColorElementType::B, 99);
    image->fillRgb(4, 5, 6);
    EXPECT_EQ(pixelOf(*image, 2, 0), (Pixel{4, 5, 6, 215}));

    auto source = solidImage(3, 2, {0, 0, 0, 200});
    source->pixels[3] = 10;
    image->scaleAlphaFrom(*source, 2.0f);
    // 400 keeps its low 8 bits.
    EXPECT_EQ(pixelOf(*image, 1, 0)[3], 400 & 0xFF);
    image->scaleAlphaFrom(*source, 0.5f);
    EXPECT_EQ(pixelOf(*image, 0, 0)[3], 5);
    EXPECT_EQ(pixelOf(*image, 1, 0)[3], 100);
    auto mask = solidImage(3, 2, {0, 0, 0, 0});
    mask->pixels[7] = 1;
    image->scaleAlphaFromWhereMasked(*source, 1.0f, *mask);
    EXPECT_EQ(pixelOf(*image, 1, 0)[3], 200);
    EXPECT_EQ(pixelOf(*image, 2, 0)[3], 100);

    // Byte inversion covers the whole block, also behind packed gray bytes.
    PlainImageInner<true> gray(2, 1, PixelDataFormat::Gray8bit);
    gray.invertBytes();
    EXPECT_EQ(blockBytes(gray), std::vector<uint8_t>(8, 255));
    PlainImageInner<true> bits(2, 1, PixelDataFormat::Gray1bit);
    expectFormatError(U"The pixel data format must be 8bit.", [&] { bits.invertBytes(); });
    expectFormatError(U"The pixel data format must be 4Plane8bit.", [&] { gray.reverseRows(); });
    expectFormatError(U"The pixel data format must be RGBA8bit.", [&] { gray.fillRgba(1, 1, 1, 1); });
    EXPECT_TRUE(PlainImageInner<true>().isAllAlpha(7));
}

TEST(WholeImageOperationsTest, XorOfRectanglesUndoesItself) {
    auto source = numberedImage(4, 4);
    auto destination = solidImage(5, 5, {7, 7, 7, 7});
    const std::vector<uint8_t> before = blockBytes(*destination);
    const Rectangle from(1.0f, 1.0f, 2.0f, 2.0f);
    const Rectangle to(3.0f, 0.0f, 2.0f, 2.0f);
    source->xorRectangleInto(from, destination.get(), to);
    EXPECT_EQ(pixelOf(*destination, 3, 0), (Pixel{7 ^ 2, 7 ^ 2, 7 ^ 1, 7 ^ 255}));
    EXPECT_EQ(pixelOf(*destination, 2, 0), (Pixel{7, 7, 7, 7}));
    source->xorRectangleInto(from, destination.get(), to);
    EXPECT_EQ(blockBytes(*destination), before);
    for (const Rectangle& bad : {Rectangle(0.5f, 0.0f, 2.0f, 2.0f), Rectangle(3.0f, 3.0f, 2.0f, 2.0f), Rectangle()}) {
        source->xorRectangleInto(bad, destination.get(), to);
        EXPECT_EQ(blockBytes(*destination), before);
    }
    source->xorRectangleInto(from, destination.get(), Rectangle(4.0f, 0.0f, 2.0f, 2.0f));
    EXPECT_EQ(blockBytes(*destination), before);
}

TEST(RasterPixelOperationsTest, CopyFromCountsRowsFromThePictureTop) {
    auto source = numberedImage(10, 10);
    auto destination = solidImage(10, 10, {0, 0, 0, 0});
    EXPECT_EQ(destination->copyFrom(-5, -5, *source, 0, 0, 10, 10), 10);
    // The source's lower-right picture quarter lands in the destination's top-left corner:
    // picture rows 5..9 of the source are block rows 4..0, picture rows 0..4 of the destination are block rows 9..5.
    EXPECT_EQ(pixelOf(*destination, 0, 9), pixelOf(*source, 5, 4));
    EXPECT_EQ(pixelOf(*destination, 4, 5), pixelOf(*source, 9, 0));
    EXPECT_EQ(pixelOf(*destination, 5, 9), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelOf(*destination, 0, 4), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(destination->copyFrom(0, 0, *source, 20, 0, 5, 5), 0);

    std::variant<PlainImageInner<false>, PlainImageInner<true>> held(std::in_place_index<0>, *source);
    auto target = solidImage(2, 2, {0, 0, 0, 0});
    EXPECT_EQ(target->copyFrom(0, 0, held, 0, 0, 2, 2), 2);
    EXPECT_EQ(pixelOf(*target, 0, 1), pixelOf(*source, 0, 9));

    const uint8_t background[4] = {9, 9, 9, 9};
    auto framed = solidImage(4, 4, {0, 0, 0, 0});
    framed->copyRectangleWithBackground(1, 1, *source, 8, 8, 4, 4, background);
    EXPECT_EQ(pixelOf(*framed, 0, 0), (Pixel{9, 9, 9, 9}));
    EXPECT_EQ(pixelOf(*framed, 1, 1), pixelOf(*source, 8, 8));
    EXPECT_EQ(pixelOf(*framed, 2, 2), pixelOf(*source, 9, 9));
    EXPECT_EQ(pixelOf(*framed, 3, 3), (Pixel{9, 9, 9, 9}));
    framed->copyRectangleWithBackground(0, 0, *source, 50, 50, 4, 4, background);
    EXPECT_TRUE(framed->isAllMasked(0x09090909u, 0xFFFFFFFFu));
}

TEST(RasterPixelOperationsTest, AlphaArithmetic) {
    auto image = makeRgbaImage(2, 1, [](int32_t x, int32_t) {
        return x == 0 ? Pixel{64, 32, 0, 128} : Pixel{50, 60, 70, 0};
    });
    image->unpremultiplyAlpha();
    EXPECT_EQ(pixelOf(*image, 0, 0), (Pixel{128, 64, 0, 128}));
    EXPECT_EQ(pixelOf(*image, 1, 0), (Pixel{0, 0, 0, 0}));
    auto straight = solidImage(1, 1, {255, 128, 0, 128});
    PlainImageInner<true> premultiplied;
    straight->premultiplyAlphaInto(&premultiplied);
    EXPECT_EQ(pixelOf(premultiplied, 0, 0), (Pixel{128, 64, 0, 128}));
    straight->premultiplyAlpha();
    EXPECT_EQ(pixelOf(*straight, 0, 0), (Pixel{128, 64, 0, 128}));

    auto layer = solidImage(3, 1, {1, 1, 1, 200});
    auto mask = makeRgbaImage(3, 1, [](int32_t x, int32_t) { return Pixel{0, 0, 0, static_cast<uint8_t>(x * 127)}; });
    layer->multiplyAlphaBy(*mask);
    EXPECT_EQ(pixelOf(*layer, 0, 0)[3], 0);
    EXPECT_EQ(pixelOf(*layer, 1, 0)[3], 200 * 127 / 255);
    auto target = solidImage(3, 1, {0, 0, 0, 10});
    auto full = solidImage(3, 1, {0, 0, 0, 200});
    full->lowerAlphaToward(*target, *mask);
    EXPECT_EQ(pixelOf(*full, 0, 0)[3], 200);
    EXPECT_EQ(pixelOf(*full, 1, 0)[3], 200 - 190 * 127 / 255);
    EXPECT_EQ(pixelOf(*full, 2, 0)[3], 200 - 190 * 254 / 255);
}

TEST(RasterPixelOperationsTest, XorIntoByTransparentColorType) {
    struct Case {
        int32_t mode;
        Pixel destination;
        Pixel difference;
        Pixel result;
    };
    const std::vector<Case> cases = {
        {0, {10, 20, 30, 0}, {0, 0, 0, 0}, {255, 255, 255, 0}},
        {1, {10, 20, 30, 0}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {2, {10, 20, 30, 0}, {1, 2, 3, 4}, {11, 22, 29, 4}},
        {0, {10, 20, 30, 5}, {1, 2, 3, 4}, {11, 22, 29, 1}},
        {7, {10, 20, 30, 0}, {1, 2, 3, 4}, {10, 20, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto destination = solidImage(2, 2, c.destination);
        auto difference = solidImage(1, 1, c.difference);
        difference->xorInto(1, 1, c.mode, destination.get());
        EXPECT_EQ(pixelOf(*destination, 1, 1), c.result);
        EXPECT_EQ(pixelOf(*destination, 0, 0), c.destination);
    }
    auto destination = solidImage(2, 2, {1, 1, 1, 1});
    solidImage(2, 2, {5, 5, 5, 5})->xorInto(1, 0, 2, destination.get());
    EXPECT_TRUE(destination->isAllMasked(0x01010101u, 0xFFFFFFFFu));
}

TEST(RasterPixelOperationsTest, BoundsAndRowRanges) {
    auto image = solidImage(6, 9, {0, 0, 0, 0});
    Rectangle bounds(1.0f, 1.0f, 1.0f, 1.0f);
    image->getBoundingRectangle(0xFF000000u, &bounds);
    EXPECT_EQ(bounds, Rectangle());
    EXPECT_EQ(bounds.state, Rectangle::kStateEmpty);
    int32_t first = 0;
    int32_t last = 0;
    image->getRowRange(0, 0xFF000000u, &first, &last);
    EXPECT_EQ(first, 9);
    EXPECT_EQ(last, -1);

    image->pixels[(7 * 6 + 3) * 4 + 3] = 1;
    image->getBoundingRectangle(0xFF000000u, &bounds);
    EXPECT_EQ(bounds, Rectangle(3.0f, 7.0f, 1.0f, 1.0f));
    // Extreme columns found in inner rows widen the box.
    image->pixels[(2 * 6 + 5) * 4 + 3] = 1;
    image->pixels[(4 * 6 + 0) * 4 + 3] = 1;
    image->getBoundingRectangle(0xFF000000u, &bounds);
    EXPECT_EQ(bounds, Rectangle(0.0f, 2.0f, 6.0f, 6.0f));
    image->getRowRange(0, 0xFF000000u, &first, &last);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(last, 7);

    auto masked = numberedImage(3, 3);
    auto mask = makeRgbaImage(3, 3, [](int32_t x, int32_t y) {
        return Pixel{0, 0, 0, static_cast<uint8_t>(x == 1 && y >= 1 ? 100 : 0)};
    });
    masked->maskWith(*mask, &bounds);
    EXPECT_EQ(bounds, Rectangle(1.0f, 1.0f, 1.0f, 2.0f));
    EXPECT_EQ(pixelOf(*masked, 1, 1), (Pixel{2, 2, 1, 100}));
    EXPECT_EQ(pixelOf(*masked, 0, 0), (Pixel{255, 255, 255, 0}));
}

TEST(RasterPixelOperationsTest, WhiteRemoval) {
    struct Case {
        int32_t mode;
        Pixel before;
        Pixel after;
    };
    const std::vector<Case> cases = {
        {0, {255, 255, 255, 255}, {255, 255, 255, 1}},
        {1, {255, 255, 255, 255}, {0, 0, 0, 0}},
        {1, {0, 0, 0, 255}, {0, 0, 0, 255}},
        {2, {255, 255, 255, 255}, {0, 0, 0, 0}},
        {3, {255, 255, 255, 200}, {255, 255, 255, 0}},
        {3, {255, 128, 64, 255}, {255, 85, 0, 191}},
        {3, {10, 20, 30, 0}, {10, 20, 30, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        auto image = solidImage(1, 1, c.before);
        image->clearWhite(c.mode);
        EXPECT_EQ(pixelOf(*image, 0, 0), c.after);
    }
    // Masked: a mask alpha of 0 leaves the pixel, 255 acts like the plain form.
    auto image = solidImage(2, 1, {255, 255, 255, 255});
    auto mask = makeRgbaImage(2, 1, [](int32_t x, int32_t) { return Pixel{0, 0, 0, static_cast<uint8_t>(x * 255)}; });
    image->clearWhite(*mask, 1);
    EXPECT_EQ(pixelOf(*image, 0, 0), (Pixel{255, 255, 255, 255}));
    EXPECT_EQ(pixelOf(*image, 1, 0), (Pixel{0, 0, 0, 0}));
    auto half = solidImage(1, 1, {100, 100, 100, 200});
    auto halfMask = solidImage(1, 1, {0, 0, 0, 128});
    half->clearWhite(*halfMask, 2);
    // e = 100 × 200 / 255 = 78, f = 128 × 78 / 255 = 39, colour 127 × 78 / 161.
    EXPECT_EQ(pixelOf(*half, 0, 0), (Pixel{61, 61, 61, 161}));

    // Composited over white with alpha 128, mid gray comes back as black.
    auto matte = solidImage(1, 1, {127, 127, 127, 128});
    matte->removeWhiteMatte();
    EXPECT_EQ(pixelOf(*matte, 0, 0), (Pixel{0, 0, 0, 128}));
    EXPECT_NEAR(matte->getLuminance(std::vector<uint8_t>{255, 255, 255, 0}.data()), 1.0f, 1e-5f);
}

TEST(RasterPixelOperationsTest, ScreenToneReadsTheToneTile) {
    // A sheet of 16 × 16 tiles of 2 × 2 pixels whose R byte is the tile's tone level.
    auto sheet = makeRgbaImage(32, 32, [](int32_t x, int32_t y) {
        const int32_t level = (y / 2) * 16 + x / 2;
        const int32_t bump = (x % 2) + 2 * (y % 2);
        return Pixel{static_cast<uint8_t>(level == 0 ? bump * 10 : level), 0, 0, 255};
    });
    auto image = makeRgbaImage(2, 2, [](int32_t x, int32_t) {
        return x == 0 ? Pixel{0, 0, 0, 255} : Pixel{200, 200, 200, 0};
    });
    const uint8_t color[4] = {255, 255, 255, 255};
    image->convertToScreenTone(color, *sheet, 0);
    // Black gives tone 0; orientation 0 reads u = j mod 2, v = 1 − (i mod 2).
    EXPECT_EQ(pixelOf(*image, 0, 0), (Pixel{0, 0, 0, 255 - 20}));
    EXPECT_EQ(pixelOf(*image, 0, 1), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(pixelOf(*image, 1, 0), (Pixel{200, 200, 200, 0}));
}

}  // namespace
}  // namespace brelo
