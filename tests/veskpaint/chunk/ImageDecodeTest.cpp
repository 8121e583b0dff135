#include <gtest/gtest.h>

#include <vector>

#include "brelo/engine/Exception.h"
#include "brelo/image/ImageIO.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/stream/ByteArrayOutputStream.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/ImageChunk.h"

namespace veskpaint {
namespace {

using test::ChunkReader;
using test::fromHex;
using test::toHex;

// Six distinct opaque and translucent pixels, three wide and two high.
const std::vector<uint8_t>& samplePixels() {
    static const std::vector<uint8_t> pixels = {
        0x10, 0x20, 0x30, 0xff, 0x40, 0x50, 0x60, 0xff, 0x70, 0x80, 0x90, 0x80,
        0xa0, 0xb0, 0xc0, 0xff, 0xd0, 0xe0, 0xf0, 0x40, 0x01, 0x02, 0x03, 0xff,
    };
    return pixels;
}

ImageChunk encodedRecord(brelo::ImageFormat format) {
    brelo::ByteArrayOutputStream encoded;
    EXPECT_TRUE(brelo::ImageIO::saveImage(encoded, format, 3, 2, samplePixels().data(), 0, 0.9f));
    ImageChunk record;
    record.LayerID = 4;
    record.Format = static_cast<int32_t>(format);
    record.Image = Binary::copyOf(encoded.getBuffer(), encoded.getLength());
    return record;
}

struct DirectResult {
    bool decoded = false;
    bool rowsFlipped = true;
    bool isEmpty = false;
    std::vector<uint8_t> rows;
    int64_t consumed = 0;
};

DirectResult readDirect(const std::vector<uint8_t>& bytes) {
    ChunkReader reader(bytes);
    reader.in.startChunk();
    ImageChunk record;
    brelo::ByteArrayOutputStream out;
    DirectResult result;
    result.decoded = record.deserializeImageDirect(reader.in, &out, &result.rowsFlipped, &result.isEmpty, nullptr);
    result.rows.assign(out.getBuffer(), out.getBuffer() + out.getLength());
    EXPECT_EQ(record.LayerID, 4);
    EXPECT_FALSE(record.Image.hasData());
    reader.in.endChunk();
    result.consumed = reader.in.getConsumedTotal();
    return result;
}

std::vector<uint8_t> rowsReversed(const std::vector<uint8_t>& pixels, int32_t width) {
    std::vector<uint8_t> reversed;
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (size_t row = pixels.size() / rowBytes; row-- > 0;) {
        reversed.insert(reversed.end(), pixels.begin() + static_cast<std::ptrdiff_t>(row * rowBytes),
                        pixels.begin() + static_cast<std::ptrdiff_t>((row + 1) * rowBytes));
    }
    return reversed;
}

TEST(ImageChunkDecodeTest, DirectReadStreamsRowsOfEveryStreamableFormat) {
    // The pixels are kept bottom row first; PNG files hold the top row first.
    const struct {
        brelo::ImageFormat format;
        bool rowsFlipped;
    } cases[] = {
        {brelo::ImageFormat::Png, true},
        {brelo::ImageFormat::Raw, false},
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> bytes = test::serialized(encodedRecord(c.format));
        const DirectResult result = readDirect(bytes);
        SCOPED_TRACE(static_cast<int>(c.format));
        EXPECT_TRUE(result.decoded);
        EXPECT_FALSE(result.isEmpty);
        EXPECT_EQ(result.rowsFlipped, c.rowsFlipped);
        const std::vector<uint8_t> expected = c.rowsFlipped ? rowsReversed(samplePixels(), 3) : samplePixels();
        EXPECT_EQ(toHex(result.rows), toHex(expected));
        EXPECT_EQ(result.consumed, static_cast<int64_t>(bytes.size()));
    }
    // The run-length formats give up colour under transparent pixels; their rows come bottom first.
    for (const brelo::ImageFormat format : {brelo::ImageFormat::RleTransparent, brelo::ImageFormat::RleZero,
                                            brelo::ImageFormat::RleBlack, brelo::ImageFormat::RlePng}) {
        const DirectResult result = readDirect(test::serialized(encodedRecord(format)));
        SCOPED_TRACE(static_cast<int>(format));
        EXPECT_TRUE(result.decoded);
        EXPECT_EQ(result.rowsFlipped, format == brelo::ImageFormat::RlePng);
        ASSERT_EQ(result.rows.size(), samplePixels().size());
    }
    for (const brelo::ImageFormat format : {brelo::ImageFormat::Jpeg, brelo::ImageFormat::Bitmap}) {
        EXPECT_FALSE(readDirect(test::serialized(encodedRecord(format))).decoded);
    }
}

TEST(ImageChunkDecodeTest, DirectReadOfEmptyAndShortImages) {
    for (const char* length : {"00000000", "ffffff9c"}) {
        const DirectResult result =
            readDirect(fromHex(std::string("01000500 00000016 0000000000000000 00000004 00 00 ff 00 00 00 ") + length +
                               " ffffffe2"));
        EXPECT_TRUE(result.decoded);
        EXPECT_TRUE(result.isEmpty);
        EXPECT_FALSE(result.rowsFlipped);
        EXPECT_TRUE(result.rows.empty());
    }

    // The length says 1000 while 999 bytes remain in the record.
    std::vector<uint8_t> bytes = fromHex("01000500 000003fd 0000000000000000 00000004 00 00 ff 00 00 00 000003e8");
    bytes.resize(bytes.size() + 999, 0x5a);
    const std::vector<uint8_t> trailer = fromHex("fffffbfb");
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    ChunkReader reader(bytes);
    reader.in.startChunk();
    ImageChunk record;
    brelo::ByteArrayOutputStream out;
    bool rowsFlipped = true;
    bool isEmpty = true;
    try {
        record.deserializeImageDirect(reader.in, &out, &rowsFlipped, &isEmpty, nullptr);
        FAIL() << "a length beyond the record was accepted";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), 0xCE00000100000000ULL);
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 1000byte at ImageChunk::deserializeImageDirect()"));
    }
    EXPECT_EQ(record.LayerID, 4);
    EXPECT_EQ(out.getLength(), 0);

    // A raw dump whose header claims 20000 x 20000 pixels in 16 stored bytes is refused.
    ImageChunk claim;
    claim.LayerID = 4;
    claim.Format = 3;
    const std::vector<uint8_t> stored = fromHex("52474241 00004e20 00004e20 01020304");
    claim.Image = Binary::copyOf(stored.data(), static_cast<int32_t>(stored.size()));
    const DirectResult refused = readDirect(test::serialized(claim));
    EXPECT_FALSE(refused.decoded);
    EXPECT_TRUE(refused.rows.empty());
}

TEST(ImageChunkDecodeTest, DecodeImageTakesTheDecodedPixels) {
    for (const brelo::ImageFormat format : {brelo::ImageFormat::Png, brelo::ImageFormat::Raw}) {
        const ImageChunk record = encodedRecord(format);
        brelo::PlainImageInner<true> image(1, 1, brelo::PixelDataFormat::RGBA8bit);
        ASSERT_TRUE(record.decodeImage(50, 60, &image));
        EXPECT_EQ(image.width, 3);
        EXPECT_EQ(image.height, 2);
        EXPECT_EQ(toHex(image.pixels, image.getByteLength()), toHex(samplePixels()));
    }

    ImageChunk blank;
    brelo::PlainImageInner<true> image;
    ASSERT_TRUE(blank.decodeImage(3, 2, &image));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    std::string expected;
    for (int i = 0; i < 6; ++i) {
        expected += i == 0 ? "ff ff ff 00" : " ff ff ff 00";
    }
    EXPECT_EQ(toHex(image.pixels, image.getByteLength()), expected);
}

TEST(ImageChunkDecodeTest, UndecodableImagesLeaveTheImageAlone) {
    // A raw dump whose header claims more pixels than its bytes hold: one pixel short, and a
    // 20000 x 20000 claim in 16 bytes that must not be allocated.
    const char* damaged[][2] = {
        {"03", "52474241 00000002 00000002 0102030405060708090a0b0c"},
        {"03", "52474241 00004e20 00004e20 01020304"},
        {"00", "89504e47 0d0a1a0a 0000000d 49484452"},
        {"05", "00"},
    };
    for (const auto& entry : damaged) {
        ImageChunk record;
        record.Format = fromHex(entry[0])[0];
        const std::vector<uint8_t> stored = fromHex(entry[1]);
        record.Image = Binary::copyOf(stored.data(), static_cast<int32_t>(stored.size()));
        brelo::PlainImageInner<true> image(1, 1, brelo::PixelDataFormat::RGBA8bit);
        image.pixels[0] = 0x77;
        SCOPED_TRACE(entry[1]);
        EXPECT_FALSE(record.decodeImage(4, 4, &image));
        EXPECT_EQ(image.width, 1);
        EXPECT_EQ(image.pixels[0], 0x77);
    }
}

}  // namespace
}  // namespace veskpaint
