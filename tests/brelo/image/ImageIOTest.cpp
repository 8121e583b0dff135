#include "brelo/image/ImageIO.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/geometry/Rectangle.h"
#include "tests/brelo/image/ImageTestSupport.h"
#include "tests/support/PngFixtureSupport.h"

namespace brelo {
namespace {

using test::makeRgbaImage;
using test::streamBytes;

constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;
constexpr uint64_t kFileFormat = 0x2001001200000000ULL;
constexpr uint64_t kEndOfFile = 0x1001000400000000ULL;

std::unique_ptr<PlainImageInner<true>> makeGradient(int32_t width, int32_t height) {
    return makeRgbaImage(width, height, [](int32_t x, int32_t y) {
        return std::vector<uint8_t>{static_cast<uint8_t>(x * 37), static_cast<uint8_t>(y * 53),
                                    static_cast<uint8_t>(x * y + 7), static_cast<uint8_t>(255 - x * 11)};
    });
}

std::vector<uint8_t> encodePng(const PlainImageInnerBase& image, const PngMetaInfo* meta) {
    ByteArrayOutputStream out;
    EXPECT_TRUE(ImageIO::saveAsPng(out, image.width, image.height, image.pixels, meta, true));
    return streamBytes(out);
}

struct Decoded {
    int32_t width = 0;
    int32_t height = 0;
    std::unique_ptr<uint8_t[]> pixels;
    PngFileInfo meta;
    bool loaded = false;
};

// Decodes through loadJpeg, or through loadImage when a format is given.
Decoded decodeWith(const std::vector<uint8_t>& bytes, const ImageFormat* format) {
    ByteArrayInputStream in(bytes.data(), static_cast<int32_t>(bytes.size()));
    Decoded decoded;
    uint8_t* pixels = nullptr;
    decoded.loaded = format == nullptr
                         ? ImageIO::loadJpeg(in, &decoded.width, &decoded.height, &pixels)
                         : ImageIO::loadImage(in, *format, &decoded.width, &decoded.height, &pixels, nullptr);
    decoded.pixels.reset(pixels);
    return decoded;
}

Decoded decodeJpeg(const std::vector<uint8_t>& bytes) { return decodeWith(bytes, nullptr); }

Decoded decodeImage(const std::vector<uint8_t>& bytes, ImageFormat format) { return decodeWith(bytes, &format); }

Decoded decodePng(const std::vector<uint8_t>& bytes) {
    ByteArrayInputStream in(bytes.data(), static_cast<int32_t>(bytes.size()));
    Decoded decoded;
    uint8_t* pixels = nullptr;
    try {
        EXPECT_TRUE(ImageIO::loadPng(in, &decoded.width, &decoded.height, &pixels, &decoded.meta));
    } catch (...) {
        delete[] pixels;
        throw;
    }
    decoded.pixels.reset(pixels);
    return decoded;
}

// Offset of the first chunk of the given type in PNG bytes.
size_t findChunk(const std::vector<uint8_t>& png, const char* type) {
    size_t position = 8;
    while (position + 8 <= png.size()) {
        const uint32_t length = static_cast<uint32_t>(png[position]) << 24 | png[position + 1] << 16 |
                                png[position + 2] << 8 | png[position + 3];
        if (std::memcmp(png.data() + position + 4, type, 4) == 0) {
            return position;
        }
        position += 12 + length;
    }
    return std::string::npos;
}

void expectThrows(uint64_t code, const std::u32string& message, const std::function<void()>& call) {
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.getCode(), code);
        EXPECT_EQ(static_cast<const std::u32string&>(e.getMessage()), message);
    }
}

TEST(ImageIOPngTest, RoundTripKeepsPixelsResolutionAndHeader) {
    auto image = makeGradient(7, 5);
    PngMetaInfo meta;
    meta.dpi = 72;
    const std::vector<uint8_t> png = encodePng(*image, &meta);
    EXPECT_EQ(ImageIO::getPngPixelsPerMeter(png.data(), static_cast<int32_t>(png.size())), 2835);
    const Decoded decoded = decodePng(png);
    ASSERT_EQ(decoded.width, 7);
    ASSERT_EQ(decoded.height, 5);
    EXPECT_EQ(decoded.meta.dpi, 72);
    EXPECT_EQ(decoded.meta.colorType, 6);
    EXPECT_EQ(decoded.meta.bitDepth, 8);
    EXPECT_EQ(std::memcmp(decoded.pixels.get(), image->pixels, 7 * 5 * 4), 0);
    // The top picture row (last block row) is the first PNG row.
    EXPECT_EQ(png[24], 8);
    EXPECT_EQ(png[25], 6);

    const std::vector<uint8_t> withoutDpi = encodePng(*image, nullptr);
    EXPECT_EQ(findChunk(withoutDpi, "pHYs"), std::string::npos);
    EXPECT_EQ(ImageIO::getPngPixelsPerMeter(withoutDpi.data(), static_cast<int32_t>(withoutDpi.size())), 0);
}

TEST(ImageIOPngTest, WritesPackedOutputLayouts) {
    // Gray1bit, 10 wide: rows of 2 bytes, most significant bit first, bottom row first.
    PlainImageInner<true> gray(10, 2, PixelDataFormat::Gray1bit);
    gray.pixels[0] = 0xA0;  // bottom row: pixels 0 and 2 white
    gray.pixels[1] = 0x40;  // bottom row: pixel 9 white
    gray.pixels[2] = 0xFF;  // top row: pixels 0 to 7 white
    gray.pixels[3] = 0x00;
    PngMetaInfo meta;
    meta.colorType = 0;
    meta.bitDepth = 1;
    const Decoded decoded = decodePng(encodePng(gray, &meta));
    ASSERT_EQ(decoded.width, 10);
    EXPECT_EQ(decoded.meta.colorType, 0);
    EXPECT_EQ(decoded.meta.bitDepth, 1);
    const auto level = [&](int32_t x, int32_t y) { return decoded.pixels[(y * 10 + x) * 4]; };
    EXPECT_EQ(level(0, 0), 255);
    EXPECT_EQ(level(1, 0), 0);
    EXPECT_EQ(level(2, 0), 255);
    EXPECT_EQ(level(9, 0), 255);
    EXPECT_EQ(level(7, 1), 255);
    EXPECT_EQ(level(8, 1), 0);
    EXPECT_EQ(decoded.pixels[3], 255);

    PlainImageInner<true> rgb(3, 2, PixelDataFormat::RGB8bit);
    for (int i = 0; i < 18; ++i) {
        rgb.pixels[i] = static_cast<uint8_t>(i * 10);
    }
    meta.colorType = 2;
    meta.bitDepth = 8;
    const Decoded fromRgb = decodePng(encodePng(rgb, &meta));
    EXPECT_EQ(fromRgb.pixels[4 * 4 + 0], 120);  // block pixel 4 is packed bytes 12..14
    EXPECT_EQ(fromRgb.pixels[4 * 4 + 3], 255);
}

TEST(ImageIOPngTest, RefusesPaletteAndRowsBeyondTheBlock) {
    auto image = makeGradient(4, 4);
    ByteArrayOutputStream out;
    PngMetaInfo palette;
    palette.colorType = 3;
    EXPECT_FALSE(ImageIO::saveAsPng(out, 4, 4, image->pixels, &palette, true));
    // 16-bit RGBA rows would need 8 bytes per pixel from a 4-byte block.
    PngMetaInfo deep;
    deep.bitDepth = 16;
    EXPECT_FALSE(ImageIO::saveAsPng(out, 4, 4, image->pixels, &deep, true));
    EXPECT_EQ(out.getLength(), 0);
}

// Files whose stored samples are not plain 8-bit: a significant-bits chunk below the depth
// (which a reader must not shift by) and 16-bit samples (rounded to 8 bits, not cut).
TEST(ImageIOPngTest, SignificantBitsAndWideSamplesKeepTheirLevels) {
    using test::PngFixture;
    struct Case {
        const char* name;
        PngFixture file;
        std::vector<uint8_t> expected;  // the top row, RGBA
    };
    PngFixture palette4 = test::fourBitPaletteWithSignificantBits();
    PngFixture rgb5;
    rgb5.colorType = PNG_COLOR_TYPE_RGB;
    rgb5.rows = {{255, 132, 8}};
    rgb5.hasSignificantBits = true;
    rgb5.significantBits = {5, 5, 5, 0, 0};
    PngFixture grayAlpha3;
    grayAlpha3.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    grayAlpha3.rows = {{224, 255}};
    grayAlpha3.hasSignificantBits = true;
    grayAlpha3.significantBits = {0, 0, 0, 3, 3};
    // 0x00FF and 0x01FF are nearer 1 and 2 than the 0 and 1 of their high bytes.
    PngFixture rgba16;
    rgba16.width = 2;
    rgba16.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    rgba16.bitDepth = 16;
    rgba16.rows = {{0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0x7F, 0x80, 0x80, 0x7F, 0xFE, 0xFF, 0x00, 0x00, 0xFF, 0xFE}};
    PngFixture gray16;
    gray16.colorType = PNG_COLOR_TYPE_GRAY;
    gray16.bitDepth = 16;
    gray16.rows = {{0x01, 0xFF}};
    const std::vector<Case> cases = {
        {"palette, 4 bits, sBIT 4", palette4, {255, 0, 0, 255, 16, 128, 240, 255}},
        {"rgb, sBIT 5", rgb5, {255, 132, 8, 255}},
        {"gray with alpha, sBIT 3", grayAlpha3, {224, 224, 224, 255}},
        {"rgba 16 bits", rgba16, {1, 2, 255, 127, 128, 254, 0, 255}},
        {"gray 16 bits", gray16, {2, 2, 2, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PngFixture file = c.file;
        for (const bool interlaced : {false, true}) {
            file.interlaced = interlaced;
            const std::vector<uint8_t> png = file.encode();
            ASSERT_FALSE(png.empty());
            const Decoded decoded = decodePng(png);
            ASSERT_EQ(decoded.width, file.width);
            EXPECT_EQ(std::vector<uint8_t>(decoded.pixels.get(), decoded.pixels.get() + c.expected.size()),
                      c.expected)
                << interlaced;
            ByteArrayInputStream in(png.data(), static_cast<int32_t>(png.size()));
            ByteArrayOutputStream rows;
            int32_t width = 0;
            int32_t height = 0;
            ASSERT_TRUE(ImageIO::loadPng(in, &width, &height, rows, nullptr, nullptr));
            EXPECT_EQ(streamBytes(rows), c.expected) << interlaced;
        }
    }
}

// An index beyond the palette is damage: the load fails with the format error and hands over
// the block, those pixels opaque black; indexes inside a short palette load.
TEST(ImageIOPngTest, PaletteIndexesBeyondThePaletteAreAFormatError) {
    test::PngFixture file;
    file.width = 4;
    file.colorType = PNG_COLOR_TYPE_PALETTE;
    file.bitDepth = 4;
    file.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
    file.rows = {{0x01, 0x23}};
    const std::vector<uint8_t> damaged = file.encode();
    ASSERT_FALSE(damaged.empty());
    const std::u32string message = U"libpng error: Read palette index exceeding num_palette";
    {
        ByteArrayInputStream in(damaged.data(), static_cast<int32_t>(damaged.size()));
        int32_t width = 0;
        int32_t height = 0;
        uint8_t* pixels = nullptr;
        expectThrows(kFileFormat, message, [&] { ImageIO::loadPng(in, &width, &height, &pixels, nullptr); });
        ASSERT_NE(pixels, nullptr);
        const std::unique_ptr<uint8_t[]> owned(pixels);
        EXPECT_EQ(std::vector<uint8_t>(pixels, pixels + 16),
                  (std::vector<uint8_t>{10, 20, 30, 255, 40, 50, 60, 255, 70, 80, 90, 255, 0, 0, 0, 255}));
    }
    for (const bool interlaced : {false, true}) {
        file.interlaced = interlaced;
        const std::vector<uint8_t> bytes = file.encode();
        ByteArrayInputStream in(bytes.data(), static_cast<int32_t>(bytes.size()));
        ByteArrayOutputStream rows;
        int32_t width = 0;
        int32_t height = 0;
        expectThrows(kFileFormat, message, [&] { ImageIO::loadPng(in, &width, &height, rows, nullptr, nullptr); });
    }
    file.interlaced = false;
    file.rows = {{0x01, 0x22}};
    const Decoded inside = decodePng(file.encode());
    EXPECT_EQ(inside.pixels[12], 70);
}

// The reader describes the file; the writer takes the layout of the pixels it is given. A
// palette or 16-bit description handed back with the decoded 8-bit RGBA block was refused or
// misread the block, so the two are different records.
TEST(ImageIOPngTest, TheReadersDescriptionIsNotTheWritersLayout) {
    static_assert(!std::is_convertible_v<PngFileInfo*, const PngMetaInfo*>);
    static_assert(std::is_invocable_v<decltype(&ImageIO::saveAsPng), OutputStream&, int32_t, int32_t,
                                      const uint8_t*, const PngMetaInfo*, bool>);
    static_assert(!std::is_invocable_v<decltype(&ImageIO::saveAsPng), OutputStream&, int32_t, int32_t,
                                       const uint8_t*, const PngFileInfo*, bool>);
    test::PngFixture file;
    file.width = 2;
    file.colorType = PNG_COLOR_TYPE_PALETTE;
    file.palette = {{1, 2, 3}, {200, 100, 50}};
    file.rows = {{1, 0}};
    const Decoded decoded = decodePng(file.encode());
    EXPECT_EQ(decoded.meta.colorType, PNG_COLOR_TYPE_PALETTE);
    EXPECT_EQ(decoded.meta.bitDepth, 8);
    // Written back with the writer's own record, the decoded block keeps its pixels.
    PngMetaInfo layout;
    layout.dpi = decoded.meta.dpi;
    ByteArrayOutputStream out;
    ASSERT_TRUE(ImageIO::saveAsPng(out, 2, 1, decoded.pixels.get(), &layout, true));
    const Decoded again = decodePng(streamBytes(out));
    EXPECT_EQ(std::memcmp(again.pixels.get(), decoded.pixels.get(), 8), 0);
}

TEST(ImageIOPngTest, CrcErrorsInPixelDataFailAncillaryOnesAreTolerated) {
    auto image = makeGradient(6, 6);
    PngMetaInfo meta;
    meta.dpi = 300;
    const std::vector<uint8_t> png = encodePng(*image, &meta);

    std::vector<uint8_t> badData = png;
    const size_t idat = findChunk(badData, "IDAT");
    ASSERT_NE(idat, std::string::npos);
    const uint32_t length = static_cast<uint32_t>(badData[idat]) << 24 | badData[idat + 1] << 16 |
                            badData[idat + 2] << 8 | badData[idat + 3];
    badData[idat + 8 + length] ^= 0x55;
    expectThrows(kFileFormat, U"libpng error: IDAT: CRC error", [&] { decodePng(badData); });

    std::vector<uint8_t> badHeader = png;
    badHeader[8 + 8 + 13] ^= 0x01;  // IHDR's CRC
    expectThrows(kFileFormat, U"libpng error: IHDR: CRC error", [&] { decodePng(badHeader); });

    std::vector<uint8_t> badPhys = png;
    const size_t phys = findChunk(badPhys, "pHYs");
    ASSERT_NE(phys, std::string::npos);
    badPhys[phys + 8 + 9] ^= 0x01;
    const Decoded decoded = decodePng(badPhys);
    EXPECT_EQ(std::memcmp(decoded.pixels.get(), image->pixels, 6 * 6 * 4), 0);

    const std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
    EXPECT_THROW(decodePng(truncated), Exception);
}

TEST(ImageIOPngTest, ArgumentChecks) {
    const std::vector<uint8_t> png = encodePng(*makeGradient(2, 2), nullptr);
    ByteArrayInputStream in(png.data(), static_cast<int32_t>(png.size()));
    int32_t width = 0;
    int32_t height = 0;
    uint8_t block[4] = {};
    uint8_t* taken = block;
    expectThrows(kInvalidParameter, U"outWidth or outHeight is nullptr at ImageIO::loadPng()",
                 [&] { ImageIO::loadPng(in, nullptr, &height, nullptr, nullptr); });
    expectThrows(kInvalidParameter, U"outPixels must set nullptr at ImageIO::loadPng",
                 [&] { ImageIO::loadPng(in, &width, &height, &taken, nullptr); });
    // The header alone.
    EXPECT_TRUE(ImageIO::loadPng(in, &width, &height, nullptr, nullptr));
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 2);
}

TEST(ImageIOPngTest, StreamVariantWritesTopRowFirstAndCancels) {
    auto image = makeGradient(5, 130);
    const std::vector<uint8_t> png = encodePng(*image, nullptr);
    ByteArrayInputStream in(png.data(), static_cast<int32_t>(png.size()));
    ByteArrayOutputStream rows;
    int32_t width = 0;
    int32_t height = 0;
    bool topRowFirst = false;
    ASSERT_TRUE(ImageIO::loadImageToStream(in, ImageFormat::Png, &width, &height, rows, &topRowFirst, nullptr, nullptr));
    EXPECT_TRUE(topRowFirst);
    ASSERT_EQ(rows.getLength(), 5 * 130 * 4);
    EXPECT_EQ(std::memcmp(rows.getBuffer(), image->pixels + 129 * 5 * 4, 20), 0);

    int calls = 0;
    const ImageIO::CancelCheck cancelSecond = [&] { return ++calls == 2; };
    ByteArrayInputStream again(png.data(), static_cast<int32_t>(png.size()));
    ByteArrayOutputStream partial;
    EXPECT_FALSE(ImageIO::loadImageToStream(again, ImageFormat::Png, &width, &height, partial, nullptr, nullptr,
                                            &cancelSecond));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(partial.getLength(), 64 * 5 * 4);
}

// PNG files written by ImageMagick decode to the pixels ImageMagick itself reports.
class ForeignPngTest : public ::testing::Test {
protected:
    static std::vector<uint8_t> readFile(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    static bool run(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }
    test::TemporaryFolder folder;
};

TEST_F(ForeignPngTest, EveryColourTypeAndDepthMatchesImageMagick) {
    if (!run("test -x /usr/bin/convert")) {
        GTEST_SKIP() << "ImageMagick is not installed";
    }
    constexpr int32_t kWidth = 9;
    constexpr int32_t kHeight = 7;
    // Levels that every bit depth below holds exactly: multiples of 85 and opaque or clear alpha
    // for the low depths, free values for the others.
    const auto source = [&](bool lowDepth, bool gray, bool alpha, bool binary) {
        std::vector<uint8_t> bytes;
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                uint8_t r = static_cast<uint8_t>(lowDepth ? ((x + y) % 4) * 85 : x * 29 + y);
                if (binary) {
                    r = static_cast<uint8_t>((x * 3 + y) % 5 < 2 ? 255 : 0);
                }
                uint8_t g = gray ? r : static_cast<uint8_t>(y * 35);
                uint8_t b = gray ? r : static_cast<uint8_t>(255 - x * 20);
                uint8_t a = alpha ? static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : 255 - x * 10) : 255;
                bytes.insert(bytes.end(), {r, g, b, a});
            }
        }
        return bytes;
    };
    struct Case {
        const char* name;
        std::string options;
        bool lowDepth;
        bool gray;
        bool alpha;
        int colorType;
        int bitDepth;
    };
    const std::vector<Case> cases = {
        {"rgba8", "-define png:color-type=6 -define png:bit-depth=8", false, false, true, 6, 8},
        {"rgb8", "-alpha off -define png:color-type=2 -define png:bit-depth=8", false, false, false, 2, 8},
        {"rgba16", "-depth 16 -define png:color-type=6 -define png:bit-depth=16", false, false, true, 6, 16},
        {"rgb16", "-alpha off -depth 16 -define png:color-type=2 -define png:bit-depth=16", false, false, false, 2, 16},
        {"palette", "-define png:color-type=3 -define png:bit-depth=8", false, false, false, 3, 8},
        {"paletteAlpha", "-define png:color-type=3 -define png:bit-depth=8", false, false, true, 3, 8},
        {"gray8", "-alpha off -define png:color-type=0 -define png:bit-depth=8", false, true, false, 0, 8},
        {"gray16", "-alpha off -depth 16 -define png:color-type=0 -define png:bit-depth=16", false, true, false, 0, 16},
        {"gray4", "-alpha off -depth 4 -define png:color-type=0 -define png:bit-depth=4", true, true, false, 0, 4},
        {"gray2", "-alpha off -depth 2 -define png:color-type=0 -define png:bit-depth=2", true, true, false, 0, 2},
        {"gray1", "-alpha off -depth 1 -define png:color-type=0 -define png:bit-depth=1", true, true, false, 0, 1},
        {"grayAlpha8", "-define png:color-type=4 -define png:bit-depth=8", false, true, true, 4, 8},
        {"grayAlpha16", "-depth 16 -define png:color-type=4 -define png:bit-depth=16", false, true, true, 4, 16},
        {"interlaced", "-interlace PNG -define png:color-type=6 -define png:bit-depth=8", false, false, true, 6, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> pixels = source(c.lowDepth, c.gray, c.alpha, c.bitDepth == 1);
        const std::string input = folder.file(std::string(c.name) + ".rgba");
        const std::string png = folder.file(std::string(c.name) + ".png");
        const std::string reported = folder.file(std::string(c.name) + ".out");
        {
            std::ofstream file(input, std::ios::binary);
            file.write(reinterpret_cast<const char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
        }
        ASSERT_TRUE(run("/usr/bin/convert -size " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                        " -depth 8 rgba:" + input + " " + c.options + " " + png));
        ASSERT_TRUE(run("/usr/bin/convert " + png + " -depth 8 rgba:" + reported));
        const std::vector<uint8_t> file = readFile(png);
        const std::vector<uint8_t> expected = readFile(reported);
        ASSERT_GE(file.size(), 33u);
        EXPECT_EQ(file[25], c.colorType);
        EXPECT_EQ(file[24], c.bitDepth);
        ASSERT_EQ(expected.size(), static_cast<size_t>(kWidth * kHeight * 4));
        const Decoded decoded = decodePng(file);
        ASSERT_EQ(decoded.width, kWidth);
        ASSERT_EQ(decoded.height, kHeight);
        for (int32_t y = 0; y < kHeight; ++y) {
            // ImageMagick reports top-down rows; the block is bottom-up.
            const uint8_t* row = decoded.pixels.get() + static_cast<size_t>(kHeight - 1 - y) * kWidth * 4;
            ASSERT_EQ(std::memcmp(row, expected.data() + static_cast<size_t>(y) * kWidth * 4, kWidth * 4), 0)
                << "row " << y;
        }
    }
}

TEST(ImageIOJpegTest, RoundTripWithinTheQualitysError) {
    auto image = makeRgbaImage(16, 16, [](int32_t x, int32_t y) {
        return std::vector<uint8_t>{static_cast<uint8_t>(x * 8 + 40), static_cast<uint8_t>(y * 8 + 60),
                                    static_cast<uint8_t>(120), 77};
    });
    ByteArrayOutputStream out;
    ASSERT_TRUE(ImageIO::saveAsJpeg(out, 16, 16, image->pixels, 96, 0.95f, PixelDataFormat::RGBA8bit, {}));
    const std::vector<uint8_t> jpeg = streamBytes(out);
    const Decoded decoded = decodeJpeg(jpeg);
    ASSERT_TRUE(decoded.loaded);
    const uint8_t* pixels = decoded.pixels.get();
    ASSERT_EQ(decoded.width, 16);
    ASSERT_EQ(decoded.height, 16);
    int maxError = 0;
    for (int i = 0; i < 16 * 16; ++i) {
        for (int c = 0; c < 3; ++c) {
            maxError = std::max(maxError, std::abs(pixels[i * 4 + c] - image->pixels[i * 4 + c]));
        }
        EXPECT_EQ(pixels[i * 4 + 3], 255);
    }
    EXPECT_LE(maxError, 6);
    // JFIF density in dots per inch.
    EXPECT_EQ(jpeg[13], 1);
    EXPECT_EQ(jpeg[14] << 8 | jpeg[15], 96);
}

TEST(ImageIOJpegTest, TopScanlineLandsInTheLastBlockRow) {
    auto image = makeRgbaImage(3, 2, [](int32_t, int32_t y) {
        return y == 1 ? std::vector<uint8_t>{250, 250, 250, 255} : std::vector<uint8_t>{5, 5, 5, 255};
    });
    ByteArrayOutputStream out;
    ASSERT_TRUE(ImageIO::saveImage(out, ImageFormat::Jpeg, 3, 2, image->pixels, 0, 1.0f));
    const Decoded decoded = decodeImage(streamBytes(out), ImageFormat::Jpeg);
    ASSERT_TRUE(decoded.loaded);
    const uint8_t* pixels = decoded.pixels.get();
    ASSERT_EQ(decoded.width * decoded.height, 6);
    EXPECT_GT(pixels[3 * 4], 200);  // block row 1 holds the light top scanline
    EXPECT_LT(pixels[0], 50);       // block row 0 the dark bottom one
}

TEST(ImageIOJpegTest, InvalidArgumentsAndDamagedFiles) {
    auto image = makeGradient(4, 4);
    ByteArrayOutputStream out;
    const std::u32string message = U"Parameter(s) is/are invalid at ImageIO::saveAsJpeg";
    expectThrows(kInvalidParameter, message, [&] {
        ImageIO::saveAsJpeg(out, 4, 4, image->pixels, 0, 0.9f, PixelDataFormat::CMYK8bit, {});
    });
    expectThrows(kInvalidParameter, message, [&] {
        ImageIO::saveAsJpeg(out, 4, 4, image->pixels, 0, 0.9f, PixelDataFormat::RGBA8bit, {1, 2, 3});
    });
    expectThrows(kInvalidParameter, message, [&] {
        ImageIO::saveAsJpeg(out, 0, 4, image->pixels, 0, 0.9f, PixelDataFormat::RGBA8bit, {});
    });
    expectThrows(kInvalidParameter, message, [&] {
        ImageIO::saveAsJpeg(out, 4, 4, image->pixels, 0, -0.5f, PixelDataFormat::RGBA8bit, {});
    });
    expectThrows(kInvalidParameter, message, [&] {
        ImageIO::saveAsJpeg(out, 4, 4, image->pixels, 0, 0.9f, PixelDataFormat::GrayAlpha8bit, {});
    });
    expectThrows(kInvalidParameter, U"The pixel data format does not match the expected format.", [&] {
        ImageIO::saveAsCmykJpeg(out, makeGradient(2, 2), 0, 0.9f, {1});
    });
    EXPECT_FALSE(ImageIO::saveAsCmykJpeg(out, nullptr, 0, 0.9f, {1}));

    ASSERT_TRUE(ImageIO::saveAsJpeg(out, 4, 4, image->pixels, 0, 0.8f, PixelDataFormat::RGBA8bit, {}));
    const std::vector<uint8_t> jpeg = streamBytes(out);
    for (const size_t length : {size_t{0}, size_t{2}, jpeg.size() / 2, jpeg.size() - 2}) {
        SCOPED_TRACE(length);
        ByteArrayInputStream in(jpeg.data(), static_cast<int32_t>(length));
        int32_t width = 0;
        int32_t height = 0;
        uint8_t* pixels = nullptr;
        EXPECT_FALSE(ImageIO::loadJpeg(in, &width, &height, &pixels));
        delete[] pixels;
    }
    int32_t width = 0;
    int32_t height = 0;
    ByteArrayInputStream in(jpeg.data(), static_cast<int32_t>(jpeg.size()));
    expectThrows(kInvalidParameter,
                 U"outWidth or outHeight or outPixels or outColorSpace is nullptr at ImageIO::loadJpeg()",
                 [&] { ImageIO::loadJpeg(in, &width, &height, nullptr); });
}

TEST(ImageIOJpegTest, GrayAndCmykWriteTheirColourModels) {
    PlainImageInner<true> gray(4, 4, PixelDataFormat::Gray8bit);
    std::memset(gray.pixels, 90, 16);
    ByteArrayOutputStream grayOut;
    ASSERT_TRUE(ImageIO::saveAsJpeg(grayOut, 4, 4, gray.pixels, 0, 1.0f, PixelDataFormat::Gray8bit, {}));
    const Decoded grayDecoded = decodeJpeg(streamBytes(grayOut));
    ASSERT_TRUE(grayDecoded.loaded);
    const uint8_t* pixels = grayDecoded.pixels.get();
    EXPECT_NEAR(pixels[0], 90, 1);
    EXPECT_EQ(pixels[0], pixels[1]);

    auto cmyk = std::make_unique<PlainImageInner<true>>(2, 2, PixelDataFormat::CMYK8bit);
    ByteArrayOutputStream cmykOut;
    const std::vector<uint8_t> profile(200, 7);
    ASSERT_TRUE(ImageIO::saveAsCmykJpeg(cmykOut, std::move(cmyk), 0, 0.9f, profile));
    const std::vector<uint8_t> cmykJpeg = streamBytes(cmykOut);
    const std::string text(cmykJpeg.begin(), cmykJpeg.end());
    EXPECT_NE(text.find("ICC_PROFILE"), std::string::npos);
    EXPECT_NE(text.find("Adobe"), std::string::npos);
}

TEST(ImageIOBmpTest, WritesTheVersion4HeaderAndReadsItBack) {
    auto image = makeGradient(3, 2);
    ByteArrayOutputStream out;
    ASSERT_TRUE(ImageIO::saveAsBmp(out, 3, 2, image->pixels));
    const std::vector<uint8_t> bmp = streamBytes(out);
    ASSERT_EQ(bmp.size(), 122u + 24u);
    const std::vector<uint8_t> expectedHeader = {
        'B', 'M', 146, 0, 0, 0, 0, 0, 0, 0, 122, 0, 0, 0, 108, 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 1, 0, 32, 0,
        3, 0, 0, 0, 24, 0, 0, 0, 0xC4, 0x0E, 0, 0, 0xC4, 0x0E, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF};
    EXPECT_EQ(std::vector<uint8_t>(bmp.begin(), bmp.begin() + 70), expectedHeader);
    EXPECT_EQ(std::memcmp(bmp.data() + 122, image->pixels, 24), 0);

    const Decoded decoded = decodeImage(bmp, ImageFormat::Bitmap);
    ASSERT_TRUE(decoded.loaded);
    EXPECT_EQ(std::memcmp(decoded.pixels.get(), image->pixels, 24), 0);
}

TEST(ImageIOBmpTest, RefusesEveryOtherVariant) {
    auto image = makeGradient(3, 2);
    ByteArrayOutputStream out;
    ImageIO::saveAsBmp(out, 3, 2, image->pixels);
    const std::vector<uint8_t> bmp = streamBytes(out);
    struct Damage {
        const char* name;
        size_t offset;
        uint8_t value;
    };
    const std::vector<Damage> damages = {{"tag", 1, 'A'},          {"offset", 10, 54},    {"header size", 14, 40},
                                         {"file size", 2, 145},    {"planes", 26, 2},     {"24 bits", 28, 24},
                                         {"compression", 30, 0},   {"data size", 34, 0},  {"palette", 46, 1},
                                         {"alpha mask", 69, 0x7F}, {"height", 22, 200}};
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        std::vector<uint8_t> bytes = bmp;
        bytes[damage.offset] = damage.value;
        ByteArrayInputStream in(bytes.data(), static_cast<int32_t>(bytes.size()));
        int32_t width = 0;
        int32_t height = 0;
        uint8_t* pixels = nullptr;
        EXPECT_FALSE(ImageIO::loadBmp(in, &width, &height, &pixels));
        delete[] pixels;
    }
    ByteArrayInputStream truncated(bmp.data(), static_cast<int32_t>(bmp.size() - 1));
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    EXPECT_FALSE(ImageIO::loadBmp(truncated, &width, &height, &pixels));
    delete[] pixels;
    pixels = nullptr;
    ByteArrayInputStream in(bmp.data(), static_cast<int32_t>(bmp.size()));
    expectThrows(kInvalidParameter, U"outWidth or outHeight or outPixels is nullptr at ImageIO::loadBmp()",
                 [&] { ImageIO::loadBmp(in, nullptr, &height, &pixels); });
}

TEST(ImageIORawTest, RoundTripAndStreamedRows) {
    auto image = makeGradient(3, 2);
    ByteArrayOutputStream out;
    ASSERT_TRUE(ImageIO::saveImage(out, ImageFormat::Raw, 3, 2, image->pixels, 0, 1.0f));
    const std::vector<uint8_t> raw = streamBytes(out);
    const std::vector<uint8_t> header = {'R', 'G', 'B', 'A', 0, 0, 0, 3, 0, 0, 0, 2};
    EXPECT_EQ(std::vector<uint8_t>(raw.begin(), raw.begin() + 12), header);

    const Decoded decoded = decodeImage(raw, ImageFormat::Raw);
    ASSERT_TRUE(decoded.loaded);
    EXPECT_EQ(std::memcmp(decoded.pixels.get(), image->pixels, 24), 0);
    int32_t width = 0;
    int32_t height = 0;

    ByteArrayInputStream streamed(raw.data(), static_cast<int32_t>(raw.size()));
    ByteArrayOutputStream rows;
    bool topRowFirst = true;
    ASSERT_TRUE(
        ImageIO::loadImageToStream(streamed, ImageFormat::Raw, &width, &height, rows, &topRowFirst, nullptr, nullptr));
    EXPECT_FALSE(topRowFirst);
    EXPECT_EQ(std::memcmp(rows.getBuffer(), image->pixels, 24), 0);

    ByteArrayInputStream shortRaw(raw.data(), static_cast<int32_t>(raw.size() - 3));
    ByteArrayOutputStream partial;
    expectThrows(kEndOfFile, U"Detect EOF", [&] {
        ImageIO::loadImageToStream(shortRaw, ImageFormat::Raw, &width, &height, partial, nullptr, nullptr, nullptr);
    });

    const uint8_t notRaw[] = {'R', 'G', 'B', 'X', 0, 0, 0, 1, 0, 0, 0, 1};
    ByteArrayInputStream wrongTag(notRaw, 12);
    uint8_t* pixels = nullptr;
    EXPECT_FALSE(ImageIO::loadImage(wrongTag, ImageFormat::Raw, &width, &height, &pixels, nullptr));
    EXPECT_EQ(width, 0);
}

TEST(ImageIODispatchTest, FormatNamesAndFormatsWithoutAStreamReader) {
    EXPECT_EQ(ImageIO::getImageFormatName(4, true), String(U"ImageFormatRlePng"));
    EXPECT_EQ(ImageIO::getImageFormatName(2, false), String(U"Bitmap"));
    EXPECT_EQ(ImageIO::getImageFormatName(9, false), String(U"Unknown"));
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (const ImageFormat format : {ImageFormat::Jpeg, ImageFormat::Bitmap, static_cast<ImageFormat>(12)}) {
        ByteArrayInputStream in(bytes, 8);
        ByteArrayOutputStream out;
        int32_t width = 0;
        int32_t height = 0;
        EXPECT_FALSE(ImageIO::loadImageToStream(in, format, &width, &height, out, nullptr, nullptr, nullptr));
        EXPECT_EQ(in.available(), 8);
    }
    ByteArrayOutputStream out;
    EXPECT_FALSE(ImageIO::saveImage(out, static_cast<ImageFormat>(8), 1, 1, bytes, 0, 1.0f));
}

}  // namespace
}  // namespace brelo
