#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/clipboard/ClipboardDataBuffer.h"
#include "brelo/clipboard/ClipboardDataImage.h"
#include "brelo/clipboard/ClipboardDataText.h"
#include "tests/support/PngFixtureSupport.h"

using namespace brelo;

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint64_t kInvalidParameter = 0x0001000100000000ULL;

std::unique_ptr<Buffer> bufferOf(const Bytes& bytes) {
    auto data = std::make_unique<uint8_t[]>(bytes.size());
    if (!bytes.empty()) {
        std::memcpy(data.get(), bytes.data(), bytes.size());
    }
    return std::make_unique<Buffer>(std::move(data), bytes.size());
}

Bytes bytesOf(const std::unique_ptr<Buffer>& buffer) {
    return Bytes(buffer->getData(), buffer->getData() + buffer->getSize());
}

// An RGBA image from its pixels, row 0 (the bottom row) first.
std::unique_ptr<PlainImageInner<1>> imageOf(int32_t width, int32_t height, const Bytes& rgba) {
    auto image = std::make_unique<PlainImageInner<1>>(width, height, PixelDataFormat::RGBA8bit);
    std::memcpy(image->pixels, rgba.data(), rgba.size());
    return image;
}

Bytes pixelsOf(const PlainImageInner<1>& image) {
    return Bytes(image.pixels, image.pixels + static_cast<size_t>(image.width) * image.height * 4);
}

void put32(Bytes& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

void put16(Bytes& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

uint32_t get32(const Bytes& bytes, size_t offset) {
    return bytes[offset] | (bytes[offset + 1] << 8) | (bytes[offset + 2] << 16) |
           (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

struct DibSpec {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bits = 32;
    uint32_t compression = 0;
    uint32_t headerSize = 124;
    int32_t xPerMetre = 0;
    int32_t yPerMetre = 0;
    uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    bool sizeImageZero = false;
};

// A bitmap header (padded to headerSize) followed by the given pixel bytes.
Bytes dib(const DibSpec& spec, const Bytes& pixels) {
    Bytes bytes(spec.headerSize, 0);
    put32(bytes, 0, spec.headerSize);
    put32(bytes, 4, static_cast<uint32_t>(spec.width));
    put32(bytes, 8, static_cast<uint32_t>(spec.height));
    put16(bytes, 12, 1);
    put16(bytes, 14, spec.bits);
    put32(bytes, 16, spec.compression);
    const uint32_t stride = (static_cast<uint32_t>(spec.width) * spec.bits / 8 + 3) / 4 * 4;
    const uint32_t rows = static_cast<uint32_t>(spec.height < 0 ? -spec.height : spec.height);
    put32(bytes, 20, spec.sizeImageZero ? 0 : stride * rows);
    put32(bytes, 24, static_cast<uint32_t>(spec.xPerMetre));
    put32(bytes, 28, static_cast<uint32_t>(spec.yPerMetre));
    for (size_t i = 0; i < 4 && 44 + 4 * i <= bytes.size(); ++i) {
        put32(bytes, 40 + 4 * i, spec.masks[i]);
    }
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

std::unique_ptr<ClipboardDataImage> imagePayload() {
    return std::make_unique<ClipboardDataImage>(ClipboardDataImage::kImageTypeIdentifier);
}

// A PNG written by libpng itself from top-down rows of the given format.
Bytes referencePng(int32_t width, int32_t height, png_uint_32 format, const Bytes& rows) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, rows.data(), 0, nullptr));
    Bytes bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rows.data(), 0, nullptr));
    bytes.resize(size);
    return bytes;
}

// The rows of a PNG as 8-bit RGBA, top row first, read by libpng itself.
Bytes readReferencePng(const Bytes& png, int32_t* width, int32_t* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGBA;
    Bytes rows(PNG_IMAGE_SIZE(image));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr));
    *width = static_cast<int32_t>(image.width);
    *height = static_cast<int32_t>(image.height);
    return rows;
}

}  // namespace

TEST(ClipboardDataTest, KindsAndTypes) {
    ClipboardDataBuffer buffer(U"com.example.data");
    ClipboardDataImage image(ClipboardDataImage::kImageTypeIdentifier);
    ClipboardDataText text(U"com.example.text");
    EXPECT_EQ(buffer.getKind(), 0);
    EXPECT_EQ(image.getKind(), 1);
    EXPECT_EQ(text.getKind(), 2);
    EXPECT_EQ(buffer.getType(), String(U"com.example.data"));
    EXPECT_FALSE(buffer.hasData());
    EXPECT_FALSE(image.hasData());
    EXPECT_FALSE(text.hasData());
}

TEST(ClipboardDataBufferTest, HandsItsBufferOverOnce) {
    ClipboardDataBuffer payload(U"com.example.data");
    payload.setData(bufferOf({1, 2, 3}));
    EXPECT_TRUE(payload.hasData());
    String error;
    const std::unique_ptr<Buffer> taken = payload.getData(&error);
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(bytesOf(taken), (Bytes{1, 2, 3}));
    EXPECT_FALSE(payload.hasData());
    EXPECT_EQ(payload.getData(&error), nullptr);
    EXPECT_TRUE(error.empty());
}

TEST(ClipboardDataTextTest, GivesUtf8AndReleasesTheText) {
    ClipboardDataText payload(U"com.example.text");
    EXPECT_EQ(payload.getData(nullptr), nullptr);
    payload.setText(std::make_unique<String>(U"a\u00E9\U0001F600"));
    const std::unique_ptr<Buffer> bytes = payload.getData(nullptr);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(bytesOf(bytes), (Bytes{0x61, 0xC3, 0xA9, 0xF0, 0x9F, 0x98, 0x80}));
    EXPECT_FALSE(payload.hasData());
}

TEST(ClipboardDataTextTest, TakesUtf8AndUtf16) {
    ClipboardDataText payload(U"com.example.text");
    payload.setData(bufferOf({0x61, 0xE2, 0x82, 0xAC}));
    EXPECT_EQ(bytesOf(payload.getData(nullptr)), (Bytes{0x61, 0xE2, 0x82, 0xAC}));

    // Malformed UTF-8 throws and keeps the text held before.
    payload.setText(std::make_unique<String>(U"kept"));
    EXPECT_THROW(payload.setData(bufferOf({0x61, 0xFF})), Exception);
    EXPECT_EQ(bytesOf(payload.getData(nullptr)), (Bytes{'k', 'e', 'p', 't'}));

    // Host-order units, a surrogate pair combined, an odd last byte ignored.
    const std::u16string units = u"x\U0001F600";
    Bytes raw(units.size() * 2 + 1, 0x7F);
    std::memcpy(raw.data(), units.data(), units.size() * 2);
    payload.setUtf16Data(bufferOf(raw));
    EXPECT_EQ(bytesOf(payload.getData(nullptr)), (Bytes{0x78, 0xF0, 0x9F, 0x98, 0x80}));
}

TEST(ClipboardDataImageTest, WritesTheBitmapWithPixelsCompositedOverWhite) {
    auto payload = imagePayload();
    // Row 0 (bottom): a translucent and an opaque pixel; row 1: transparent and opaque black.
    payload->setImage(imageOf(2, 2, {10, 20, 30, 128, 1, 2, 3, 255, 50, 60, 70, 0, 0, 0, 0, 255}), 72);
    String error;
    const std::unique_ptr<Buffer> buffer = payload->getDibData(&error);
    ASSERT_NE(buffer, nullptr);
    const Bytes bytes = bytesOf(buffer);
    ASSERT_EQ(bytes.size(), 124u + 16u);
    const struct {
        size_t offset;
        uint32_t value;
    } fields[] = {
        {0, 124},   {4, 2},          {8, 2},          {16, 0},         {20, 16},         {24, 2835},
        {28, 2835}, {32, 0},         {36, 0},         {40, 0x00FF0000}, {44, 0x0000FF00}, {48, 0x000000FF},
        {52, 0xFF000000}, {56, 0x73524742}, {60, 0}, {96, 0}, {104, 0}, {108, 4}, {112, 0}, {116, 0}, {120, 0},
    };
    for (const auto& field : fields) {
        EXPECT_EQ(get32(bytes, field.offset), field.value) << field.offset;
    }
    EXPECT_EQ(bytes[12] | (bytes[13] << 8), 1);
    EXPECT_EQ(bytes[14] | (bytes[15] << 8), 32);
    EXPECT_EQ(Bytes(bytes.begin() + 124, bytes.end()),
              (Bytes{142, 137, 132, 255, 3, 2, 1, 255, 255, 255, 255, 255, 0, 0, 0, 255}));
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(payload->hasData());
}

TEST(ClipboardDataImageTest, ReadsBitmapsItAccepts) {
    struct Case {
        const char* name;
        DibSpec spec;
        Bytes pixels;
        int32_t width;
        int32_t height;
        Bytes rgba;
        uint16_t resolution;
    };
    DibSpec topDown;
    topDown.width = 1;
    topDown.height = -2;
    DibSpec rgb24;
    rgb24.width = 2;
    rgb24.height = 2;
    rgb24.bits = 24;
    rgb24.xPerMetre = 2835;
    DibSpec fields;
    fields.compression = 3;
    fields.masks[0] = 0x000000FF;
    fields.masks[1] = 0x0000FF00;
    fields.masks[2] = 0x00FF0000;
    fields.masks[3] = 0;
    DibSpec tall;
    tall.height = 2;
    tall.xPerMetre = 5000;
    tall.yPerMetre = 10;
    tall.sizeImageZero = true;
    DibSpec huge;
    huge.xPerMetre = 100000000;
    const Case cases[] = {
        {"32-bit, fourth byte as alpha", {}, {3, 2, 1, 0}, 1, 1, {1, 2, 3, 0}, 0},
        {"top-down rows end bottom row first", topDown, {1, 1, 1, 9, 2, 2, 2, 8}, 1, 2, {2, 2, 2, 8, 1, 1, 1, 9}, 0},
        {"24-bit rows padded to 4 bytes, opaque", rgb24,
         {3, 2, 1, 6, 5, 4, 0, 0, 9, 8, 7, 12, 11, 10, 0, 0}, 2, 2,
         {1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}, 72},
        {"bit fields, zero mask keeps alpha at 24", fields, {1, 2, 3, 4}, 1, 1, {1, 2, 3, 4}, 0},
        {"taller than wide takes the vertical resolution", tall, {0, 0, 0, 0, 0, 0, 0, 0}, 1, 2,
         {0, 0, 0, 0, 0, 0, 0, 0}, 1},
        {"resolution clamped", huge, {0, 0, 0, 0}, 1, 1, {0, 0, 0, 0}, 65535},
    };
    for (const Case& c : cases) {
        auto payload = imagePayload();
        payload->setDibData(bufferOf(dib(c.spec, c.pixels)));
        ASSERT_TRUE(payload->hasData()) << c.name;
        const PlainImageInner<1>& image = *payload->getImage();
        EXPECT_EQ(image.width, c.width) << c.name;
        EXPECT_EQ(image.height, c.height) << c.name;
        EXPECT_EQ(pixelsOf(image), c.rgba) << c.name;
        EXPECT_EQ(payload->getResolution(), c.resolution) << c.name;
    }

    // Masks after the header, with room for them, move the pixels 12 bytes on.
    DibSpec trailing;
    trailing.compression = 3;
    Bytes data = dib(trailing, {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0, 3, 2, 1, 4});
    auto payload = imagePayload();
    payload->setDibData(bufferOf(data));
    ASSERT_TRUE(payload->hasData());
    EXPECT_EQ(pixelsOf(*payload->getImage()), (Bytes{1, 2, 3, 4}));
    // Without room for them the pixels follow the header directly.
    data.resize(data.size() - 1);
    payload->setDibData(bufferOf(data));
    EXPECT_EQ(pixelsOf(*payload->getImage()), (Bytes{0xFF, 0, 0, 0}));
}

TEST(ClipboardDataImageTest, BitmapRoundTripKeepsOpaquePixelsAndResolution) {
    auto payload = imagePayload();
    const Bytes rgba{1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255};
    payload->setImage(imageOf(3, 2, rgba), 72);
    auto other = imagePayload();
    other->setDibData(payload->getDibData(nullptr));
    ASSERT_TRUE(other->hasData());
    EXPECT_EQ(other->getImage()->width, 3);
    EXPECT_EQ(pixelsOf(*other->getImage()), rgba);
    EXPECT_EQ(other->getResolution(), 72);
}

TEST(ClipboardDataImageTest, RefusedBitmapsLeaveThePayloadUnchanged) {
    struct Case {
        const char* name;
        Bytes data;
    };
    DibSpec sixteen;
    sixteen.bits = 16;
    DibSpec oldHeader;
    oldHeader.headerSize = 40;
    DibSpec rle;
    rle.compression = 1;
    DibSpec twoPlanes;
    Bytes twoPlanesData = dib(twoPlanes, {0, 0, 0, 0});
    put16(twoPlanesData, 12, 2);
    Bytes colourTable = dib(DibSpec{}, {0, 0, 0, 0});
    put32(colourTable, 32, 1);
    Bytes wrongSize = dib(DibSpec{}, {0, 0, 0, 0});
    put32(wrongSize, 20, 8);
    DibSpec manyRows;
    manyRows.height = 1000;
    manyRows.sizeImageZero = true;
    DibSpec wide;
    wide.width = 100000;
    DibSpec negativeWidth;
    negativeWidth.width = -4;
    negativeWidth.sizeImageZero = true;
    DibSpec noPixels;
    noPixels.width = 0;
    noPixels.height = -2147483647;
    Bytes longHeader = dib(DibSpec{}, {0, 0, 0, 0});
    put32(longHeader, 0, 0xFFFFFFF0u);
    DibSpec tooLarge;
    tooLarge.width = 30000;
    tooLarge.height = 30000;
    tooLarge.sizeImageZero = true;
    // Rows times stride leaves 64 bits in signed arithmetic.
    DibSpec largest24;
    largest24.width = 0x7FFFFFFF;
    largest24.height = 0x7FFFFFFF;
    largest24.bits = 24;
    DibSpec largest24NoSize = largest24;
    largest24NoSize.sizeImageZero = true;
    DibSpec largestTopDown32;
    largestTopDown32.width = 0x7FFFFFFF;
    largestTopDown32.height = -0x7FFFFFFF;
    largestTopDown32.sizeImageZero = true;
    const Case cases[] = {
        {"16 bits", dib(sixteen, {0, 0, 0, 0})},
        {"40-byte header", dib(oldHeader, {0, 0, 0, 0})},
        {"compressed", dib(rle, {0, 0, 0, 0})},
        {"two planes", twoPlanesData},
        {"colour table", colourTable},
        {"image size differs", wrongSize},
        {"short of a header", Bytes(100, 0)},
        {"more rows than the buffer holds", dib(manyRows, Bytes(8, 0))},
        {"wider stride than the buffer holds", dib(wide, Bytes(64, 0))},
        {"negative width", dib(negativeWidth, Bytes(16, 0))},
        {"no pixels in many rows", dib(noPixels, {})},
        {"header longer than the buffer", longHeader},
        {"too large to hold", dib(tooLarge, Bytes(64, 0))},
        {"largest 24-bit size", dib(largest24, Bytes(64, 0))},
        {"largest 24-bit size without an image size", dib(largest24NoSize, Bytes(64, 0))},
        {"largest top-down 32-bit size", dib(largestTopDown32, Bytes(64, 0))},
    };
    for (const Case& c : cases) {
        auto payload = imagePayload();
        payload->setImage(imageOf(1, 1, {9, 9, 9, 9}), 33);
        payload->setDibData(bufferOf(c.data));
        ASSERT_TRUE(payload->hasData()) << c.name;
        EXPECT_EQ(payload->getImage()->width, 1) << c.name;
        EXPECT_EQ(pixelsOf(*payload->getImage()), (Bytes{9, 9, 9, 9})) << c.name;
        EXPECT_EQ(payload->getResolution(), 33) << c.name;
    }
}

TEST(ClipboardDataImageTest, PngKeepsPixelsWithImageRowZeroAtTheBottom) {
    auto payload = imagePayload();
    const Bytes rgba{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 0};
    payload->setImage(imageOf(2, 3, rgba), 72);
    String error;
    const std::unique_ptr<Buffer> png = payload->getPngData(&error);
    ASSERT_NE(png, nullptr);
    EXPECT_TRUE(error.empty());
    EXPECT_TRUE(payload->hasData());

    const Bytes bytes = bytesOf(png);
    int32_t width = 0;
    int32_t height = 0;
    const Bytes rows = readReferencePng(bytes, &width, &height);
    EXPECT_EQ(width, 2);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(Bytes(rows.begin(), rows.begin() + 8), Bytes(rgba.begin() + 16, rgba.end()));
    EXPECT_EQ(Bytes(rows.end() - 8, rows.end()), Bytes(rgba.begin(), rgba.begin() + 8));
    // 72 dots per inch as 2835 pixels per metre on both axes, unit metre.
    const Bytes phys{'p', 'H', 'Y', 's', 0, 0, 0x0B, 0x13, 0, 0, 0x0B, 0x13, 1};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), phys.begin(), phys.end()), bytes.end());

    // Decoding gives the image back as it was; the resolution is not taken from the PNG.
    auto other = imagePayload();
    other->setData(bufferOf(bytes));
    ASSERT_TRUE(other->hasData());
    EXPECT_EQ(other->getImage()->width, 2);
    EXPECT_EQ(other->getImage()->height, 3);
    EXPECT_EQ(pixelsOf(*other->getImage()), rgba);
    EXPECT_EQ(other->getResolution(), 0);

    // getData gives the same form and releases the image.
    const std::unique_ptr<Buffer> released = payload->getData(&error);
    ASSERT_NE(released, nullptr);
    EXPECT_EQ(bytesOf(released), bytes);
    EXPECT_FALSE(payload->hasData());
}

TEST(ClipboardDataImageTest, PngDecodingExpandsOtherColourTypes) {
    // Gray, top row 10 20, bottom row 30 40.
    const Bytes gray = referencePng(2, 2, PNG_FORMAT_GRAY, {10, 20, 30, 40});
    auto payload = imagePayload();
    payload->setData(bufferOf(gray));
    ASSERT_TRUE(payload->hasData());
    EXPECT_EQ(pixelsOf(*payload->getImage()),
              (Bytes{30, 30, 30, 255, 40, 40, 40, 255, 10, 10, 10, 255, 20, 20, 20, 255}));

    const Bytes rgb = referencePng(1, 1, PNG_FORMAT_RGB, {7, 8, 9});
    payload->setData(bufferOf(rgb));
    EXPECT_EQ(pixelsOf(*payload->getImage()), (Bytes{7, 8, 9, 255}));
}

// Pasted files with a significant-bits chunk keep their levels, 16-bit samples are rounded, and
// an index beyond the palette makes the data unreadable rather than black.
TEST(ClipboardDataImageTest, PngSamplesKeepTheirLevelsAndBadPaletteIndexesAreRefused) {
    test::PngFixture palette4 = test::fourBitPaletteWithSignificantBits();
    test::PngFixture rgba16;
    rgba16.colorType = PNG_COLOR_TYPE_RGB_ALPHA;
    rgba16.bitDepth = 16;
    rgba16.rows = {{0x00, 0xFF, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE}};
    rgba16.hasSignificantBits = true;
    rgba16.significantBits = {12, 12, 12, 0, 12};
    auto payload = imagePayload();
    payload->setData(bufferOf(palette4.encode()));
    ASSERT_TRUE(payload->hasData());
    EXPECT_EQ(pixelsOf(*payload->getImage()), (Bytes{255, 0, 0, 255, 16, 128, 240, 255}));
    payload->setData(bufferOf(rgba16.encode()));
    EXPECT_EQ(pixelsOf(*payload->getImage()), (Bytes{1, 2, 255, 255}));

    test::PngFixture damaged = palette4;
    damaged.hasSignificantBits = false;
    damaged.rows = {{0x12}};
    payload->setData(bufferOf(damaged.encode()));
    EXPECT_EQ(pixelsOf(*payload->getImage()), (Bytes{1, 2, 255, 255}));
}

TEST(ClipboardDataImageTest, UnreadableOrForeignDataIsIgnored) {
    auto payload = imagePayload();
    payload->setImage(imageOf(1, 1, {9, 9, 9, 9}), 5);
    Bytes png = referencePng(4, 4, PNG_FORMAT_RGBA, Bytes(64, 77));
    Bytes truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() - 20));
    // A damaged byte inside the image data chunk.
    Bytes corrupt = png;
    corrupt[png.size() - 28] ^= 0xFF;
    for (const Bytes& data : {Bytes(100, 0x42), truncated, corrupt, Bytes(png.begin(), png.begin() + 60), Bytes()}) {
        payload->setData(bufferOf(data));
        EXPECT_EQ(pixelsOf(*payload->getImage()), (Bytes{9, 9, 9, 9}));
    }
    payload->setData(nullptr);
    EXPECT_TRUE(payload->hasData());

    ClipboardDataImage other(U"com.example.other");
    other.setData(bufferOf(png));
    EXPECT_FALSE(other.hasData());
    other.setImage(imageOf(1, 1, {1, 2, 3, 4}), 0);
    String error;
    EXPECT_EQ(other.getPngData(&error), nullptr);
    EXPECT_EQ(other.getDibData(&error), nullptr);
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(other.getData(&error), nullptr);
    EXPECT_TRUE(error.empty());
    EXPECT_FALSE(other.hasData());
}

TEST(ClipboardDataImageTest, MissingImageAndWrongFormat) {
    auto payload = imagePayload();
    String error;
    EXPECT_EQ(payload->getData(&error), nullptr);
    EXPECT_EQ(error, String(U"Failed to save an image as PNG."));
    EXPECT_EQ(payload->getDibData(&error), nullptr);
    EXPECT_EQ(error, String(U"Failed to save an image as DIBV5."));

    auto gray = std::make_unique<PlainImageInner<1>>(1, 1, PixelDataFormat::Gray8bit);
    payload->setImage(std::move(gray), 0);
    for (int form = 0; form < 3; ++form) {
        try {
            if (form == 0) {
                payload->getPngData(&error);
            } else if (form == 1) {
                payload->getDibData(&error);
            } else {
                payload->getData(&error);
            }
            ADD_FAILURE() << form;
        } catch (const Exception& e) {
            EXPECT_EQ(e.getCode(), kInvalidParameter);
            EXPECT_EQ(e.getMessage(), String(U"The pixel data format does not match the expected format."));
        }
    }
    // getData releases the image even when it throws.
    EXPECT_FALSE(payload->hasData());
}
