#include "veskpaint/image/MosaicBlocks.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/image/PlainImageInner.h"

namespace veskpaint {
namespace {

using brelo::PixelDataFormat;
using brelo::PlainImageInner;
using Pixel = std::vector<uint8_t>;

std::unique_ptr<PlainImageInner<true>> imageOf(int32_t width, int32_t height, const std::vector<Pixel>& pixels) {
    auto image = std::make_unique<PlainImageInner<true>>(width, height, PixelDataFormat::RGBA8bit);
    for (size_t i = 0; i < pixels.size(); ++i) {
        for (size_t c = 0; c < 4; ++c) {
            image->pixels[i * 4 + c] = pixels[i][c];
        }
    }
    return image;
}

Pixel at(const brelo::PlainImageInnerBase& image, int32_t x, int32_t y) {
    const uint8_t* p = image.pixels + (static_cast<size_t>(y) * image.width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

TEST(MosaicBlocksTest, GridIsCentredAndAveragesWeightByAlpha) {
    // W = 10, B = 4: columns of widths 1, 4, 4, 1; each column keeps its own value.
    std::vector<Pixel> row;
    for (int32_t x = 0; x < 10; ++x) {
        row.push_back({static_cast<uint8_t>(x * 10), 0, 0, 255});
    }
    auto image = imageOf(10, 1, row);
    applyMosaic(*image, 4, false, true);
    EXPECT_EQ(at(*image, 0, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(at(*image, 1, 0), (Pixel{25, 0, 0, 255}));
    EXPECT_EQ(at(*image, 4, 0), (Pixel{25, 0, 0, 255}));
    EXPECT_EQ(at(*image, 5, 0), (Pixel{65, 0, 0, 255}));
    EXPECT_EQ(at(*image, 9, 0), (Pixel{90, 0, 0, 255}));
    // W = 9, B = 4: no offset, widths 4, 4, 1.
    std::vector<Pixel> nine(row.begin(), row.begin() + 9);
    auto narrow = imageOf(9, 1, nine);
    applyMosaic(*narrow, 4, false, true);
    EXPECT_EQ(at(*narrow, 3, 0), (Pixel{15, 0, 0, 255}));
    EXPECT_EQ(at(*narrow, 8, 0), (Pixel{80, 0, 0, 255}));

    // One opaque red pixel and three clear ones: colour red, alpha 63.
    auto red = imageOf(2, 2, {{255, 0, 0, 255}, {0, 255, 0, 0}, {0, 0, 255, 0}, {9, 9, 9, 0}});
    applyMosaic(*red, 2, false, true);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(at(*red, i % 2, i / 2), (Pixel{255, 0, 0, 63}));
    }
    auto keep = imageOf(2, 1, {{255, 0, 0, 255}, {0, 0, 255, 85}});
    applyMosaic(*keep, 5, true, true);
    EXPECT_EQ(at(*keep, 1, 0)[3], 85);

    auto clear = imageOf(2, 1, {{5, 6, 7, 0}, {8, 9, 10, 0}});
    applyMosaic(*clear, 2, false, true);
    EXPECT_EQ(at(*clear, 0, 0), (Pixel{5, 6, 7, 0}));
    applyMosaic(*clear, 2, true, false);
    EXPECT_EQ(at(*clear, 0, 0), (Pixel{0, 0, 0, 0}));

    auto unchanged = imageOf(2, 1, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    applyMosaic(*unchanged, 1, false, false);
    EXPECT_EQ(at(*unchanged, 1, 0), (Pixel{5, 6, 7, 8}));
}

TEST(MosaicBlocksTest, MaskSelectsBlocksByTheirCentre) {
    std::vector<Pixel> pixels(16, Pixel{100, 100, 100, 255});
    pixels[0] = {0, 0, 0, 255};
    pixels[2] = {0, 0, 0, 255};
    auto image = imageOf(4, 4, pixels);
    std::vector<Pixel> maskPixels(16, Pixel{0, 0, 0, 0});
    maskPixels[1 * 4 + 1] = {0, 0, 0, 128};  // centre of the block at (0, 0)
    maskPixels[1 * 4 + 3] = {0, 0, 0, 127};  // centre of the block at (2, 0)
    auto mask = imageOf(4, 4, maskPixels);
    brelo::Rectangle changed;
    applyMosaicInMask(*image, *mask, 2, false, &changed, true);
    EXPECT_EQ(at(*image, 1, 1), (Pixel{75, 75, 75, 255}));
    EXPECT_EQ(at(*image, 2, 0), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(changed, brelo::Rectangle(0.0f, 0.0f, 1.0f, 1.0f));

    brelo::Rectangle none;
    auto empty = imageOf(4, 4, std::vector<Pixel>(16, Pixel{0, 0, 0, 0}));
    applyMosaicInMask(*image, *empty, 2, false, &none, true);
    EXPECT_EQ(none.state, brelo::Rectangle::kStateEmpty);

    brelo::Rectangle whole(3.0f, 4.0f, 0.0f, 0.0f);
    whole.state = brelo::Rectangle::kStateEmpty;
    applyMosaicInMask(*image, *mask, 1, false, &whole, true);
    EXPECT_EQ(whole.state, brelo::Rectangle::kStateNormal);
    EXPECT_EQ(whole.x, 3.0f);
    EXPECT_EQ(whole.width, 4.0f);

    PlainImageInner<true> gray(4, 4, PixelDataFormat::Gray8bit);
    EXPECT_THROW(applyMosaicInMask(*image, gray, 2, false, nullptr, true), brelo::Exception);
}

}  // namespace
}  // namespace veskpaint
