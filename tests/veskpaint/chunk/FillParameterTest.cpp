#include <gtest/gtest.h>

#include <limits>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/FillParameterSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

TEST(FillParameterTest, GoldenBytesOfEveryKind) {
    const struct {
        int32_t kind;
        const char* expantionAndFlag;
    } kinds[] = {
        {0, "3f000000 0e"}, {1, "3fc00000 0b"}, {2, "3f000000 0e"}, {3, "3f000000 0f"},
        {4, "3f000000 0e"}, {5, "40000000 0e"}, {6, "40000000 0e"},
    };
    for (const auto& entry : kinds) {
        SCOPED_TRACE(entry.kind);
        const FillParameterSubChunk record(entry.kind);
        const std::vector<uint8_t> golden = fromHex(std::string("03000e0e 00000015 00000001 3d4ccccd 3d4ccccd 00000002 ") +
                                                    entry.expantionAndFlag + " ffffffe3");
        EXPECT_EQ(toHex(test::serialized(record)), toHex(golden));
        auto back = test::readRecord<FillParameterSubChunk>(golden);
        EXPECT_TRUE(back->equals(record));
        EXPECT_EQ(toHex(test::serialized(*back)), toHex(golden));
    }

    FillParameterSubChunk negative;
    negative.EdgeType = -1;
    negative.ReferenceLayerType = 0;
    negative.Flag = 0x81;
    const std::vector<uint8_t> bytes = test::serialized(negative);
    EXPECT_EQ(toHex(bytes), toHex(fromHex("03000e0e 00000015 ffffffff 3d4ccccd 3d4ccccd 00000000 3f000000 81 ffffffe3")));
    auto back = test::readRecord<FillParameterSubChunk>(bytes);
    EXPECT_EQ(back->EdgeType, -1);
    EXPECT_EQ(back->Flag, 0x81);
}

TEST(FillParameterTest, ShortBodiesReadTheSameDefaultsForEveryKind) {
    auto empty = test::readRecord<FillParameterSubChunk>(fromHex("03000e0e 00000000 fffffff8"));
    EXPECT_EQ(empty->EdgeType, 1);
    EXPECT_EQ(empty->EdgeThresholdAlpha, 0.05f);
    EXPECT_EQ(empty->EdgeThresholdColor, 0.05f);
    EXPECT_EQ(empty->ReferenceLayerType, 2);
    EXPECT_EQ(empty->Expantion, 0.5f);
    EXPECT_EQ(empty->Flag, 14);

    // A flood fill record cut before its expansion: the read defaults, not the kind's.
    test::ChunkReader reader(fromHex("03000e0e 00000010 00010000 3f800000 00000000 00000001 ffffffe8"));
    reader.in.startChunk();
    FillParameterSubChunk flood(FillParameterSubChunk::kFloodFill);
    flood.deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
    reader.in.endChunk();
    EXPECT_EQ(flood.EdgeType, 0);
    EXPECT_EQ(flood.EdgeThresholdAlpha, 1.0f);
    EXPECT_EQ(flood.EdgeThresholdColor, 0.0f);
    EXPECT_EQ(flood.ReferenceLayerType, 1);
    EXPECT_EQ(flood.Expantion, 0.5f);
    EXPECT_EQ(flood.Flag, 14);
}

TEST(FillParameterTest, ResetEqualsAndCopies) {
    FillParameterSubChunk changed(FillParameterSubChunk::kSurroundingFill);
    changed.EdgeType = 0;
    changed.EdgeThresholdAlpha = 0.3f;
    changed.EdgeThresholdColor = 0.4f;
    changed.ReferenceLayerType = 0;
    changed.Expantion = 3.0f;
    changed.Flag = 1;
    FillParameterSubChunk unknown(changed);
    unknown.reset(7);
    EXPECT_EQ(unknown.EdgeType, 1);
    EXPECT_EQ(unknown.ReferenceLayerType, 2);
    EXPECT_EQ(unknown.EdgeThresholdAlpha, 0.3f);
    EXPECT_EQ(unknown.EdgeThresholdColor, 0.4f);
    EXPECT_EQ(unknown.Expantion, 3.0f);
    EXPECT_EQ(unknown.Flag, 1);
    FillParameterSubChunk known(changed);
    known.reset(FillParameterSubChunk::kSurroundingEraserSecond);
    EXPECT_TRUE(known.equals(FillParameterSubChunk(FillParameterSubChunk::kSurroundingEraserSecond)));

    FillParameterSubChunk later(changed);
    later.setOperationTime(1000.0);
    EXPECT_TRUE(later.equals(changed));
    later.Flag = 2;
    EXPECT_FALSE(later.equals(changed));
    FillParameterSubChunk nan;
    nan.Expantion = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(nan.equals(nan));

    changed.setOperationTime(42.0);
    auto cloned = changed.clone();
    auto& copy = static_cast<FillParameterSubChunk&>(*cloned);
    EXPECT_TRUE(copy.equals(changed));
    EXPECT_EQ(copy.getOperationTime(), 42.0);
    FillParameterSubChunk assigned;
    assigned = changed;
    EXPECT_EQ(assigned.getOperationTime(), 42.0);
    EXPECT_EQ(toHex(test::serialized(assigned)), toHex(test::serialized(changed)));
}

TEST(FillParameterTest, DescriptionsAndWritesOutsideAChunk) {
    const FillParameterSubChunk record(FillParameterSubChunk::kFloodFill);
    const brelo::String text = record.toString();
    EXPECT_TRUE(text.starts_with(U"Fill Parameter chunk(0x03000e0e)\n  OperationTime:"));
    EXPECT_NE(text.find(U"\n  EdgeType:1\n  EdgeThresholdAlpha:0.05\n  EdgeThresholdColor:0.05\n"
                        U"  ReferenceLayerType:2\n  Expantion:1.5\n  Flag:0000000b\n"),
              brelo::String::npos);
    EXPECT_TRUE(record.toShortString().ends_with(U" Fill Parameter chunk(0x03000e0e)"));

    ChunkOutputStream out;
    try {
        record.serializeClassSpecifics(out);
        ADD_FAILURE() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), ChunkOutputStream::kChunkNotBeginning);
        EXPECT_EQ(e.getMessage().toUtf8(), "ChunkOutputStream::writeInt() Chunk wasn't beginning.");
    }
}

}  // namespace
}  // namespace veskpaint
