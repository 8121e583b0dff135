#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/image/ImageIO.h"
#include "tests/brelo/image/ImageTestSupport.h"

namespace brelo {
namespace {

using test::makeRgbaImage;
using test::pixelOf;
using test::streamBytes;

using Bytes = std::vector<uint8_t>;

void appendInt(Bytes* bytes, int32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes->push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
    }
}

Bytes ints(std::initializer_list<int32_t> values) {
    Bytes bytes;
    for (const int32_t value : values) {
        appendInt(&bytes, value);
    }
    return bytes;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct Loaded {
    bool ok = false;
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint8_t[]> pixels;
    Rectangle area;
};

Loaded loadRlePng(const Bytes& bytes, bool wantArea = false, const ImageIO::RectangleChooser* chooser = nullptr) {
    ByteArrayInputStream in(bytes.data(), static_cast<int32_t>(bytes.size()));
    Loaded loaded;
    uint8_t* pixels = nullptr;
    loaded.ok = ImageIO::loadRlePng(in, &loaded.width, &loaded.height, &pixels, wantArea ? &loaded.area : nullptr,
                                    chooser);
    loaded.pixels.reset(pixels);
    return loaded;
}

Loaded loadRle(const Bytes& bytes, TransparentColorType type) {
    ByteArrayInputStream in(bytes.data(), static_cast<int32_t>(bytes.size()));
    Loaded loaded;
    uint8_t* pixels = nullptr;
    loaded.ok = ImageIO::loadRle(in, type, &loaded.width, &loaded.height, &pixels);
    loaded.pixels.reset(pixels);
    return loaded;
}

uint32_t wordAt(const uint8_t* block, size_t index) {
    const uint8_t* p = block + index * 4;
    return static_cast<uint32_t>(p[0]) | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

TEST(RlePngTest, FullyTransparentImageHasNoPngPart) {
    auto image = makeRgbaImage(3, 2, [](int32_t x, int32_t) {
        return std::vector<uint8_t>{static_cast<uint8_t>(x * 50), 9, 9, 0};
    });
    ByteArrayOutputStream out;
    ASSERT_TRUE(ImageIO::saveImage(out, ImageFormat::RlePng, 3, 2, image->pixels, 0, 1.0f));
    const Bytes expected = concat({{'R', 'P', 'N', 'G'}, ints({45}), {0}, ints({0, 3, 2, 0, 0, 0, 0, 0, 0, 0, 0})});
    EXPECT_EQ(streamBytes(out), expected);
    const Loaded loaded = loadRlePng(expected);
    ASSERT_TRUE(loaded.ok);
    ASSERT_EQ(loaded.width, 3);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(wordAt(loaded.pixels.get(), i), 0x00FFFFFFu);
    }
}

TEST(RlePngTest, HeaderRunListAndPngPartAreExact) {
    // 5 × 3 image; the visible pixels lie in block columns 1..3 of block rows 1..2.
    auto image = makeRgbaImage(5, 3, [](int32_t x, int32_t y) {
        const bool visible = (x == 1 && y == 1) || (x == 3 && y == 1) || (x == 2 && y == 2);
        return visible ? std::vector<uint8_t>{static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60), 7, 200}
                       : std::vector<uint8_t>{1, 2, 3, 0};
    });
    Rectangle bounds;
    image->getBoundingRectangle(0xFF000000u, &bounds);
    ASSERT_EQ(bounds, Rectangle(1.0f, 1.0f, 3.0f, 2.0f));
    ByteArrayOutputStream out;
    ASSERT_TRUE(ImageIO::saveAsRlePng(out, 5, 3, bounds, image->pixels, nullptr));
    const Bytes bytes = streamBytes(out);
    // Area walk: row 1 = data, skip, data; row 2 = skip, data, skip.
    const Bytes header = concat({{'R', 'P', 'N', 'G'}, ints({45}), {0}, ints({0, 5, 3, 3, 2, 1, 1, 8, 1, 5, 0}),
                                 ints({16}), {0, 0, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0}});
    ASSERT_GT(bytes.size(), header.size() + 4);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header.size())), header);
    const uint8_t* lengthBytes = bytes.data() + header.size();
    const int32_t pngLength = lengthBytes[0] << 24 | lengthBytes[1] << 16 | lengthBytes[2] << 8 | lengthBytes[3];
    EXPECT_EQ(static_cast<size_t>(pngLength), bytes.size() - header.size() - 4);

    // The PNG part: 8 × 1, the data pixels in walking order, then 5 zero pixels.
    ByteArrayInputStream pngIn(lengthBytes + 4, pngLength);
    int32_t pngWidth = 0;
    int32_t pngHeight = 0;
    uint8_t* pngPixels = nullptr;
    ASSERT_TRUE(ImageIO::loadPng(pngIn, &pngWidth, &pngHeight, &pngPixels, nullptr));
    std::unique_ptr<uint8_t[]> pngOwned(pngPixels);
    EXPECT_EQ(pngWidth, 8);
    EXPECT_EQ(pngHeight, 1);
    EXPECT_EQ(std::memcmp(pngPixels, image->pixels + (1 * 5 + 1) * 4, 4), 0);
    EXPECT_EQ(std::memcmp(pngPixels + 4, image->pixels + (1 * 5 + 3) * 4, 4), 0);
    EXPECT_EQ(std::memcmp(pngPixels + 8, image->pixels + (2 * 5 + 2) * 4, 4), 0);
    EXPECT_EQ(wordAt(pngPixels, 3), 0u);

    const Loaded loaded = loadRlePng(bytes, true);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.area, bounds);
    // The stored area alone, with the transparent pixels as transparent white.
    ASSERT_EQ(loaded.width, 5);
    EXPECT_EQ(std::memcmp(loaded.pixels.get(), image->pixels + (1 * 5 + 1) * 4, 4), 0);
    EXPECT_EQ(wordAt(loaded.pixels.get(), 1), 0x00FFFFFFu);
    EXPECT_EQ(std::memcmp(loaded.pixels.get() + (3 + 1) * 4, image->pixels + (2 * 5 + 2) * 4, 4), 0);

    const Loaded whole = loadRlePng(bytes);
    ASSERT_TRUE(whole.ok);
    for (int32_t y = 0; y < 3; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            const uint32_t original = wordAt(image->pixels, y * 5 + x);
            const uint32_t expected = original >> 24 == 0 ? 0x00FFFFFFu : original;
            EXPECT_EQ(wordAt(whole.pixels.get(), y * 5 + x), expected) << x << "," << y;
        }
    }

    const ImageIO::RectangleChooser widen = [](const Rectangle&, const Rectangle& stored) {
        return Rectangle(stored.x - 1.0f, stored.y - 1.0f, stored.width + 1.0f, stored.height + 1.0f);
    };
    const Loaded chosen = loadRlePng(bytes, true, &widen);
    ASSERT_TRUE(chosen.ok);
    EXPECT_EQ(std::memcmp(chosen.pixels.get() + (1 * 4 + 1) * 4, image->pixels + (1 * 5 + 1) * 4, 4), 0);
    const ImageIO::RectangleChooser shrink = [](const Rectangle&, const Rectangle& stored) {
        return Rectangle(stored.x + 1.0f, stored.y, 1.0f, 1.0f);
    };
    EXPECT_FALSE(loadRlePng(bytes, true, &shrink).ok);

    // Rows of the stream variant come top row first.
    ByteArrayInputStream again(bytes.data(), static_cast<int32_t>(bytes.size()));
    ByteArrayOutputStream rows;
    int32_t width = 0;
    int32_t height = 0;
    ASSERT_TRUE(ImageIO::loadImageToStream(again, ImageFormat::RlePng, &width, &height, rows, nullptr, nullptr, nullptr));
    ASSERT_EQ(rows.getLength(), 60);
    EXPECT_EQ(std::memcmp(rows.getBuffer(), whole.pixels.get() + 2 * 5 * 4, 20), 0);
}

TEST(RlePngTest, PngPartSizeAndLongRuns) {
    struct Case {
        int32_t used;
        int32_t width;
        int32_t height;
        int32_t padding;
    };
    for (const Case& c : {Case{100, 16, 7, 12}, Case{64, 8, 8, 0}, Case{1, 8, 1, 7}}) {
        SCOPED_TRACE(c.used);
        auto image = makeRgbaImage(c.used, 1, [](int32_t, int32_t) { return std::vector<uint8_t>{1, 2, 3, 255}; });
        ByteArrayOutputStream out;
        ASSERT_TRUE(ImageIO::saveAsRlePng(out, c.used, 1, image->pixels, nullptr));
        const Bytes bytes = streamBytes(out);
        EXPECT_EQ(Bytes(bytes.begin() + 37, bytes.begin() + 49), ints({c.width, c.height, c.padding}));
    }

    // 70,000 transparent pixels and one visible one: (65535, 0), (4465, 1).
    auto image = makeRgbaImage(70001, 1, [](int32_t x, int32_t) {
        return x == 70000 ? std::vector<uint8_t>{9, 8, 7, 255} : std::vector<uint8_t>{0, 0, 0, 0};
    });
    ByteArrayOutputStream out;
    ASSERT_TRUE(ImageIO::saveAsRlePng(out, 70001, 1, image->pixels, nullptr));
    const Bytes bytes = streamBytes(out);
    EXPECT_EQ(Bytes(bytes.begin() + 53, bytes.begin() + 65), concat({ints({8}), {0xFF, 0xFF, 0, 0, 0x11, 0x71, 0, 1}}));
    const Loaded loaded = loadRlePng(bytes);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(wordAt(loaded.pixels.get(), 70000), 0xFF070809u);
    EXPECT_EQ(wordAt(loaded.pixels.get(), 69999), 0x00FFFFFFu);
}

TEST(RlePngTest, OptionsChooseTheTransparentTest) {
    auto image = makeRgbaImage(4, 1, [](int32_t x, int32_t) {
        const std::vector<std::vector<uint8_t>> row = {{10, 20, 30, 40}, {10, 20, 30, 40}, {1, 1, 1, 40}, {5, 5, 5, 0}};
        return row[static_cast<size_t>(x)];
    });
    RlePngOption wholeWord;
    wholeWord.flags = RlePngOption::kFlagWholeWord | RlePngOption::kFlagColorGiven;
    wholeWord.transparentColor = 0x281E140Au;  // (10, 20, 30, 40)
    ByteArrayOutputStream out;
    ASSERT_TRUE(ImageIO::saveAsRlePng(out, 4, 1, image->pixels, &wholeWord));
    const Bytes bytes = streamBytes(out);
    EXPECT_EQ(Bytes(bytes.begin() + 49, bytes.begin() + 53), (Bytes{10, 20, 30, 40}));
    EXPECT_EQ(Bytes(bytes.begin() + 53, bytes.begin() + 61), concat({ints({4}), {0, 2, 0, 2}}));
    const Loaded loaded = loadRlePng(bytes);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(std::memcmp(loaded.pixels.get(), image->pixels, 16), 0);

    RlePngOption byAlpha;
    byAlpha.flags = RlePngOption::kFlagColorGiven;
    byAlpha.transparentColor = 0x28000000u;  // alpha 40
    ByteArrayOutputStream alphaOut;
    ASSERT_TRUE(ImageIO::saveAsRlePng(alphaOut, 4, 1, image->pixels, &byAlpha));
    const Bytes alphaBytes = streamBytes(alphaOut);
    EXPECT_EQ(Bytes(alphaBytes.begin() + 57, alphaBytes.begin() + 61), (Bytes{0, 3, 0, 1}));

    // Flag 4: the pixels given cover only the area.
    auto area = makeRgbaImage(2, 1, [](int32_t x, int32_t) {
        return std::vector<uint8_t>{static_cast<uint8_t>(x + 1), 0, 0, 255};
    });
    RlePngOption areaOnly;
    areaOnly.flags = RlePngOption::kFlagAreaPixelsOnly;
    ByteArrayOutputStream areaOut;
    ASSERT_TRUE(ImageIO::saveAsRlePng(areaOut, 10, 10, Rectangle(6.0f, 3.0f, 2.0f, 1.0f), area->pixels, &areaOnly));
    const Loaded placed = loadRlePng(streamBytes(areaOut));
    ASSERT_TRUE(placed.ok);
    EXPECT_EQ(wordAt(placed.pixels.get(), 3 * 10 + 6), 0xFF000001u);
    EXPECT_EQ(wordAt(placed.pixels.get(), 3 * 10 + 7), 0xFF000002u);
}

TEST(RlePngTest, ShortHeaderAndDamagedHeaders) {
    // A header of 41 bytes carries no colour field: transparent white.
    const Bytes shortHeader = concat({{'R', 'P', 'N', 'G'}, ints({41}), {0}, ints({2, 2, 1, 0, 0, 0, 0, 0, 0, 0})});
    const Loaded loaded = loadRlePng(shortHeader);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(wordAt(loaded.pixels.get(), 1), 0x00FFFFFFu);

    EXPECT_FALSE(loadRlePng(Bytes{'R', 'L', 'E', 'X', 0, 0}).ok);
    try {
        loadRlePng(concat({{'R', 'P', 'N', 'G'}, ints({45}), {3}}));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x2001001200000000ULL);
        EXPECT_EQ(e.getMessage(), String(U"Unknown version 3 of RLEPNG. Supported versions are at most 0."));
    }
    // Every size is checked before anything is allocated; none of these may allocate or over-read.
    const int32_t big = 0x7FFFFFFF;
    const std::vector<Bytes> damaged = {
        concat({{'R', 'P', 'N', 'G'}, ints({45}), {0}, ints({0, big, big, 0, 0, 0, 0, 0, 0, 0, 0})}),
        concat({{'R', 'P', 'N', 'G'}, ints({45}), {0}, ints({0, 4, 4, 3, 3, 2, 2, 8, 1, 0, 0})}),
        concat({{'R', 'P', 'N', 'G'}, ints({45}), {0}, ints({0, 4, 4, -1, 1, 0, 0, 8, 1, 0, 0})}),
        concat({{'R', 'P', 'N', 'G'}, ints({45}), {0}, ints({0, 4, 4, 4, 4, 0, 0, big, big, 0, 0})}),
        concat({{'R', 'P', 'N', 'G'}, ints({45}), {0}, ints({0, 4, 4, 4, 4, 0, 0, 8, 1, 8, 0})}),
        concat({{'R', 'P', 'N', 'G'}, ints({45}), {0}, ints({0, 4, 4, 1, 1, 0, 0, 8, 8, 0, 0})}),
        concat({{'R', 'P', 'N', 'G'}, ints({45}), {0}, ints({0, 4, 4, 4, 4, 0, 0, 8, 1, 0, 0, big})}),
        concat({{'R', 'P', 'N', 'G'}, ints({45}), {0}, ints({0, 4, 4, 4, 4, 0, 0, 8, 1, 0, 0, 8, 0, 1})}),
        concat({{'R', 'P', 'N', 'G'}, ints({12}), {0}, ints({0, 4, 4, 4, 4, 0, 0, 8, 1, 0, 0})}),
        // A PNG part far wider than its one data pixel needs.
        concat({{'R', 'P', 'N', 'G'}, ints({45}), {0}, ints({0, 4, 4, 4, 4, 0, 0, 64, 1, 63, 0, 4, 0, 1})}),
    };
    for (size_t i = 0; i < damaged.size(); ++i) {
        SCOPED_TRACE(i);
        try {
            EXPECT_FALSE(loadRlePng(damaged[i]).ok);
        } catch (const Exception& e) {
            EXPECT_NE(e.getCode(), 0u);
        }
    }
}

TEST(RleFileTest, TagsRunsAndFillColoursAreExact) {
    // A red pixel of alpha 0, an opaque blue one, an all-zero one.
    auto image = makeRgbaImage(3, 1, [](int32_t x, int32_t) {
        const std::vector<std::vector<uint8_t>> row = {{255, 0, 0, 0}, {0, 0, 255, 255}, {0, 0, 0, 0}};
        return row[static_cast<size_t>(x)];
    });
    struct Case {
        TransparentColorType type;
        ImageFormat format;
        Bytes tag;
        Bytes runs;
        uint32_t first;
    };
    const std::vector<Case> cases = {
        {TransparentColorType::TransparentWhite, ImageFormat::RleTransparent, {'T', 'R', 'L', 'E'},
         {0, 1, 0, 1, 0, 0, 255, 255, 0, 1, 0, 0}, 0x00FFFFFFu},
        {TransparentColorType::TransparentBlack, ImageFormat::RleBlack, {'B', 'R', 'L', 'E'},
         {0, 1, 0, 1, 0, 0, 255, 255, 0, 1, 0, 0}, 0u},
        {TransparentColorType::Zero, ImageFormat::RleZero, {'Z', 'R', 'L', 'E'},
         {0, 0, 0, 2, 255, 0, 0, 0, 0, 0, 255, 255, 0, 1, 0, 0}, 0x000000FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ByteArrayOutputStream out;
        ASSERT_TRUE(ImageIO::saveImage(out, c.format, 3, 1, image->pixels, 0, 1.0f));
        const Bytes expected =
            concat({c.tag, ints({17}), {0}, ints({0, 3, 1, static_cast<int32_t>(c.runs.size())}), c.runs});
        EXPECT_EQ(streamBytes(out), expected);
        const Loaded loaded = loadRle(expected, c.type);
        ASSERT_TRUE(loaded.ok);
        EXPECT_EQ(wordAt(loaded.pixels.get(), 0), c.first);
        EXPECT_EQ(wordAt(loaded.pixels.get(), 1), 0xFFFF0000u);
        EXPECT_EQ(wordAt(loaded.pixels.get(), 2), c.type == TransparentColorType::TransparentWhite ? 0x00FFFFFFu : 0u);

        // Rows of the stream variant come bottom row first.
        ByteArrayInputStream in(expected.data(), static_cast<int32_t>(expected.size()));
        ByteArrayOutputStream rows;
        int32_t width = 0;
        int32_t height = 0;
        ASSERT_TRUE(ImageIO::loadImageToStream(in, c.format, &width, &height, rows, nullptr, nullptr, nullptr));
        EXPECT_EQ(std::memcmp(rows.getBuffer(), loaded.pixels.get(), 12), 0);
    }
}

TEST(RleFileTest, EmptyImagesTagsVersionsAndTruncation) {
    auto clear = makeRgbaImage(2, 2, [](int32_t x, int32_t) {
        return std::vector<uint8_t>{static_cast<uint8_t>(x), 0, 0, 0};
    });
    ByteArrayOutputStream out;
    bool allTransparent = false;
    ASSERT_TRUE(ImageIO::saveAsRle(out, 2, 2, clear->pixels, false, TransparentColorType::TransparentBlack,
                                   &allTransparent));
    EXPECT_TRUE(allTransparent);
    const Bytes bytes = streamBytes(out);
    EXPECT_EQ(bytes, concat({{'B', 'R', 'L', 'E'}, ints({17}), {0}, ints({0, 2, 2, 0})}));
    const Loaded loaded = loadRle(bytes, TransparentColorType::TransparentBlack);
    ASSERT_TRUE(loaded.ok);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(wordAt(loaded.pixels.get(), i), 0u);
    }
    // Written in any case, the skip runs are groups of their own.
    ByteArrayOutputStream anyCase;
    ImageIO::saveAsRle(anyCase, 2, 2, clear->pixels, true, TransparentColorType::TransparentBlack, nullptr);
    const Bytes anyCaseBytes = streamBytes(anyCase);
    EXPECT_EQ(Bytes(anyCaseBytes.begin() + 21, anyCaseBytes.end()), concat({ints({4}), {0, 4, 0, 0}}));

    EXPECT_FALSE(loadRle(bytes, TransparentColorType::Zero).ok);
    Bytes newer = bytes;
    newer[8] = 1;
    try {
        loadRle(newer, TransparentColorType::TransparentBlack);
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), 0x2001001200000000ULL);
        EXPECT_EQ(e.getMessage(), String(U"Unknown version 1 of RLE. Supported versions are at most 0."));
    }

    // Rows without pixels: any number of them is written at once, as nothing.
    const Bytes noColumns = concat({{'T', 'R', 'L', 'E'}, ints({17}), {0}, ints({0, 0, 0x1FFFFFFF, 0})});
    ByteArrayInputStream noColumnsIn(noColumns.data(), static_cast<int32_t>(noColumns.size()));
    ByteArrayOutputStream noRows;
    int32_t width = 0;
    int32_t height = 0;
    EXPECT_TRUE(ImageIO::loadRle(noColumnsIn, TransparentColorType::TransparentWhite, &width, &height, noRows));
    EXPECT_EQ(height, 0x1FFFFFFF);
    EXPECT_EQ(noRows.getLength(), 0);
    // Nor rows of any length: neither reader allocates a row for an image of height 0.
    for (const Bytes& flat : {concat({{'T', 'R', 'L', 'E'}, ints({17}), {0}, ints({0, 0x1A000000, 0, 0})}),
                              concat({{'R', 'P', 'N', 'G'}, ints({45}), {0}, ints({0, 0x1A000000, 0, 0, 0, 0, 0, 0,
                                                                                   0, 0, 0})})}) {
        ByteArrayInputStream flatIn(flat.data(), static_cast<int32_t>(flat.size()));
        ByteArrayOutputStream flatRows;
        bool topRowFirst = false;
        const ImageFormat format = flat[0] == 'R' ? ImageFormat::RlePng : ImageFormat::RleTransparent;
        EXPECT_TRUE(ImageIO::loadImageToStream(flatIn, format, &width, &height, flatRows, &topRowFirst, nullptr,
                                               nullptr));
        EXPECT_EQ(flatRows.getLength(), 0);
    }

    // Runs that end early, runs that reach past the image, sizes no image can have.
    const Bytes head = concat({{'T', 'R', 'L', 'E'}, ints({17}), {0}, ints({0, 2, 2, 12})});
    for (const Bytes& damaged : {concat({head, {0, 1, 0, 2, 1, 2, 3}}), concat({head, {0, 9, 0, 0}}),
                                 concat({{'T', 'R', 'L', 'E'}, ints({17}), {0}, ints({0, 0x3B000000, 0, 0})}),
                                 concat({head, {0, 0, 0, 9, 1, 2, 3, 4}}),
                                 concat({{'T', 'R', 'L', 'E'}, ints({17}), {0}, ints({0, 0x7FFFFFFF, 2, 1})})}) {
        try {
            EXPECT_FALSE(loadRle(damaged, TransparentColorType::TransparentWhite).ok);
        } catch (const Exception& e) {
            EXPECT_EQ(e.getCode(), 0x1001000400000000ULL);
            EXPECT_EQ(e.getMessage(), String(U"Detect EOF"));
        }
    }
}

TEST(RleStreamTest, HeaderlessStreamRoundTrip) {
    auto image = makeRgbaImage(4, 2, [](int32_t x, int32_t y) {
        return (x + y) % 3 == 0 ? std::vector<uint8_t>{7, 7, 7, 0}
                                : std::vector<uint8_t>{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 1, 255};
    });
    ByteArrayOutputStream out;
    bool allTransparent = false;
    ImageIO::saveAsRleStream(out, 4, 2, image->pixels, false, TransparentColorType::TransparentWhite, 0,
                             &allTransparent, 0);
    EXPECT_FALSE(allTransparent);
    const Bytes bytes = streamBytes(out);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), ints({4, 2}));
    ByteArrayInputStream in(bytes.data(), static_cast<int32_t>(bytes.size()));
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = new uint8_t[4]();
    ASSERT_TRUE(ImageIO::loadRleStream(in, &width, &height, &pixels, 0x00FFFFFFu));
    std::unique_ptr<uint8_t[]> owned(pixels);
    for (size_t i = 0; i < 8; ++i) {
        const uint32_t original = wordAt(image->pixels, i);
        EXPECT_EQ(wordAt(pixels, i), original >> 24 == 0 ? 0x00FFFFFFu : original);
    }

    // The leading pixels count as skipped; type 2 takes its transparent value.
    ByteArrayOutputStream leading;
    ImageIO::saveAsRleStream(leading, 4, 2, image->pixels, false, TransparentColorType::Zero, 0x00070707u, nullptr, 2);
    const Bytes leadingBytes = streamBytes(leading);
    EXPECT_EQ(Bytes(leadingBytes.begin() + 8, leadingBytes.begin() + 12), (Bytes{0, 2, 0, 1}));

    ByteArrayOutputStream sizeOnly;
    auto clear = makeRgbaImage(2, 1, [](int32_t, int32_t) { return std::vector<uint8_t>{0, 0, 0, 0}; });
    ImageIO::saveAsRleStream(sizeOnly, 2, 1, clear->pixels, false, TransparentColorType::TransparentBlack, 0,
                             &allTransparent, 0);
    EXPECT_TRUE(allTransparent);
    const Bytes sizeBytes = streamBytes(sizeOnly);
    EXPECT_EQ(sizeBytes, ints({2, 1}));
    ByteArrayInputStream fillIn(sizeBytes.data(), static_cast<int32_t>(sizeBytes.size()));
    uint8_t* filled = nullptr;
    ASSERT_TRUE(ImageIO::loadRleStream(fillIn, &width, &height, &filled, 0x11223344u));
    std::unique_ptr<uint8_t[]> filledOwned(filled);
    EXPECT_EQ(wordAt(filled, 1), 0x11223344u);

    const Bytes truncated(bytes.begin(), bytes.end() - 2);
    ByteArrayInputStream truncatedIn(truncated.data(), static_cast<int32_t>(truncated.size()));
    uint8_t* kept = nullptr;
    EXPECT_FALSE(ImageIO::loadRleStream(truncatedIn, &width, &height, &kept, 0));
    EXPECT_EQ(kept, nullptr);
}

TEST(RunLengthDispatchTest, EveryFormatRoundTripsThroughTheDispatch) {
    auto image = makeRgbaImage(6, 5, [](int32_t x, int32_t y) {
        return x < 2 ? std::vector<uint8_t>{0, 0, 0, 0}
                     : std::vector<uint8_t>{static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 40), 5, 255};
    });
    for (const ImageFormat format : {ImageFormat::Png, ImageFormat::Bitmap, ImageFormat::Raw, ImageFormat::RlePng,
                                     ImageFormat::RleTransparent, ImageFormat::RleZero, ImageFormat::RleBlack}) {
        SCOPED_TRACE(static_cast<int>(format));
        ByteArrayOutputStream out;
        ASSERT_TRUE(ImageIO::saveImage(out, format, 6, 5, image->pixels, 0, 1.0f));
        const Bytes bytes = streamBytes(out);
        ByteArrayInputStream in(bytes.data(), static_cast<int32_t>(bytes.size()));
        int32_t width = 0;
        int32_t height = 0;
        uint8_t* pixels = nullptr;
        ASSERT_TRUE(ImageIO::loadImage(in, format, &width, &height, &pixels, nullptr));
        std::unique_ptr<uint8_t[]> owned(pixels);
        const uint32_t clearWord = format == ImageFormat::RlePng || format == ImageFormat::RleTransparent
                                       ? 0x00FFFFFFu
                                       : 0u;
        for (size_t i = 0; i < 30; ++i) {
            const uint32_t original = wordAt(image->pixels, i);
            EXPECT_EQ(wordAt(pixels, i), original == 0 ? clearWord : original) << i;
        }
    }
}

TEST(RunLengthDispatchTest, SaveTurnsBackByQuarterTurns) {
    auto image = makeRgbaImage(3, 2, [](int32_t x, int32_t y) {
        return std::vector<uint8_t>{static_cast<uint8_t>(x + 1), static_cast<uint8_t>(y + 1), 0, 255};
    });
    for (const int32_t direction : {0, 1, 2, 3, -1}) {
        SCOPED_TRACE(direction);
        ByteArrayOutputStream out;
        ASSERT_TRUE(image->save(out, ImageFormat::Raw, Rectangle(), direction));
        const Bytes bytes = streamBytes(out);
        PlainImageInner<true> expected;
        expected.rotateFrom(*image, (-direction) & 3);
        EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 12), ints({expected.width, expected.height}));
        EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.end()), test::blockBytes(expected));
    }
    // The area turns with the image: a pixel at block (2, 0) lies at (0, 0) after a quarter turn back.
    auto dot = makeRgbaImage(3, 2, [](int32_t x, int32_t y) {
        return x == 2 && y == 0 ? std::vector<uint8_t>{1, 2, 3, 255} : std::vector<uint8_t>{0, 0, 0, 0};
    });
    ByteArrayOutputStream out;
    ASSERT_TRUE(dot->save(out, ImageFormat::RlePng, 3, 2, Rectangle(2.0f, 0.0f, 1.0f, 1.0f), 1, nullptr));
    const Loaded loaded = loadRlePng(streamBytes(out), true);
    ASSERT_TRUE(loaded.ok);
    EXPECT_EQ(loaded.width, 2);
    EXPECT_EQ(loaded.height, 3);
    EXPECT_EQ(loaded.area, Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(wordAt(loaded.pixels.get(), 0), 0xFF030201u);
}

}  // namespace
}  // namespace brelo
