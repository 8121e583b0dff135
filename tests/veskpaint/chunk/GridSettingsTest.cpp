#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ChunkTestSupport.h"
#include "veskpaint/chunk/GridSettingsSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

// Reads one grid record from bytes and then the int32 that follows it, which shows that
// closing the record skipped whatever its reader left.
std::unique_ptr<GridSettingsSubChunk> readGridThenMarker(const std::string& hex, int32_t* marker) {
    test::ChunkReader reader(fromHex(hex));
    auto record = std::make_unique<GridSettingsSubChunk>();
    record->setChunkId(reader.in.startChunk());
    record->deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
    reader.in.endChunk();
    *marker = reader.in.readInt();
    return record;
}

TEST(GridSettingsTest, GoldenBytesAndRoundTrip) {
    GridSettingsSubChunk defaults;
    EXPECT_EQ(toHex(test::serialized(defaults)),
              toHex(fromHex("03000e13 0000001d 00000001 00000001 00000008 7f7f7f7f 7f7f7fff 00000000 00000000 00 "
                            "ffffffdb")));

    GridSettingsSubChunk grid;
    grid.version = 3;
    grid.grid1Interval = 16;
    grid.grid2Interval = -2;
    grid.grid1Color = brelo::Color(1, 2, 3, 4);
    grid.grid2Color = brelo::Color(250, 251, 252, 253);
    grid.offset = brelo::Vector(1.5f, -2.0f);
    grid.isDisplayed = true;
    const std::string golden =
        "03000e13 0000001d 00000003 00000010 fffffffe 01020304 fafbfcfd 3fc00000 c0000000 01 ffffffdb";
    EXPECT_EQ(toHex(test::serialized(grid)), toHex(fromHex(golden)));
    auto readBack = test::readRecord<GridSettingsSubChunk>(fromHex(golden));
    EXPECT_FALSE(readBack->isDifferent(grid));
    EXPECT_EQ(readBack->grid2Interval, -2);
    EXPECT_EQ(readBack->grid2Color, brelo::Color(250, 251, 252, 253));

    const std::unique_ptr<Chunk> copy = grid.clone();
    grid.offset.x = 9.0f;
    EXPECT_EQ(toHex(test::serialized(*copy)), toHex(fromHex(golden)));
}

TEST(GridSettingsTest, ShortBodiesTakeDefaults) {
    int32_t marker = 0;
    // Version and both intervals only.
    auto twelve = readGridThenMarker("03000e13 0000000c 00000002 00000004 00000003 ffffffec 12345678", &marker);
    EXPECT_EQ(twelve->version, 2);
    EXPECT_EQ(twelve->grid1Interval, 4);
    EXPECT_EQ(twelve->grid2Interval, 3);
    EXPECT_FALSE(twelve->isDifferent([] {
        GridSettingsSubChunk expected;
        expected.version = 2;
        expected.grid1Interval = 4;
        expected.grid2Interval = 3;
        return expected;
    }()));
    EXPECT_EQ(marker, 0x12345678);

    // Six bytes where the offset starts: the offset keeps its default and the flag comes
    // from the first of them; the other five are skipped when the record closes.
    auto cut = readGridThenMarker(
        "03000e13 0000001a 00000001 00000002 00000003 0a0b0c0d 01020304 05 ffffff 0000 ffffffde 7fffffff", &marker);
    EXPECT_EQ(cut->grid1Color, brelo::Color(10, 11, 12, 13));
    EXPECT_EQ(cut->grid2Color, brelo::Color(1, 2, 3, 4));
    EXPECT_EQ(cut->offset, brelo::Vector(0.0f, 0.0f));
    EXPECT_TRUE(cut->isDisplayed);
    EXPECT_EQ(marker, 0x7fffffff);

    auto twenty = test::readRecord<GridSettingsSubChunk>(
        fromHex("03000e13 00000014 00000001 00000002 00000003 0a0b0c0d 01020304 ffffffe4"));
    EXPECT_EQ(twenty->offset, brelo::Vector(0.0f, 0.0f));
    EXPECT_FALSE(twenty->isDisplayed);

    auto empty = test::readRecord<GridSettingsSubChunk>(fromHex("03000e13 00000000 fffffff8"));
    EXPECT_FALSE(empty->isDifferent(GridSettingsSubChunk()));
    EXPECT_EQ(empty->grid2Color, GridSettingsSubChunk::kDefaultGrid2Color);
}

TEST(GridSettingsTest, DifferenceTest) {
    const GridSettingsSubChunk base;
    GridSettingsSubChunk timed;
    timed.setOperationTime(42.0);
    timed.setNeedsUndoCache(false);
    EXPECT_FALSE(base.isDifferent(timed));

    GridSettingsSubChunk negativeZero;
    negativeZero.offset = brelo::Vector(0.0f, -0.0f);
    EXPECT_FALSE(base.isDifferent(negativeZero));
    EXPECT_FALSE(negativeZero.isDifferent(base));

    GridSettingsSubChunk notANumber;
    notANumber.offset.y = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(notANumber.isDifferent(notANumber));
    EXPECT_TRUE(notANumber.isDifferent(*static_cast<GridSettingsSubChunk*>(notANumber.clone().get())));
    EXPECT_TRUE(base.isDifferent(notANumber));

    using Change = void (*)(GridSettingsSubChunk&);
    const Change changes[] = {
        [](GridSettingsSubChunk& g) { g.version = 2; },
        [](GridSettingsSubChunk& g) { g.grid1Interval = 2; },
        [](GridSettingsSubChunk& g) { g.grid2Interval = 7; },
        [](GridSettingsSubChunk& g) { g.grid1Color.a = 128; },
        [](GridSettingsSubChunk& g) { g.grid2Color.r = 0; },
        [](GridSettingsSubChunk& g) { g.offset.x = 0.5f; },
        [](GridSettingsSubChunk& g) { g.offset.y = -1.0f; },
        [](GridSettingsSubChunk& g) { g.isDisplayed = true; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        GridSettingsSubChunk changed;
        changes[i](changed);
        EXPECT_TRUE(base.isDifferent(changed)) << i;
        EXPECT_TRUE(changed.isDifferent(base)) << i;
    }
}

TEST(GridSettingsTest, Dumps) {
    GridSettingsSubChunk grid;
    grid.grid2Color = brelo::Color(9, 9, 9, 9);
    grid.offset = brelo::Vector(2.5f, -1.0f);
    grid.isDisplayed = true;
    EXPECT_EQ(grid.toShortString(), brelo::String(U"GridSettings Sub chunk(0x03000e13)"));
    EXPECT_EQ(grid.toString(), brelo::String(U"GridSettings Sub chunk(0x03000e13)\n"
                                             U" Version:1\n"
                                             U" Grid1 Interval:1\n"
                                             U" Grid2 Interval:8\n"
                                             U" Grid1 Color:0x7f7f7f7f (127, 127, 127, 127)\n"
                                             U" Offset:(2.5,-1)\n"
                                             U" Is Displayedtrue\n"));
}

}  // namespace
}  // namespace veskpaint
