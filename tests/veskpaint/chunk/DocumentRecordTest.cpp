#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/AddCanvasChunk.h"
#include "veskpaint/chunk/BrushPatternSubChunk.h"
#include "veskpaint/chunk/EndEditChunk.h"
#include "veskpaint/chunk/ImageChunk.h"

namespace veskpaint {
namespace {

using test::ChunkReader;
using test::fromHex;
using test::toHex;

template <typename T>
void expectRoundTrip(const T& record, const std::string& bytes) {
    const std::vector<uint8_t> written = test::serialized(record);
    EXPECT_EQ(toHex(written), toHex(fromHex(bytes)));
    auto readBack = test::readRecord<T>(written);
    EXPECT_EQ(toHex(test::serialized(*readBack)), toHex(written));
}

TEST(AddCanvasChunkTest, GoldenBytesAndOlderBodies) {
    AddCanvasChunk record(1.0, 1200, 1600, U"art", ArtType::Animation);
    expectRoundTrip(record, "01000100 00000016 3ff0000000000000 000004b0 00000640 0003 617274 01 ffffffe2");
    EXPECT_EQ(record.getChangeFlags(), 1);
    EXPECT_TRUE(record.isCanvasSetupChunk());
    EXPECT_FALSE(record.isStateChunk());

    // Written before the kind existed: an illustration, written back with the kind byte.
    auto old = test::readRecord<AddCanvasChunk>(
        fromHex("01000100 00000012 3ff0000000000000 000004b0 00000640 0000 ffffffe6"));
    EXPECT_EQ(old->artType, ArtType::Illustration);
    EXPECT_EQ(old->ArtID, brelo::String());
    EXPECT_EQ(test::serialized(*old).size(), 12u + 19u);

    auto unknown = test::readRecord<AddCanvasChunk>(
        fromHex("01000100 00000013 3ff0000000000000 000004b0 00000640 0000 09 ffffffe5"));
    EXPECT_EQ(static_cast<int>(unknown->artType), 9);
    EXPECT_NE(unknown->toShortString().find(U"ArtType:Unknown"), brelo::String::npos);

    try {
        test::readRecord<AddCanvasChunk>(fromHex("01000100 0000000e 3ff0000000000000 000004b0 0000 ffffffea"));
        ADD_FAILURE();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 4byte at ChunkInputStream::readInt()"));
    }
}

TEST(EndEditChunkTest, SixteenByteBody) {
    EndEditChunk record;
    record.setOperationTime(2.0);
    record.TotalTime = 0.5;
    expectRoundTrip(record, "01000300 00000010 4000000000000000 3fe0000000000000 ffffffe8");
    EXPECT_EQ(record.getChangeFlags(), 0);
    try {
        test::readRecord<EndEditChunk>(fromHex("01000300 0000000f 4000000000000000 3fe00000000000 ffffffe9"));
        ADD_FAILURE();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 8byte at ChunkInputStream::readTime()"));
    }
    EXPECT_NE(record.toShortString().find(U" End Edit chunk(0x01000300) TotalTime:0.5"), brelo::String::npos);
}

TEST(BrushPatternSubChunkTest, ImageBlock) {
    BrushPatternSubChunk pattern;
    pattern.Image = Binary::copyOf(reinterpret_cast<const uint8_t*>("\x01\x02"), 2);
    expectRoundTrip(pattern, "01000201 00000006 00000002 0102 fffffff2");
    BrushPatternSubChunk copy(pattern);
    copy.Image.data[0] = 9;
    EXPECT_EQ(pattern.Image.data[0], 1);
    EXPECT_EQ(pattern.toShortString(), brelo::String(U"BrushPattern sub chunk(0x01000201) Image:Binary:2byte"));
}

TEST(ImageChunkTest, GoldenBytesAndPartialReads) {
    ImageChunk defaults;
    expectRoundTrip(defaults, "01000500 00000016 0000000000000000 ffffffff 00 00 ff 00 00 00 00000000 ffffffe2");

    ImageChunk layer;
    layer.setOperationTime(1.0);
    layer.LayerID = 7;
    layer.Version = 2;
    layer.OpeningRotation = 300;
    layer.DeviceDirection = 3;
    layer.Type = 1;
    layer.Format = 3;
    layer.Direction = 1;
    layer.Image = Binary::copyOf(reinterpret_cast<const uint8_t*>("RGBA"), 4);
    const std::vector<uint8_t> bytes = test::serialized(layer);
    EXPECT_EQ(toHex(bytes),
              toHex(fromHex("01000500 0000001a 3ff0000000000000 00000007 02 2c 03 01 03 01 00000004 52474241 ffffffde")));
    EXPECT_EQ(static_cast<int64_t>(bytes.size()), ImageChunk::getChunkSize(4));
    auto readBack = test::readRecord<ImageChunk>(bytes);
    EXPECT_EQ(readBack->OpeningRotation, 44);
    EXPECT_EQ(readBack->Direction, 1);
    EXPECT_EQ(readBack->Image.length, 4);

    ChunkReader reader(bytes);
    ImageChunk head;
    head.Format = 6;
    reader.in.startChunk();
    head.deserialize(reader.in, ChunkReadStopPositionType::StopBeforeData);
    EXPECT_EQ(head.LayerID, 7);
    EXPECT_EQ(head.Format, 6);
    EXPECT_FALSE(head.Image.hasData());
    EXPECT_EQ(reader.in.readByte(), 3);

    EXPECT_EQ(ImageChunk::getChunkSize(0), 34);
    EXPECT_EQ(ImageChunk::getChunkSize(3145728), 3145762);
    ImageChunk unnamed;
    unnamed.Type = 7;
    EXPECT_NE(unnamed.toShortString().find(U") Type:"), brelo::String::npos);
    EXPECT_TRUE(unnamed.toShortString().ends_with(U"Type:"));
    const brelo::String dump = defaults.toString();
    for (const char32_t* line : {U"  Type:Last complete\n", U"  LayerID:-1\n", U"  Format:Png\n", U"  Direction:0\n",
                                 U"  DeviceDirection:Unknown\n", U"  OpeningRotation:0\n", U"  Image:Binary:0byte\n"}) {
        EXPECT_NE(dump.find(line), brelo::String::npos) << brelo::String(line).toUtf8();
    }
}

TEST(ImageChunkTest, CopiesOwnTheirBytes) {
    ImageChunk source;
    source.Image = Binary::copyOf(reinterpret_cast<const uint8_t*>("abc"), 3);
    source.imageWidth = 5;
    auto copy = source.clone();
    auto& image = static_cast<ImageChunk&>(*copy);
    image.Image.data[0] = 'z';
    EXPECT_EQ(source.Image.data[0], 'a');
    EXPECT_EQ(image.imageWidth, 5);
}

}  // namespace
}  // namespace veskpaint
