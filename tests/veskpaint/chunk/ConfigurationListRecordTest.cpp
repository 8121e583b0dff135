#include <gtest/gtest.h>

#include <functional>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/FavoriteMaterialSubChunk.h"
#include "veskpaint/chunk/MaterialHistorySubChunk.h"
#include "veskpaint/chunk/PressureGraphSubChunk.h"
#include "veskpaint/chunk/ReferenceImageSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

template <typename T>
std::unique_ptr<Chunk> readListRecord(const std::vector<uint8_t>& bytes) {
    return test::readRecord<T>(bytes);
}

std::unique_ptr<Chunk> makeFavorite(int32_t id, double date) {
    auto record = std::make_unique<FavoriteMaterialSubChunk>();
    record->MaterialID = id;
    record->RegistrationDate = date;
    return record;
}

std::unique_ptr<Chunk> makeHistory(int32_t id, double date) {
    auto record = std::make_unique<MaterialHistorySubChunk>();
    record->MaterialID = id;
    record->RegistrationDate = date;
    return record;
}

// The exact bytes of each record kind; reading them back and writing again gives the same
// bytes, and so does a clone.
TEST(ConfigurationListRecordTest, GoldenBytesReadBackAndClone) {
    struct Row {
        const char* name;
        std::function<std::unique_ptr<Chunk>()> make;
        std::string bytes;
        std::unique_ptr<Chunk> (*read)(const std::vector<uint8_t>&);
    };
    const Row rows[] = {
        {"reference image",
         [] {
             auto record = std::make_unique<ReferenceImageSubChunk>();
             record->imageId = 7;
             return record;
         },
         "03001211 00000004 00000007 fffffff4", readListRecord<ReferenceImageSubChunk>},
        {"reference image default", [] { return std::make_unique<ReferenceImageSubChunk>(); },
         "03001211 00000004 00000000 fffffff4", readListRecord<ReferenceImageSubChunk>},
        {"favourite", [] { return makeFavorite(42, 1700000000.0); },
         "03000f00 0000000c 0000002a 41d954fc40000000 ffffffec", readListRecord<FavoriteMaterialSubChunk>},
        {"history", [] { return makeHistory(-3, 1600000000.0); },
         "03001000 0000000c fffffffd 41d7d78400000000 ffffffec", readListRecord<MaterialHistorySubChunk>},
        {"pressure graph",
         [] {
             return std::make_unique<PressureGraphSubChunk>(
                 3, std::vector<brelo::Vector>{{0.0f, 0.0f}, {0.75f, 0.25f}, {1.0f, 1.0f}});
         },
         "03000e0d 00000022 0001 00000003 00000003 00000000 00000000 3f400000 3e800000 3f800000 3f800000 ffffffd6",
         readListRecord<PressureGraphSubChunk>},
        {"pressure graph empty", [] { return std::make_unique<PressureGraphSubChunk>(); },
         "03000e0d 0000000a 0001 00000000 00000000 ffffffee", readListRecord<PressureGraphSubChunk>},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<Chunk> record = row.make();
        const std::vector<uint8_t> golden = fromHex(row.bytes);
        EXPECT_EQ(toHex(test::serialized(*record)), toHex(golden));
        const std::unique_ptr<Chunk> readBack = row.read(golden);
        EXPECT_EQ(readBack->getChunkId(), record->getChunkId());
        EXPECT_EQ(toHex(test::serialized(*readBack)), toHex(golden));
        EXPECT_EQ(toHex(test::serialized(*record->clone())), toHex(golden));
        EXPECT_EQ(record->clone()->toString(), record->toString());
    }
}

TEST(ConfigurationListRecordTest, ShortBodiesReadDefaults) {
    EXPECT_EQ(test::readRecord<ReferenceImageSubChunk>(fromHex("03001211 00000000 fffffff8"))->imageId, 0);
    // Bytes of a record that were not read are skipped with the frame, not taken as the id.
    EXPECT_EQ(test::readRecord<ReferenceImageSubChunk>(fromHex("03001211 00000002 0007 fffffff6"))->imageId, 0);

    auto favorite = test::readRecord<FavoriteMaterialSubChunk>(fromHex("03000f00 00000000 fffffff8"));
    EXPECT_EQ(favorite->MaterialID, 0);
    EXPECT_EQ(favorite->RegistrationDate, 0.0);
    auto history = test::readRecord<MaterialHistorySubChunk>(fromHex("03001000 00000004 00000063 fffffff4"));
    EXPECT_EQ(history->MaterialID, 99);
    EXPECT_EQ(history->RegistrationDate, 0.0);
    // A date cut short is not read from the partial bytes.
    history = test::readRecord<MaterialHistorySubChunk>(fromHex("03001000 00000008 00000063 41d954fc fffffff0"));
    EXPECT_EQ(history->MaterialID, 99);
    EXPECT_EQ(history->RegistrationDate, 0.0);

    auto graph = test::readRecord<PressureGraphSubChunk>(fromHex("03000e0d 00000006 0002 00000005 fffffff2"));
    EXPECT_EQ(graph->version, 2);
    EXPECT_EQ(graph->type, 5);
    EXPECT_TRUE(graph->pressureGraph.empty());
}

TEST(ConfigurationListRecordTest, PressureGraphTruncationFails) {
    struct Case {
        const char* bytes;
        const char32_t* message;
    };
    const Case cases[] = {
        // The type is incomplete.
        {"03000e0d 00000005 0001 000000 fffffff3", U"Can't read data for 4byte at ChunkInputStream::readInt()"},
        {"03000e0d 00000001 00 fffffff7", U"Can't read data for 2byte at ChunkInputStream::readShort()"},
        // Two points announced, one stored.
        {"03000e0d 00000012 0001 00000001 00000002 3f800000 3f800000 ffffffe6",
         U"Can't read data for 8byte at ChunkInputStream::readVectorArray()"},
        // A forged count fails at the first missing point instead of allocating for it.
        {"03000e0d 0000000a 0001 00000001 7fffffff ffffffea",
         U"Can't read data for 8byte at ChunkInputStream::readVectorArray()"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        try {
            test::readRecord<PressureGraphSubChunk>(fromHex(c.bytes));
            ADD_FAILURE() << "no exception";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
            EXPECT_EQ(e.getMessage(), brelo::String(c.message));
        }
    }
}

TEST(ConfigurationListRecordTest, PressureGraphKeepsPointsExactly) {
    const std::vector<brelo::Vector> points{{1.0f, 0.1f}, {0.0f, 1e-7f}, {0.3333333f, -2.5f}, {0.5f, 0.5f}};
    PressureGraphSubChunk graph(12, points);
    const std::vector<uint8_t> bytes = test::serialized(graph);
    EXPECT_EQ(bytes.size(), 12u + 10u + 8u * points.size());
    auto readBack = test::readRecord<PressureGraphSubChunk>(bytes);
    EXPECT_EQ(readBack->type, 12);
    ASSERT_EQ(readBack->pressureGraph.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(readBack->pressureGraph[i].x, points[i].x);
        EXPECT_EQ(readBack->pressureGraph[i].y, points[i].y);
    }

    // Reading replaces the points that the record held.
    ChunkOutputStream out;
    out.startChunk(PressureGraphSubChunk::kChunkId);
    out.writeShort(1);
    out.writeInt(2);
    out.endChunk();
    test::ChunkReader reader(std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength()));
    reader.in.startChunk();
    graph.deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
    EXPECT_TRUE(graph.pressureGraph.empty());
    EXPECT_EQ(graph.type, 2);

    auto copy = std::make_unique<PressureGraphSubChunk>(*readBack);
    readBack->pressureGraph.clear();
    EXPECT_EQ(copy->pressureGraph.size(), points.size());
}

TEST(ConfigurationListRecordTest, Descriptions) {
    ReferenceImageSubChunk reference;
    reference.imageId = 7;
    EXPECT_EQ(reference.toShortString(), brelo::String(U"Reference Image sub chunk(0x03001211),Image ID:7"));
    reference.imageId = -1;
    EXPECT_EQ(reference.toString(), brelo::String(U"Reference Image sub chunk(0x03001211)\n  Image ID:4294967295\n"));

    EXPECT_EQ(makeFavorite(42, 1700000000.0)->toString(),
              brelo::String(U"FavoriteMaterial Sub chunk(0x03000f00)\n  MaterialID:42\n  RegistrationDate:1.7e+09\n"));
    EXPECT_EQ(makeFavorite(42, 1700000001.0)->toShortString(),
              brelo::String(U"FavoriteMaterialSub chunk(0x03000f00),  MaterialID:42  RegistrationDate:1.7e+09"));
    EXPECT_EQ(makeHistory(-3, 12.5)->toString(),
              brelo::String(U"MaterialHistorySub Sub chunk(0x03001000)\n  MaterialID:-3\n  RegistrationDate:12.5\n"));
    EXPECT_EQ(makeHistory(-3, 12.5)->toShortString(),
              brelo::String(U"MaterialHistorySub chunk(0x03001000), MaterialID:-3 RegistrationDate:12.5"));

    PressureGraphSubChunk graph(3, {{0.0f, 0.0f}, {0.75f, 0.25f}});
    EXPECT_EQ(graph.toShortString(),
              brelo::String(U"PressureGraphSubChunk(0x03000e0d),  Version:1 Type:3 PressureGraph size:2"));
    EXPECT_EQ(graph.toString(), brelo::String(U"PressureGraphSubChunk(0x03000e0d)\n  Version:1\n  Type:3\n"
                                              U"  PressureGraph size:2\n  PressureGraph[0]:(0,0)\n"
                                              U"  PressureGraph[1]:(0.75,0.25)\n"));
}

// In the configuration both material lists are stored as sub-chunk lists: a record of the
// other list's class in a list is skipped, the rest keep their order.
TEST(ConfigurationListRecordTest, MaterialListsSkipTheOtherKind) {
    const std::unique_ptr<Chunk> stored[] = {makeHistory(1, 10.0), makeFavorite(2, 20.0), makeHistory(3, 30.0)};
    const Chunk* elements[] = {stored[0].get(), stored[1].get(), stored[2].get()};
    ChunkOutputStream out;
    out.startChunk(0x30000e00);
    out.writeSubChunks(elements, 3);
    out.writeSubChunks(elements, 3);
    out.endChunk();
    test::ChunkReader reader(std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength()));
    reader.in.startChunk();
    const auto history = reader.in.readSubChunks<MaterialHistorySubChunk>();
    const auto favorites = reader.in.readSubChunks<FavoriteMaterialSubChunk>();
    reader.in.endChunk();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0]->MaterialID, 1);
    EXPECT_EQ(history[1]->MaterialID, 3);
    EXPECT_EQ(history[1]->RegistrationDate, 30.0);
    ASSERT_EQ(favorites.size(), 1u);
    EXPECT_EQ(favorites[0]->MaterialID, 2);
}

}  // namespace
}  // namespace veskpaint
