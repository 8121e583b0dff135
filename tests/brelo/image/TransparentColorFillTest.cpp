#include <gtest/gtest.h>

#include <vector>

#include "brelo/image/PlainImageInner.h"
#include "tests/brelo/image/ImageTestSupport.h"

namespace brelo {
namespace {

using test::blockBytes;
using test::makeRgbaImage;
using test::pixelOf;
using Pixel = std::vector<uint8_t>;

TEST(TransparentColorFillTest, ColumnRunsTakeTheNearestSource) {
    // One pixel wide, 300 rows, opaque only in row 5: 5 rows below, 100 above.
    auto tall = makeRgbaImage(1, 300, [](int32_t, int32_t y) {
        return y == 5 ? Pixel{200, 100, 50, 255} : Pixel{1, 2, 3, 0};
    });
    tall->fillTransparentColors();
    for (int32_t y = 0; y < 300; ++y) {
        const bool filled = y <= 105;
        EXPECT_EQ(pixelOf(*tall, 0, y), (filled ? Pixel{200, 100, 50, y == 5 ? uint8_t{255} : uint8_t{0}}
                                               : Pixel{1, 2, 3, 0}))
            << y;
    }

    // A gap of 5 rows: 2 take the lower-index colour, 3 the other.
    auto gap = makeRgbaImage(1, 7, [](int32_t, int32_t y) {
        if (y == 0) {
            return Pixel{10, 10, 10, 1};
        }
        return y == 6 ? Pixel{90, 90, 90, 255} : Pixel{0, 0, 0, 0};
    });
    gap->fillTransparentColors();
    for (int32_t y = 1; y < 6; ++y) {
        EXPECT_EQ(pixelOf(*gap, 0, y), (Pixel{static_cast<uint8_t>(y <= 2 ? 10 : 90), static_cast<uint8_t>(y <= 2 ? 10 : 90),
                                              static_cast<uint8_t>(y <= 2 ? 10 : 90), 0}))
            << y;
    }
    EXPECT_EQ(pixelOf(*gap, 0, 0), (Pixel{10, 10, 10, 1}));

    // A gap of 250 rows: 100 rows from each side, the middle left for the row pass.
    auto wide = makeRgbaImage(1, 252, [](int32_t, int32_t y) {
        if (y == 0) {
            return Pixel{10, 0, 0, 255};
        }
        return y == 251 ? Pixel{20, 0, 0, 255} : Pixel{7, 7, 7, 0};
    });
    wide->fillTransparentColors();
    EXPECT_EQ(pixelOf(*wide, 0, 100)[0], 10);
    EXPECT_EQ(pixelOf(*wide, 0, 101)[0], 7);
    EXPECT_EQ(pixelOf(*wide, 0, 150)[0], 7);
    EXPECT_EQ(pixelOf(*wide, 0, 151)[0], 20);
}

TEST(TransparentColorFillTest, RowsFillWhatColumnsLeftAndAlphaNeverChanges) {
    // Column 0 holds a source in row 1; the other columns are transparent.
    auto image = makeRgbaImage(4, 3, [](int32_t x, int32_t y) {
        return x == 0 && y == 1 ? Pixel{50, 60, 70, 255} : Pixel{0, 0, 0, 0};
    });
    const Pixel alphaBefore = [&] {
        Pixel alpha;
        for (size_t i = 3; i < 48; i += 4) {
            alpha.push_back(image->pixels[i]);
        }
        return alpha;
    }();
    image->fillTransparentColors();
    EXPECT_EQ(pixelOf(*image, 0, 0), (Pixel{50, 60, 70, 0}));
    EXPECT_EQ(pixelOf(*image, 0, 2), (Pixel{50, 60, 70, 0}));
    // Column 0 starts each row with the nearest marks; the rise after it starts no run.
    Pixel alphaAfter;
    for (size_t i = 3; i < 48; i += 4) {
        alphaAfter.push_back(image->pixels[i]);
    }
    EXPECT_EQ(alphaAfter, alphaBefore);

    // A source inside a row spreads both ways; one at the start of a row starts no run.
    auto middle = makeRgbaImage(5, 2, [](int32_t x, int32_t y) {
        if (y == 0) {
            return x == 2 ? Pixel{9, 8, 7, 255} : Pixel{0, 0, 0, 0};
        }
        return x == 0 ? Pixel{4, 4, 4, 255} : Pixel{0, 0, 0, 0};
    });
    middle->fillTransparentColors();
    // Column 0's own source fills (0, 0) in the column pass, before the rows are walked.
    EXPECT_EQ(pixelOf(*middle, 0, 0), (Pixel{4, 4, 4, 0}));
    for (int32_t x = 1; x < 5; ++x) {
        EXPECT_EQ(pixelOf(*middle, x, 0), (Pixel{9, 8, 7, x == 2 ? uint8_t{255} : uint8_t{0}})) << x;
    }
    EXPECT_EQ(pixelOf(*middle, 3, 1), (Pixel{9, 8, 7, 0}));

    for (const Pixel& fill : {Pixel{1, 2, 3, 0}, Pixel{1, 2, 3, 255}}) {
        auto uniform = makeRgbaImage(3, 3, [&](int32_t, int32_t) { return fill; });
        const Pixel before = blockBytes(*uniform);
        uniform->fillTransparentColors();
        EXPECT_EQ(blockBytes(*uniform), before);
    }
}

}  // namespace
}  // namespace brelo
