#include "brelo/image/PlainImageInner.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "brelo/engine/Exception.h"

using brelo::Exception;
using brelo::PixelDataFormat;
using brelo::PlainImageInner;

namespace {

constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;

// An owning RGBA image whose pixel (x, y) in block order has the bytes (x, y, x + y, 255) + base.
std::unique_ptr<PlainImageInner<1>> makeNumbered(int width, int height, uint8_t base = 0) {
    auto image = std::make_unique<PlainImageInner<1>>(width, height, PixelDataFormat::RGBA8bit);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* pixel = image->pixels + (y * width + x) * 4;
            pixel[0] = static_cast<uint8_t>(base + x);
            pixel[1] = static_cast<uint8_t>(base + y);
            pixel[2] = static_cast<uint8_t>(base + x + y);
            pixel[3] = 255;
        }
    }
    return image;
}

std::vector<uint8_t> pixelAt(const brelo::PlainImageInnerBase& image, int x, int y) {
    const uint8_t* pixel = image.pixels + (y * image.width + x) * 4;
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

TEST(PlainImageInnerTest, BlocksFormatsAndViews) {
    PlainImageInner<1> empty;
    EXPECT_EQ(empty.format, PixelDataFormat::RGBA8bit);
    EXPECT_EQ(empty.width, 0);
    EXPECT_EQ(empty.height, 0);
    EXPECT_EQ(empty.getPixelsWithFormat(PixelDataFormat::RGBA8bit), nullptr);

    // The block is width × height × 4 bytes whatever the format.
    PlainImageInner<1> gray(3, 2, PixelDataFormat::Gray8bit);
    ASSERT_NE(gray.pixels, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(gray.pixels, gray.pixels + 24), std::vector<uint8_t>(24, 0));
    try {
        gray.getPixelsWithFormat(PixelDataFormat::RGBA8bit);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), kInvalidParameter);
        EXPECT_EQ(e.getMessage(), brelo::String(U"The pixel data format does not match the expected format."));
    }

    auto owner = makeNumbered(2, 2);
    {
        PlainImageInner<0> view;
        view.width = 2;
        view.height = 2;
        view.pixels = owner->pixels;
    }
    EXPECT_EQ(pixelAt(*owner, 1, 1), (std::vector<uint8_t>{1, 1, 2, 255}));

    EXPECT_THROW(PlainImageInner<1>(40000, 40000, PixelDataFormat::RGBA8bit), std::bad_alloc);
}

TEST(PlainImageInnerTest, ReverseRows) {
    auto image = makeNumbered(2, 3);
    image->reverseRows();
    EXPECT_EQ(pixelAt(*image, 1, 0), (std::vector<uint8_t>{1, 2, 3, 255}));
    EXPECT_EQ(pixelAt(*image, 1, 1), (std::vector<uint8_t>{1, 1, 2, 255}));
    EXPECT_EQ(pixelAt(*image, 0, 2), (std::vector<uint8_t>{0, 0, 0, 255}));
    image->reverseRows();
    auto original = makeNumbered(2, 3);
    EXPECT_EQ(std::vector<uint8_t>(image->pixels, image->pixels + 24),
              std::vector<uint8_t>(original->pixels, original->pixels + 24));

    auto single = makeNumbered(3, 1);
    single->reverseRows();
    EXPECT_EQ(pixelAt(*single, 2, 0), (std::vector<uint8_t>{2, 0, 2, 255}));

    PlainImageInner<1> gray(2, 2, PixelDataFormat::Gray8bit);
    try {
        gray.reverseRows();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getMessage(), brelo::String(U"The pixel data format must be 4Plane8bit."));
    }
}

TEST(PlainImageInnerTest, ShrinkAveragesAreasWithClampedEnds) {
    auto source = makeNumbered(4, 4);
    PlainImageInner<1> target;
    ASSERT_TRUE(target.shrinkFrom(*source, 2, 2));
    ASSERT_EQ(target.width, 2);
    ASSERT_EQ(target.height, 2);
    // Row and column ranges [0, 2) and [2, 3): the last source row and column only take part
    // through the single-pixel copy of an empty range.
    EXPECT_EQ(pixelAt(target, 0, 0), (std::vector<uint8_t>{0, 0, 1, 255}));
    EXPECT_EQ(pixelAt(target, 1, 0), (std::vector<uint8_t>{2, 0, 2, 255}));
    EXPECT_EQ(pixelAt(target, 0, 1), (std::vector<uint8_t>{0, 2, 2, 255}));
    EXPECT_EQ(pixelAt(target, 1, 1), (std::vector<uint8_t>{2, 2, 4, 255}));

    auto wide = makeNumbered(6, 2);
    PlainImageInner<1> halved;
    ASSERT_TRUE(halved.shrinkFrom(*wide, 3, 1));
    // Columns [0, 2), [2, 4), [4, 5) over the one row range [0, 1).
    EXPECT_EQ(pixelAt(halved, 0, 0), (std::vector<uint8_t>{0, 0, 0, 255}));
    EXPECT_EQ(pixelAt(halved, 1, 0), (std::vector<uint8_t>{2, 0, 2, 255}));
    EXPECT_EQ(pixelAt(halved, 2, 0), (std::vector<uint8_t>{4, 0, 4, 255}));

    PlainImageInner<1> refused;
    EXPECT_FALSE(refused.shrinkFrom(*source, 5, 2));
    EXPECT_FALSE(refused.shrinkFrom(PlainImageInner<1>(), 0, 0));
    EXPECT_EQ(refused.pixels, nullptr);
}

TEST(PlainImageInnerTest, EnlargeTakesNearestPixels) {
    auto source = makeNumbered(2, 3);
    PlainImageInner<1> target;
    ASSERT_TRUE(target.enlargeNearestFrom(*source, 5, 6));
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 5; ++x) {
            EXPECT_EQ(pixelAt(target, x, y), pixelAt(*source, x * 2 / 5, y * 3 / 6)) << x << "," << y;
        }
    }
    PlainImageInner<1> refused;
    EXPECT_FALSE(refused.enlargeNearestFrom(*source, 1, 6));
    PlainImageInner<1> gray(1, 1, PixelDataFormat::Gray8bit);
    EXPECT_THROW(refused.enlargeNearestFrom(gray, 2, 2), Exception);
    EXPECT_EQ(refused.pixels, nullptr);
}

}  // namespace
