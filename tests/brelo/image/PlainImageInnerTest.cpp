#include <gtest/gtest.h>

#include <algorithm>

#include "brelo/engine/Exception.h"
#include "brelo/image/PlainImageInner.h"

using namespace brelo;

TEST(PlainImageInnerTest, DefaultImageHasNoPixels) {
    PlainImageInner<1> image;
    EXPECT_EQ(image.format, 264);
    EXPECT_EQ(image.width, 0);
    EXPECT_EQ(image.height, 0);
    EXPECT_EQ(image.getPixelsWithFormat(RGBA8bit), nullptr);
}

TEST(PlainImageInnerTest, FormatIsCheckedAndTheBlockIsAlwaysFourBytesAPixel) {
    PlainImageInner<1> gray(3, 2, Gray8bit);
    ASSERT_NE(gray.pixels, nullptr);
    EXPECT_EQ(gray.getByteLength(), 24);
    EXPECT_TRUE(std::all_of(gray.pixels, gray.pixels + 24, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(gray.getPixelsWithFormat(Gray8bit), gray.pixels);
    try {
        gray.getPixelsWithFormat(RGBA8bit);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000100000000ULL);
        EXPECT_EQ(e.getMessage(), String(U"The pixel data format does not match the expected format."));
    }
    EXPECT_FALSE(PlainImageInner<1>::isValidSize(65536, 8192));
    EXPECT_TRUE(PlainImageInner<1>::isValidSize(65536, 8191));
}

TEST(PlainImageInnerTest, ViewsLeaveTheBlockAndCopiesOwnTheirs) {
    PlainImageInner<1> image(2, 1, RGBA8bit);
    image.pixels[5] = 42;
    {
        PlainImageInner<0> view;
        view.width = image.width;
        view.height = image.height;
        view.pixels = image.pixels;
    }
    EXPECT_EQ(image.pixels[5], 42);

    PlainImageInner<1> copy;
    ASSERT_TRUE(image.copyTo(&copy));
    EXPECT_NE(copy.pixels, image.pixels);
    EXPECT_EQ(copy.width, 2);
    EXPECT_EQ(copy.pixels[5], 42);

    PlainImageInner<1> allocated;
    allocated.format = Gray8bit;
    allocated.allocatePixels(4, 4);
    EXPECT_EQ(allocated.getByteLength(), 64);
    EXPECT_EQ(allocated.format, Gray8bit);
}
