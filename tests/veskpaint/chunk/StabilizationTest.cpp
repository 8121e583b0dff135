#include <gtest/gtest.h>

#include <cmath>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/FloatSubChunk.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;
using test::ChunkReader;

TEST(ShapeParameterSubChunkTest, DefaultsAndTolerantReads) {
    EXPECT_EQ(ShapeParameterSubChunk().flag, 0x110u);
    ShapeParameterSubChunk polygon(5);
    EXPECT_EQ(toHex(test::serialized(polygon)),
              toHex(fromHex("01000801 00000014 00000005 00000010 ff0000ff 00000001 40400000 ffffffe4")));

    struct Case {
        const char* name;
        const char* bytes;
        int32_t shape;
        uint32_t flag;
        std::vector<float> parameters;
    };
    const Case cases[] = {
        {"empty body", "01000801 00000000 fffffff8", 0, 0x10, {}},
        {"polygon with 6 corners", "01000801 00000014 00000005 00000030 ff0000ff 00000001 40c00000 ffffffe4", 5, 0x30,
         {6.0f}},
        {"polygon without parameters", "01000801 00000010 00000005 00000010 ff0000ff 00000000 ffffffe8", 5, 0x10,
         {3.0f}},
        {"polygon with two", "01000801 00000018 00000005 00000010 ff0000ff 00000002 40c00000 40c00000 ffffffe0", 5,
         0x10, {3.0f}},
        {"line with one", "01000801 00000014 00000001 00000110 ff0000ff 00000001 40c00000 ffffffe4", 1, 0x110, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = test::readRecord<ShapeParameterSubChunk>(fromHex(c.bytes));
        EXPECT_EQ(record->Shape, c.shape);
        EXPECT_EQ(record->flag, c.flag);
        EXPECT_EQ(record->FillColor, ShapeParameterSubChunk::kDefaultFillColor);
        EXPECT_EQ(record->ParameterFloat, c.parameters);
    }

    ShapeParameterSubChunk grown(3);
    grown.setParameterFloat(3, 2.5f);
    EXPECT_EQ(grown.ParameterFloat, (std::vector<float>{0.0f, 0.0f, 0.0f, 2.5f}));
    EXPECT_EQ(grown.getParameterFloat(7), 0.0f);
    grown.setParameterFloat(-1, 1.0f);
    EXPECT_EQ(grown.ParameterFloat.size(), 4u);
    ShapeParameterSubChunk nan(3);
    nan.setParameterFloat(0, std::nanf(""));
    EXPECT_FALSE(nan.isEqual(nan));
}

TEST(StabilizationSubChunkTest, BodySizesAndOlderBodies) {
    StabilizationSubChunk record;
    const std::vector<uint8_t> bytes = test::serialized(record);
    EXPECT_EQ(bytes.size(), 12u + 381u);
    auto readBack = test::readRecord<StabilizationSubChunk>(bytes);
    EXPECT_TRUE(readBack->isEqual(record));

    auto old = test::readRecord<StabilizationSubChunk>(
        fromHex("01000800 0000000d 3f800000 3ecccccd 3ecccccd 05 ffffffeb"));
    EXPECT_EQ(old->Value, 1.0f);
    EXPECT_EQ(old->Corners, 3);
    EXPECT_EQ(old->RadiusRatio, 0.15f);
    EXPECT_EQ(old->ShapeParameterArray.size(), 12u);
    EXPECT_TRUE(old->ShapeParameterArray[5]->isEqual(ShapeParameterSubChunk(5)));
    try {
        test::readRecord<StabilizationSubChunk>(fromHex("01000800 00000008 3f800000 3ecccccd fffffff0"));
        ADD_FAILURE();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 4byte at ChunkInputStream::readFloat()"));
    }
}

// A writer that stores a list of entries of which some are of a foreign kind.
class ListWriter : public Chunk {
public:
    ListWriter() : Chunk(StabilizationSubChunk::kChunkId) {}
    std::unique_ptr<Chunk> clone() const override { return nullptr; }
    void serializeClassSpecifics(ChunkOutputStream& out) const override {
        StabilizationSubChunk fields;
        out.writeFloat(fields.Value);
        out.writeFloat(fields.StartLength);
        out.writeFloat(fields.EndLength);
        out.writeByte(fields.Flag);
        out.writeInt(fields.Corners);
        out.writeColor(fields.FillColor);
        out.writeFloat(fields.RadiusRatio);
        out.writeInt(fields.Flag2);
        out.writeSubChunks(entries);
    }
    void readClassSpecifics(ChunkInputStream&) override {}
    int32_t getChangeFlags() const override { return 0; }
    brelo::String toString() const override { return U""; }
    brelo::String toShortString() const override { return U""; }

    std::vector<std::unique_ptr<Chunk>> entries;
};

TEST(StabilizationSubChunkTest, StoredListsKeepTheirPositions) {
    ListWriter writer;
    for (int32_t i = 0; i < 10; ++i) {
        if (i == 2) {
            writer.entries.push_back(std::make_unique<FloatSubChunk>());
            continue;
        }
        auto entry = std::make_unique<ShapeParameterSubChunk>(i);
        entry->FillColor = brelo::Color(static_cast<uint8_t>(i), 0, 0, 255);
        writer.entries.push_back(std::move(entry));
    }
    auto record = test::readRecord<StabilizationSubChunk>(test::serialized(writer));
    ASSERT_EQ(record->ShapeParameterArray.size(), 12u);
    // The foreign third entry gives way to the default of mode 2; the others stay in place.
    EXPECT_TRUE(record->ShapeParameterArray[2]->isEqual(ShapeParameterSubChunk(2)));
    for (int32_t i : {0, 1, 3, 4, 9}) {
        EXPECT_EQ(record->ShapeParameterArray[static_cast<size_t>(i)]->FillColor.r, i) << i;
    }
    EXPECT_TRUE(record->ShapeParameterArray[11]->isEqual(ShapeParameterSubChunk(11)));

    ListWriter longer;
    for (int32_t i = 0; i < 13; ++i) {
        longer.entries.push_back(std::make_unique<ShapeParameterSubChunk>(i));
    }
    auto thirteen = test::readRecord<StabilizationSubChunk>(test::serialized(longer));
    EXPECT_EQ(thirteen->ShapeParameterArray.size(), 13u);
    EXPECT_EQ(test::readRecord<StabilizationSubChunk>(test::serialized(*thirteen))->ShapeParameterArray.size(), 13u);

    // A list cut off inside an entry still leaves an entry for every mode.
    std::vector<uint8_t> bytes = test::serialized(writer);
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + 60);
    try {
        test::readRecord<StabilizationSubChunk>(cut);
        ADD_FAILURE();
    } catch (const brelo::Exception&) {
    }
    ChunkReader reader(cut);
    StabilizationSubChunk damaged;
    reader.in.startChunk();
    EXPECT_THROW(damaged.deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd), brelo::Exception);
    EXPECT_EQ(damaged.ShapeParameterArray.size(), 12u);
    damaged.Flag = 0x3c;
    EXPECT_EQ(damaged.getCorners(15), 3);
}

TEST(StabilizationSubChunkTest, FigureAccessors) {
    StabilizationSubChunk record;
    EXPECT_FALSE(record.getIsFill(3));
    record.setIsFill(3, false);
    EXPECT_EQ(record.ShapeParameterArray[3]->flag & 0x3u, 0u);
    record.setIsFill(3, true);
    EXPECT_EQ(record.ShapeParameterArray[3]->flag & 0x3u, 0x3u);
    record.Flag |= StabilizationSubChunk::kFlagFill;
    record.setIsFill(3, true);
    EXPECT_TRUE(record.getIsFill(3));
    record.Flag &= static_cast<uint8_t>(~StabilizationSubChunk::kFlagFill);
    EXPECT_TRUE(record.getIsFill(3));

    record.setCorners(4, 6);
    EXPECT_EQ(record.ShapeParameterArray[4]->flag & 0x20u, 0u);
    record.setCorners(5, 3);
    EXPECT_EQ(record.ShapeParameterArray[5]->flag & 0x20u, 0u);
    record.setCorners(5, 6);
    record.Corners = 8;
    EXPECT_EQ(record.getCorners(5), 6);
    EXPECT_EQ(record.ShapeParameterArray[5]->getParameterFloat(0), 6.0f);

    record.ShapeParameterArray[0]->flag &= ~ShapeParameterSubChunk::kFlagDrawLineByBrush;
    EXPECT_TRUE(record.getIsDrawLineByBrush(0));
    EXPECT_NE(record.ShapeParameterArray[0]->flag & ShapeParameterSubChunk::kFlagDrawLineByBrush, 0u);
    record.setIsDrawLineByBrush(8, false);
    EXPECT_TRUE(record.getIsDrawLineByBrush(8));
    record.setIsDrawLineByBrush(1, false);
    EXPECT_FALSE(record.getIsDrawLineByBrush(1));

    EXPECT_EQ(record.getThinArrowStrokeOrder(11), 0);
    record.setThinArrowStrokeOrder(11, 2);
    EXPECT_EQ(record.getThinArrowStrokeOrder(11), 2);
    record.setThinArrowStrokeOrder(10, 2);
    EXPECT_EQ(record.getThinArrowStrokeOrder(10), 0);

    record.setFillColor(2, brelo::Color(1, 2, 3, 255));
    EXPECT_EQ(record.getFillColor(2), brelo::Color(1, 2, 3, 255));
    EXPECT_EQ(record.getFillColor(4), ShapeParameterSubChunk::kDefaultFillColor);

    StabilizationSubChunk a;
    StabilizationSubChunk b;
    EXPECT_TRUE(a.isEqual(b));
    b.Flag2 = 1;
    EXPECT_FALSE(a.isEqual(b));
    a.Value = std::nanf("");
    EXPECT_FALSE(a.isEqual(a));

    StabilizationSubChunk reset;
    reset.Flag = 0xff;
    reset.StartLength = 0.9f;
    reset.resetModeAndLengths();
    EXPECT_EQ(reset.Flag, 0xc0);
    EXPECT_EQ(reset.StartLength, 0.4f);
}

}  // namespace
}  // namespace veskpaint
