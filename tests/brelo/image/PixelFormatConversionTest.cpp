#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/ColorSpaceTransform.h"
#include "brelo/image/PlainImageInner.h"
#include "tests/brelo/image/ImageTestSupport.h"

namespace brelo {
namespace {

using test::makeRgbaImage;
using test::pixelOf;
using Pixel = std::vector<uint8_t>;

TEST(PixelFormatConversionTest, PacksEachOutputLayoutInPlace) {
    auto makeRow = [] {
        return makeRgbaImage(3, 1, [](int32_t x, int32_t) {
            return Pixel{static_cast<uint8_t>(10 + x), static_cast<uint8_t>(20 + x), static_cast<uint8_t>(30 + x),
                         static_cast<uint8_t>(40 + x)};
        });
    };
    auto rgb = makeRow();
    ASSERT_TRUE(rgb->convertPixelFormat(static_cast<int32_t>(PixelDataFormat::RGB8bit), rgb.get(), nullptr));
    EXPECT_EQ(rgb->format, PixelDataFormat::RGB8bit);
    EXPECT_EQ(Pixel(rgb->pixels, rgb->pixels + 9), (Pixel{10, 20, 30, 11, 21, 31, 12, 22, 32}));

    auto rgba = makeRow();
    const Pixel before = test::blockBytes(*rgba);
    ASSERT_TRUE(rgba->convertPixelFormat(static_cast<int32_t>(PixelDataFormat::RGBA8bit), rgba.get(), nullptr));
    EXPECT_EQ(test::blockBytes(*rgba), before);

    auto grayAlpha = makeRgbaImage(2, 1, [](int32_t x, int32_t) {
        return x == 0 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 7};
    });
    ASSERT_TRUE(grayAlpha->convertPixelFormat(static_cast<int32_t>(PixelDataFormat::GrayAlpha8bit), grayAlpha.get(),
                                              nullptr));
    EXPECT_EQ(Pixel(grayAlpha->pixels, grayAlpha->pixels + 4), (Pixel{255, 255, 0, 7}));

    auto gray = makeRgbaImage(2, 1, [](int32_t x, int32_t) {
        return x == 0 ? Pixel{100, 150, 200, 255} : Pixel{255, 0, 0, 255};
    });
    ASSERT_TRUE(gray->convertPixelFormat(static_cast<int32_t>(PixelDataFormat::Gray8bit), gray.get(), nullptr));
    const float level = 0.298912f * (100.0f / 255.0f) + 0.586611f * (150.0f / 255.0f) + 0.114478f * (200.0f / 255.0f);
    EXPECT_EQ(gray->pixels[0], static_cast<uint8_t>(std::roundf(level * 255.0f)));
    EXPECT_EQ(gray->pixels[1], static_cast<uint8_t>(std::roundf(0.298912f * 255.0f)));
}

TEST(PixelFormatConversionTest, BlackAndWhitePacksBitsPerRow) {
    // 9 pixels wide: the second byte of each row holds one significant bit.
    auto image = makeRgbaImage(9, 2, [](int32_t x, int32_t y) {
        const bool white = y == 0 ? (x == 0 || x == 8) : x == 1;
        return white ? Pixel{255, 255, 255, 255} : Pixel{60, 60, 60, 255};
    });
    ASSERT_TRUE(image->convertPixelFormat(static_cast<int32_t>(PixelDataFormat::Gray1bit), image.get(), nullptr));
    EXPECT_EQ(image->format, PixelDataFormat::Gray1bit);
    EXPECT_EQ(Pixel(image->pixels, image->pixels + 4), (Pixel{0x80, 0x80, 0x40, 0x00}));

    // 1 − gray must exceed 0.3 for black: gray 0.7 stays white only within single precision.
    auto edge = makeRgbaImage(2, 1, [](int32_t x, int32_t) {
        return x == 0 ? Pixel{179, 179, 179, 255} : Pixel{178, 178, 178, 255};
    });
    PlainImageInner<true> copy;
    edge->copyTo(&copy);
    edge->binarize(0.3f, edge.get());
    const auto grayOf = [](float v) { return 0.298912f * v + 0.586611f * v + 0.114478f * v; };
    EXPECT_EQ(pixelOf(*edge, 0, 0)[0], (1.0f - grayOf(179.0f / 255.0f)) > 0.3f ? 0 : 255);
    EXPECT_EQ(pixelOf(*edge, 1, 0)[0], 0);
}

TEST(PixelFormatConversionTest, GrayHistogramAndThreshold) {
    auto image = makeRgbaImage(4, 1, [](int32_t x, int32_t) {
        const uint8_t level = static_cast<uint8_t>(x < 3 ? 10 : 200);
        return Pixel{level, level, level, 255};
    });
    int32_t histogram[256];
    image->calculateGrayHistogram(histogram);
    EXPECT_EQ(histogram[9] + histogram[10], 3);
    EXPECT_EQ(histogram[199] + histogram[200], 1);
    const int32_t highest = histogram[200] == 1 ? 200 : 199;
    EXPECT_EQ(image->calculateGrayThreshold(0), highest);
    EXPECT_EQ(image->calculateGrayThreshold(100), -1);
}

TEST(PixelFormatConversionTest, HueRotation) {
    auto red = makeRgbaImage(1, 1, [](int32_t, int32_t) { return Pixel{255, 0, 0, 99}; });
    red->rotateHue(120);
    EXPECT_EQ(pixelOf(*red, 0, 0), (Pixel{0, 255, 0, 99}));
    auto a = makeRgbaImage(1, 1, [](int32_t, int32_t) { return Pixel{200, 90, 30, 255}; });
    auto b = makeRgbaImage(1, 1, [](int32_t, int32_t) { return Pixel{200, 90, 30, 255}; });
    a->rotateHue(-90);
    b->rotateHue(270);
    EXPECT_EQ(pixelOf(*a, 0, 0), pixelOf(*b, 0, 0));
}

TEST(PixelFormatConversionTest, CmykGoesThroughTheTransformInPlace) {
    auto image = makeRgbaImage(2, 1, [](int32_t x, int32_t) {
        return x == 0 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 255};
    });
    EXPECT_THROW(image->convertPixelFormat(static_cast<int32_t>(PixelDataFormat::CMYK8bit), image.get(), nullptr),
                 Exception);
    // Without a CMYK profile at hand, an RGBA-to-RGBA transform shows that the block is handed over whole.
    ColorSpaceTransform identity({}, 264, {}, 264, 0, false);
    auto same = makeRgbaImage(2, 1, [](int32_t x, int32_t) { return Pixel{static_cast<uint8_t>(x * 100), 50, 25, 255}; });
    ASSERT_TRUE(same->convertPixelFormat(static_cast<int32_t>(PixelDataFormat::CMYK8bit), same.get(), &identity));
    EXPECT_EQ(same->format, PixelDataFormat::CMYK8bit);
    EXPECT_EQ(pixelOf(*same, 1, 0), (Pixel{100, 50, 25, 255}));

    PlainImageInner<true> notRgba(1, 1, PixelDataFormat::Gray8bit);
    try {
        notRgba.convertPixelFormat(static_cast<int32_t>(PixelDataFormat::Gray8bit), &notRgba, nullptr);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getMessage(), String(U"The pixel data format must be RGBA8bit."));
    }
}

}  // namespace
}  // namespace brelo
