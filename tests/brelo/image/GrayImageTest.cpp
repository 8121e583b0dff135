#include "brelo/image/GrayImage.h"

#include <gtest/gtest.h>

#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/PlainImageInner.h"
#include "tests/brelo/image/ImageTestSupport.h"

namespace brelo {
namespace {

using test::makeRgbaImage;
using test::pixelOf;
using Pixel = std::vector<uint8_t>;

GrayImage8 grayOf(int32_t width, int32_t height, const std::vector<uint8_t>& values) {
    GrayImage8 gray(width, height);
    gray.pixels = values;
    return gray;
}

uint8_t valueAt(const GrayImage8& gray, int32_t x, int32_t y) {
    return gray.pixels[static_cast<size_t>(y * gray.width + x)];
}

TEST(GrayImageTest, ChannelsAndColouredImages) {
    auto image = makeRgbaImage(3, 1, [](int32_t x, int32_t) {
        return Pixel{static_cast<uint8_t>(x * 10), 1, 2, static_cast<uint8_t>(x * 100)};
    });
    auto alpha = GrayImage8::createFromAlpha(*image);
    EXPECT_EQ(alpha->pixels, (std::vector<uint8_t>{0, 100, 200}));
    EXPECT_EQ(alpha->extra, 0u);
    EXPECT_EQ(GrayImage8::createFromInvertedAlpha(*image)->pixels, (std::vector<uint8_t>{255, 155, 55}));
    EXPECT_EQ(GrayImage8::createFromChannel(*image, 0, false)->pixels, (std::vector<uint8_t>{0, 10, 20}));
    PlainImageInner<true> gray(1, 1, PixelDataFormat::Gray8bit);
    try {
        GrayImage8::createFromAlpha(gray);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getMessage(), String(U"The pixel data format does not match the expected format."));
    }

    const GrayImage8 mask = grayOf(3, 1, {0, 255, 128});
    const uint8_t color[4] = {10, 20, 30, 200};
    auto coloured = mask.toPlainImage(color);
    EXPECT_EQ(pixelOf(*coloured, 0, 0), (Pixel{0, 0, 0, 0}));
    EXPECT_EQ(pixelOf(*coloured, 1, 0), (Pixel{10, 20, 30, 200}));
    EXPECT_EQ(pixelOf(*coloured, 2, 0), (Pixel{10, 20, 30, 100}));
}

TEST(GrayImageTest, ColumnDistances) {
    // One column: candidate, anchor, candidate, candidate, anchor, candidate.
    const GrayImage8 column = grayOf(1, 6, {0, 9, 0, 0, 9, 0});
    EXPECT_EQ(column.createColumnDistance(false)->pixels, (std::vector<uint8_t>{1, 0, 1, 1, 0, 1}));
    // Shrinking: zero pixels and the area beyond both ends are anchors.
    const GrayImage8 painted = grayOf(1, 5, {9, 9, 9, 9, 0});
    EXPECT_EQ(painted.createColumnDistance(true)->pixels, (std::vector<uint8_t>{1, 2, 2, 1, 0}));
    const GrayImage8 empty = grayOf(2, 2, {0, 0, 0, 0});
    EXPECT_EQ(empty.createColumnDistance(false)->pixels, (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST(GrayImageTest, ExpandGrowsAndShrinksByADisc) {
    const std::vector<uint8_t> dot = [] {
        std::vector<uint8_t> values(11 * 11, 0);
        values[5 * 11 + 5] = 255;
        return values;
    }();
    GrayImage8 unchanged = grayOf(11, 11, dot);
    unchanged.expand(0, true);
    EXPECT_EQ(unchanged.pixels, dot);

    GrayImage8 grown = grayOf(11, 11, dot);
    grown.expand(4, true);
    bool graded = false;
    for (int32_t y = 0; y < 11; ++y) {
        for (int32_t x = 0; x < 11; ++x) {
            const uint8_t v = valueAt(grown, x, y);
            // Symmetric under mirrors and the diagonal.
            EXPECT_EQ(v, valueAt(grown, 10 - x, y));
            EXPECT_EQ(v, valueAt(grown, x, 10 - y));
            EXPECT_EQ(v, valueAt(grown, y, x));
            const int32_t d2 = (x - 5) * (x - 5) + (y - 5) * (y - 5);
            if (d2 <= 2) {
                EXPECT_EQ(v, 255) << x << "," << y;
            }
            if (d2 >= 16) {
                EXPECT_EQ(v, 0) << x << "," << y;
            }
            graded = graded || (v > 0 && v < 255);
        }
    }
    EXPECT_TRUE(graded);
    GrayImage8 hard = grayOf(11, 11, dot);
    hard.expand(4, false);
    for (const uint8_t v : hard.pixels) {
        EXPECT_TRUE(v == 0 || v == 255);
    }

    // Growing never starts outside the image.
    GrayImage8 nothing = grayOf(4, 4, std::vector<uint8_t>(16, 0));
    nothing.expand(6, true);
    EXPECT_EQ(nothing.pixels, std::vector<uint8_t>(16, 0));

    for (const int32_t amount : {-1, -2}) {
        GrayImage8 soft = grayOf(3, 1, {0, 17, 200});
        soft.expand(amount, true);
        EXPECT_EQ(soft.pixels, (std::vector<uint8_t>{0, 255, 255}));
    }
    // Shrinking erodes from the border and keeps the middle.
    GrayImage8 full = grayOf(9, 9, std::vector<uint8_t>(81, 255));
    full.expand(-4, false);
    EXPECT_EQ(valueAt(full, 4, 4), 255);
    EXPECT_EQ(valueAt(full, 0, 4), 0);
    EXPECT_EQ(valueAt(full, 4, 0), 0);
    EXPECT_EQ(valueAt(full, 0, 0), 0);
}

}  // namespace
}  // namespace brelo
