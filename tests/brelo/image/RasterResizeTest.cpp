#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/PlainImageInner.h"
#include "tests/brelo/image/ImageTestSupport.h"

namespace brelo {
namespace {

using test::blockBytes;
using test::makeRgbaImage;
using test::pixelOf;
using Pixel = std::vector<uint8_t>;

std::unique_ptr<PlainImageInner<true>> indexedImage(int32_t width, int32_t height) {
    return makeRgbaImage(width, height, [](int32_t x, int32_t y) {
        return Pixel{static_cast<uint8_t>(x * 10), static_cast<uint8_t>(y * 10), 50, 255};
    });
}

TEST(RasterResizeTest, ResizeChoosesTheMethodBySize) {
    auto source = indexedImage(3, 2);
    PlainImageInner<true> same;
    ASSERT_TRUE(same.resizeFrom(*source, 3, 2, true));
    EXPECT_EQ(blockBytes(same), blockBytes(*source));

    auto dot = makeRgbaImage(1, 1, [](int32_t, int32_t) { return Pixel{1, 2, 3, 4}; });
    for (const bool smooth : {false, true}) {
        PlainImageInner<true> four;
        ASSERT_TRUE(four.resizeFrom(*dot, 2, 2, smooth));
        EXPECT_EQ(blockBytes(four), (Pixel{1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4, 1, 2, 3, 4}));
    }
    PlainImageInner<true> tall;
    ASSERT_TRUE(tall.resizeFrom(*source, 2, 4, false));
    EXPECT_EQ(tall.width, 2);
    EXPECT_EQ(tall.height, 4);
    PlainImageInner<true> wide;
    ASSERT_TRUE(wide.resizeFrom(*source, 6, 1, false));
    EXPECT_EQ(wide.width, 6);
    EXPECT_EQ(wide.height, 1);
}

TEST(RasterResizeTest, SmoothEnlargementWeights) {
    auto source = makeRgbaImage(2, 1, [](int32_t x, int32_t) {
        return x == 0 ? Pixel{0, 100, 200, 255} : Pixel{200, 100, 0, 255};
    });
    PlainImageInner<true> target;
    ASSERT_TRUE(target.enlargeSmoothFrom(*source, 4, 1));
    EXPECT_EQ(pixelOf(target, 0, 0), pixelOf(*source, 0, 0));
    EXPECT_EQ(pixelOf(target, 3, 0), pixelOf(*source, 1, 0));
    // Weight R = 16,256 of the right pixel, then 48,768.
    EXPECT_EQ(pixelOf(target, 1, 0), (Pixel{static_cast<uint8_t>(200 * 16256 / 65025), 100,
                                            static_cast<uint8_t>(200 * (65025 - 16256) / 65025), 255}));
    EXPECT_EQ(pixelOf(target, 2, 0)[0], 200 * 48768 / 65025);

    PlainImageInner<true> refused;
    EXPECT_FALSE(refused.enlargeSmoothFrom(*source, 1, 1));
    EXPECT_EQ(refused.enlargeSmoothFrom(*source, 4, 0, std::make_shared<bool>(false)), 1);
    auto cancelled = std::make_shared<bool>(true);
    PlainImageInner<true> stopped;
    EXPECT_EQ(stopped.enlargeSmoothFrom(*source, 4, 4, cancelled), 2);
    PlainImageInner<true> done;
    EXPECT_EQ(done.enlargeSmoothFrom(*source, 4, 4, std::make_shared<bool>(false)), 0);
}

TEST(RasterResizeTest, MixedShrinkAndStretch) {
    auto source = makeRgbaImage(4, 2, [](int32_t x, int32_t y) {
        return Pixel{static_cast<uint8_t>(x * 20), static_cast<uint8_t>(y * 100), 0, 255};
    });
    PlainImageInner<true> narrow;
    ASSERT_TRUE(narrow.shrinkWidthStretchHeightFrom(*source, 2, 4));
    // Columns 0..1 average to 10; rows at ly = 0.25 take row 0 alone (clamped below).
    EXPECT_EQ(pixelOf(narrow, 0, 0), (Pixel{10, 0, 0, 255}));
    EXPECT_EQ(pixelOf(narrow, 1, 3), (Pixel{50, 100, 0, 255}));
    EXPECT_EQ(pixelOf(narrow, 0, 1)[1], 25);
    EXPECT_FALSE(narrow.shrinkWidthStretchHeightFrom(*source, 5, 4));

    PlainImageInner<true> flat;
    ASSERT_TRUE(flat.stretchWidthShrinkHeightFrom(*source, 8, 1));
    EXPECT_EQ(pixelOf(flat, 0, 0), (Pixel{0, 50, 0, 255}));
    EXPECT_EQ(pixelOf(flat, 7, 0), (Pixel{60, 50, 0, 255}));
    EXPECT_FALSE(flat.stretchWidthShrinkHeightFrom(*source, 8, 3));
}

TEST(RasterResizeTest, HalvingForSmallerLevels) {
    auto square = makeRgbaImage(4, 2, [](int32_t x, int32_t y) {
        return Pixel{static_cast<uint8_t>(x * 4 + y), 8, 0, 255};
    });
    PlainImageInner<true> half;
    square->shrinkToHalf(&half);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 1);
    EXPECT_EQ(pixelOf(half, 0, 0), (Pixel{(0 + 4 + 1 + 5) / 4, 8, 0, 255}));
    EXPECT_EQ(pixelOf(half, 1, 0), (Pixel{(8 + 12 + 9 + 13) / 4, 8, 0, 255}));

    auto column = makeRgbaImage(1, 4, [](int32_t, int32_t y) { return Pixel{static_cast<uint8_t>(y * 10), 0, 0, 0}; });
    PlainImageInner<true> columnHalf;
    column->shrinkToHalf(&columnHalf);
    ASSERT_EQ(columnHalf.width, 1);
    ASSERT_EQ(columnHalf.height, 2);
    EXPECT_EQ(pixelOf(columnHalf, 0, 0)[0], 5);
    EXPECT_EQ(pixelOf(columnHalf, 0, 1)[0], 25);
    // An odd count pairs the last pixel with itself instead of reading past the block.
    auto odd = makeRgbaImage(1, 3, [](int32_t, int32_t y) { return Pixel{static_cast<uint8_t>(y * 10), 0, 0, 0}; });
    PlainImageInner<true> oddHalf;
    odd->shrinkToHalf(&oddHalf);
    EXPECT_EQ(oddHalf.height, 1);
    EXPECT_EQ(pixelOf(oddHalf, 0, 0)[0], 5);
}

TEST(RasterResizeTest, QuarterTurnsAndCrop) {
    auto source = indexedImage(3, 2);
    PlainImageInner<true> turned;
    ASSERT_TRUE(turned.rotate90From(*source));
    ASSERT_EQ(turned.width, 2);
    ASSERT_EQ(turned.height, 3);
    EXPECT_EQ(pixelOf(turned, 1, 0), pixelOf(*source, 0, 0));
    for (int32_t y = 0; y < 2; ++y) {
        for (int32_t x = 0; x < 3; ++x) {
            EXPECT_EQ(pixelOf(turned, 1 - y, x), pixelOf(*source, x, y));
        }
    }
    PlainImageInner<true> half;
    ASSERT_TRUE(half.rotate180From(*source));
    EXPECT_EQ(pixelOf(half, 2, 1), pixelOf(*source, 0, 0));
    PlainImageInner<true> back;
    ASSERT_TRUE(back.rotate270From(*source));
    EXPECT_EQ(pixelOf(back, 0, 2), pixelOf(*source, 0, 0));
    // A quarter turn one way and three the other give the image back.
    PlainImageInner<true> restored;
    ASSERT_TRUE(restored.rotateFrom(back, 1));
    EXPECT_EQ(blockBytes(restored), blockBytes(*source));
    EXPECT_FALSE(restored.rotateFrom(*source, 1));
    EXPECT_FALSE(PlainImageInner<true>().rotateFrom(*source, 4));

    PlainImageInner<true> piece;
    ASSERT_TRUE(piece.cropFrom(*source, 1, 1, 2, 1));
    EXPECT_EQ(blockBytes(piece), (Pixel{10, 10, 50, 255, 20, 10, 50, 255}));
    EXPECT_FALSE(piece.cropFrom(*source, 0, 0, 1, 1));
    PlainImageInner<true> outside;
    ASSERT_TRUE(outside.cropFrom(*source, 2, 1, 2, 2));
    EXPECT_EQ(pixelOf(outside, 1, 1), (Pixel{0, 0, 0, 0}));

    PlainImageInner<true> gray(2, 2, PixelDataFormat::Gray8bit);
    PlainImageInner<true> target;
    EXPECT_THROW(target.rotate90From(gray), Exception);
}

}  // namespace
}  // namespace brelo
