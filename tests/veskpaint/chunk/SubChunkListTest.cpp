#include <gtest/gtest.h>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/BinarySubChunk.h"
#include "veskpaint/chunk/ChunkFactory.h"
#include "veskpaint/chunk/FloatSubChunk.h"
#include "veskpaint/chunk/IntegerChunkSubChunk.h"
#include "veskpaint/chunk/IntegerIntegerSubChunk.h"
#include "veskpaint/chunk/LayerIdSubChunk.h"

namespace veskpaint {
namespace {

using test::ChunkReader;
using test::fromHex;
using test::toHex;

// A list body of the given sub-chunk bytes, wrapped in a parent chunk 0x01000100.
std::vector<uint8_t> parentWithList(int32_t count, const std::string& elements) {
    std::vector<uint8_t> body;
    test::appendBigEndianInt(body, count);
    const std::vector<uint8_t> listed = fromHex(elements);
    body.insert(body.end(), listed.begin(), listed.end());
    return test::framedRecord(0x01000100, body);
}

constexpr const char* kPairOne = "30000e07 00000008 00000001 0000000b fffffff0";
constexpr const char* kPairTwo = "30000e07 00000008 00000002 00000016 fffffff0";
constexpr const char* kForeign = "30000e05 00000004 3fc00000 fffffff4";

std::vector<int32_t> keysOf(const std::vector<std::unique_ptr<IntegerIntegerSubChunk>>& list) {
    std::vector<int32_t> keys;
    for (const auto& element : list) {
        keys.push_back(element->Key);
    }
    return keys;
}

TEST(SubChunkListTest, ForeignElementsAreSkipped) {
    ChunkReader reader(parentWithList(3, std::string(kPairOne) + kForeign + kPairTwo));
    reader.in.startChunk();
    auto list = reader.in.readSubChunks<IntegerIntegerSubChunk>();
    EXPECT_EQ(keysOf(list), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(list[1]->Value, 22);
    EXPECT_FALSE(reader.in.canRead(1));

    ChunkReader allowed(parentWithList(1, kForeign));
    allowed.in.startChunk();
    auto accepted = allowed.in.readSubChunks<IntegerIntegerSubChunk>({FloatSubChunk::kChunkId});
    ASSERT_EQ(accepted.size(), 1u);
    EXPECT_EQ(accepted[0]->getChunkId(), FloatSubChunk::kChunkId);
    ChunkOutputStream out;
    accepted[0]->serialize(out);
    EXPECT_EQ(toHex(out).substr(0, 11), "30 00 0e 05");
}

TEST(SubChunkListTest, EmptyAndAbsentLists) {
    ChunkReader empty(parentWithList(0, ""));
    empty.in.startChunk();
    EXPECT_TRUE(empty.in.readSubChunks<IntegerIntegerSubChunk>().empty());
    EXPECT_TRUE(empty.in.readSubChunks<IntegerIntegerSubChunk>().empty());
    EXPECT_EQ(empty.in.readSubChunkOne<IntegerIntegerSubChunk>(), nullptr);
    EXPECT_NE(empty.in.readSubChunkOneWithDefault<IntegerIntegerSubChunk>(), nullptr);
    EXPECT_EQ(empty.in.readSubChunksWithDefault<IntegerIntegerSubChunk>(5).size(), 5u);
}

TEST(SubChunkListTest, SingleElementReadsUseOnlyTheFirst) {
    {
        ChunkReader reader(parentWithList(2, std::string(kForeign) + kPairOne));
        reader.in.startChunk();
        auto element = reader.in.readSubChunkOneWithDefault<IntegerIntegerSubChunk>();
        EXPECT_EQ(element->Key, 0);
    }
    {
        ChunkReader reader(parentWithList(2, std::string(kForeign) + kPairOne));
        reader.in.startChunk();
        EXPECT_EQ(reader.in.readSubChunkOne<IntegerIntegerSubChunk>(), nullptr);
        EXPECT_FALSE(reader.in.canRead(1));
    }
    {
        ChunkReader reader(parentWithList(2, std::string(kPairOne) + kPairTwo));
        reader.in.startChunk();
        auto element = reader.in.readSubChunkOne<IntegerIntegerSubChunk>();
        ASSERT_NE(element, nullptr);
        EXPECT_EQ(element->Key, 1);
        EXPECT_FALSE(reader.in.canRead(1));
    }
}

TEST(SubChunkListTest, FixedLengthArrays) {
    std::string three = std::string(kPairOne) + kPairTwo + kPairOne;
    ChunkReader fewer(parentWithList(3, three));
    fewer.in.startChunk();
    auto filled = fewer.in.readSubChunksWithDefault<IntegerIntegerSubChunk>(5);
    EXPECT_EQ(keysOf(filled), (std::vector<int32_t>{1, 2, 1, 0, 0}));

    ChunkReader more(parentWithList(7, three + kPairTwo + kPairTwo + kPairTwo + kPairTwo));
    more.in.startChunk();
    auto cut = more.in.readSubChunksWithDefault<IntegerIntegerSubChunk>(5);
    EXPECT_EQ(keysOf(cut), (std::vector<int32_t>{1, 2, 1, 2, 2}));
    EXPECT_FALSE(more.in.canRead(1));
}

class PairFactory : public ChunkFactory {
public:
    std::unique_ptr<Chunk> createChunk(int32_t chunkId) const override {
        if (chunkId == IntegerIntegerSubChunk::kChunkId) {
            return std::make_unique<IntegerIntegerSubChunk>();
        }
        return nullptr;
    }
};

TEST(SubChunkListTest, FactoryListStopsWhereTheChunkEnds) {
    // The count says 3, the chunk ends after the second record.
    ChunkReader reader(parentWithList(3, std::string(kPairOne) + kForeign));
    reader.in.startChunk();
    auto list = reader.in.readSubChunksWithFactory(PairFactory());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(static_cast<IntegerIntegerSubChunk&>(*list[0]).Key, 1);
}

// Every value sub-chunk written with known values gives these exact bytes and reads back.
TEST(ValueSubChunkTest, GoldenBytes) {
    FloatSubChunk floatValue;
    floatValue.Value = 1.5f;
    BinarySubChunk binary;
    binary.Value = Binary::copyOf(reinterpret_cast<const uint8_t*>("xyz"), 3);
    BinarySubChunk noBytes;
    IntegerIntegerSubChunk pair;
    pair.Key = 3;
    pair.Value = 7;
    LayerIdSubChunk layer;
    layer.LayerID = -5;
    IntegerChunkSubChunk<IntegerIntegerSubChunk> map;
    map.Key = 5;
    map.Values.push_back(std::make_unique<IntegerIntegerSubChunk>(pair));

    struct Case {
        const char* name;
        const Chunk* record;
        const char* bytes;
    };
    const Case cases[] = {
        {"float", &floatValue, "30 00 0e 05 00 00 00 04 3f c0 00 00 ff ff ff f4"},
        {"binary", &binary, "30 00 0e 06 00 00 00 07 00 00 00 03 78 79 7a ff ff ff f1"},
        {"no bytes", &noBytes, "30 00 0e 06 00 00 00 04 00 00 00 00 ff ff ff f4"},
        {"pair", &pair, "30 00 0e 07 00 00 00 08 00 00 00 03 00 00 00 07 ff ff ff f0"},
        {"layer id", &layer, "03 00 06 03 00 00 00 04 ff ff ff fb ff ff ff f4"},
        {"map", &map,
         "30 00 0e 08 00 00 00 1c 00 00 00 05 00 00 00 01 30 00 0e 07 00 00 00 08 00 00 00 03 00 00 00 07 ff ff ff f0 "
         "ff ff ff dc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = test::serialized(*c.record);
        EXPECT_EQ(toHex(bytes), c.bytes);
        ChunkReader reader(bytes);
        std::unique_ptr<Chunk> copy = c.record->clone();
        reader.in.startChunk();
        copy->deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
        reader.in.endChunk();
        EXPECT_EQ(toHex(test::serialized(*copy)), c.bytes);
    }
    auto readBack = test::readRecord<IntegerChunkSubChunk<IntegerIntegerSubChunk>>(test::serialized(map));
    ASSERT_EQ(readBack->Values.size(), 1u);
    EXPECT_EQ(readBack->Values[0]->Value, 7);
    EXPECT_FALSE(test::readRecord<BinarySubChunk>(test::serialized(noBytes))->Value.hasData());
}

TEST(ValueSubChunkTest, ShortBodies) {
    EXPECT_EQ(test::readRecord<FloatSubChunk>(fromHex("30000e05 00000000 fffffff8"))->Value, 0.0f);
    auto pair = test::readRecord<IntegerIntegerSubChunk>(fromHex("30000e07 00000004 00000009 fffffff4"));
    EXPECT_EQ(pair->Key, 9);
    EXPECT_EQ(pair->Value, 0);
    try {
        test::readRecord<LayerIdSubChunk>(fromHex("03000603 00000000 fffffff8"));
        ADD_FAILURE();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), 0xce00000100000000ULL);
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 4byte at ChunkInputStream::readInt()"));
    }
}

TEST(ValueSubChunkTest, MapSkipsForeignElementsAndCopiesDeeply) {
    std::vector<uint8_t> body = fromHex("00000004 00000003" + std::string(kPairOne) + kForeign + kPairTwo);
    std::vector<uint8_t> bytes = fromHex("30000e08");
    const int32_t length = static_cast<int32_t>(body.size());
    bytes.insert(bytes.end(), {0, 0, 0, static_cast<uint8_t>(length)});
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.insert(bytes.end(), {0xff, 0xff, 0xff, static_cast<uint8_t>(-(length + 8))});
    auto map = test::readRecord<IntegerChunkSubChunk<IntegerIntegerSubChunk>>(bytes);
    EXPECT_EQ(map->Key, 4);
    EXPECT_EQ(keysOf(map->Values), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(map->toShortString(), brelo::String(U"IntegerChunk Sub chunk(0x30000e08) Key:4, Value num:2"));

    IntegerChunkSubChunk<IntegerIntegerSubChunk> copy(*map);
    copy.Values[0]->Value = 99;
    EXPECT_EQ(map->Values[0]->Value, 11);
    EXPECT_EQ(copy.Values.size(), 2u);
}

TEST(ValueSubChunkTest, Dumps) {
    FloatSubChunk floatValue;
    floatValue.Value = 1.5f;
    EXPECT_EQ(floatValue.toShortString(), brelo::String(U"Float Sub chunk(0x30000e05) Value:1.5"));
    IntegerIntegerSubChunk pair;
    pair.Key = 3;
    pair.Value = 7;
    EXPECT_EQ(pair.toShortString(), brelo::String(U"IntegerInteger Sub chunk(0x30000e07),  Key:3, Value:7"));
    BinarySubChunk empty;
    EXPECT_EQ(empty.toString(), brelo::String(U"Binary Sub chunk(0x30000e06)\n  Value:Binary:0byte\n"));
    LayerIdSubChunk layer;
    layer.LayerID = 12;
    EXPECT_EQ(layer.toShortString(), brelo::String(U"LayerID sub chunk(0x03000603) LayerID:12"));
}

}  // namespace
}  // namespace veskpaint
