#include <gtest/gtest.h>

#include "ChunkTestSupport.h"
#include "RecordFraming.h"
#include "veskpaint/chunk/CanvasFloatingWindowSettingSubChunk.h"
#include "veskpaint/chunk/CanvasFloatingWindowsSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;
using Setting = CanvasFloatingWindowSettingSubChunk;

void expectPlacement(const CanvasFloatingWindowPlacement& placement, int32_t origin, brelo::Vector position,
                     brelo::Vector size) {
    EXPECT_EQ(placement.Origin, origin);
    EXPECT_EQ(placement.Position.x, position.x);
    EXPECT_EQ(placement.Position.y, position.y);
    EXPECT_EQ(placement.Size.x, size.x);
    EXPECT_EQ(placement.Size.y, size.y);
}

// Type 1, shown, default placement: Origin 8, Size (0, 478).
constexpr const char* kLayerWindowBody = "00000001 00000001 01 00000008 00000000 00000000 00000000 43ef0000";

TEST(CanvasFloatingWindowsTest, GoldenBytesReadBack) {
    const Setting reference(Setting::kReferenceWindow);
    EXPECT_EQ(toHex(test::serialized(reference)),
              toHex(fromHex("03000e18 0000001d 00000001 00000000 00 00000006 00000000 00000000 43480000 43480000 "
                            "ffffffdb")));

    CanvasFloatingWindowsSubChunk windows;
    windows.setIsDisplay(Setting::kFloatingLayerWindow, true);
    windows.setWindowSetting(Setting::kFloatingColorSelectWindow,
                             {Setting::kOriginTopLeft, brelo::Vector(-12.5f, 40.0f), brelo::Vector(300.0f, 320.0f)});
    windows.bringToFront(Setting::kFloatingLayerWindow);
    const std::string colorWindowBody = "00000001 00000002 00 00000005 c1480000 42200000 43960000 43a00000";
    const std::string expected = test::frameRecordBodyHex(
        CanvasFloatingWindowsSubChunk::kChunkId,
        std::string("00000001 00000002 ") + test::frameRecordBodyHex(Setting::kChunkId, kLayerWindowBody) +
            test::frameRecordBodyHex(Setting::kChunkId, colorWindowBody) + "00000001 00000001");
    const std::vector<uint8_t> bytes = test::serialized(windows);
    EXPECT_EQ(toHex(bytes), expected);

    auto back = test::readRecord<CanvasFloatingWindowsSubChunk>(bytes);
    EXPECT_EQ(back->Version, 1);
    EXPECT_TRUE(back->getIsDisplay(Setting::kFloatingLayerWindow));
    EXPECT_FALSE(back->getIsDisplay(Setting::kFloatingColorSelectWindow));
    expectPlacement(back->getWindowSetting(Setting::kFloatingColorSelectWindow), Setting::kOriginTopLeft,
                    brelo::Vector(-12.5f, 40.0f), brelo::Vector(300.0f, 320.0f));
    EXPECT_EQ(back->getWindowOrder(), (std::vector<int32_t>{1}));
    EXPECT_EQ(toHex(test::serialized(*back)), toHex(bytes));

    EXPECT_EQ(toHex(test::serialized(CanvasFloatingWindowsSubChunk())),
              test::frameRecordBodyHex(CanvasFloatingWindowsSubChunk::kChunkId, "00000001 00000000 00000000"));
}

TEST(CanvasFloatingWindowsTest, DefaultsAndOperations) {
    CanvasFloatingWindowsSubChunk windows;
    expectPlacement(windows.getWindowSetting(2), Setting::kOriginBottomLeft, brelo::Vector(0, 0),
                    brelo::Vector(322, 342));
    expectPlacement(windows.getWindowSetting(0), Setting::kOriginTopRight, brelo::Vector(0, 0),
                    brelo::Vector(200, 200));
    expectPlacement(windows.getDefaultWindowSetting(7), Setting::kOriginNone, brelo::Vector(0, 0), brelo::Vector(0, 0));
    EXPECT_FALSE(windows.hasWindowSetting(2));
    EXPECT_FALSE(windows.getIsDisplay(2));
    EXPECT_TRUE(windows.WindowSettings.empty());

    windows.setIsDisplay(1, true);
    ASSERT_TRUE(windows.hasWindowSetting(1));
    const Setting& layer = *windows.WindowSettings.at(1);
    EXPECT_EQ(layer.WindowType, 1);
    EXPECT_TRUE(layer.isDisplay);
    expectPlacement(layer.getPlacement(), Setting::kOriginBottomRight, brelo::Vector(0, 0), brelo::Vector(0, 478));

    // A placement leaves the shown state alone; an unknown type is stored like the others.
    windows.setWindowSetting(1, {Setting::kOriginTopLeft, brelo::Vector(3, 4), brelo::Vector(5, 6)});
    EXPECT_TRUE(windows.getIsDisplay(1));
    windows.setIsDisplay(9, false);
    expectPlacement(windows.getWindowSetting(9), Setting::kOriginNone, brelo::Vector(0, 0), brelo::Vector(0, 0));
    EXPECT_TRUE(windows.hasWindowSetting(9));

    for (int32_t type : {0, 1, 2, 0}) {
        windows.bringToFront(type);
    }
    EXPECT_EQ(windows.getWindowOrder(), (std::vector<int32_t>{1, 2, 0}));
    windows.removeFromWindowOrder(2);
    EXPECT_EQ(windows.getWindowOrder(), (std::vector<int32_t>{1, 0}));
    windows.WindowOrder = {0, 1, 0, 2, 0};
    windows.removeFromWindowOrder(0);
    EXPECT_EQ(windows.getWindowOrder(), (std::vector<int32_t>{1, 2}));

    auto replacement = std::make_unique<Setting>(
        1, false, CanvasFloatingWindowPlacement{Setting::kOriginBottomLeft, brelo::Vector(1, 1), brelo::Vector(2, 2)});
    windows.putWindowSettingSubChunk(1, std::move(replacement));
    EXPECT_FALSE(windows.getIsDisplay(1));
    expectPlacement(windows.getWindowSetting(1), Setting::kOriginBottomLeft, brelo::Vector(1, 1), brelo::Vector(2, 2));
    windows.putWindowSettingSubChunk(1, nullptr);
    EXPECT_FALSE(windows.hasWindowSetting(1));
    EXPECT_NO_THROW(test::serialized(windows));
}

TEST(CanvasFloatingWindowsTest, TolerantAndStrictReading) {
    // Two records of type 1 keep the second; a foreign record is skipped; no order list.
    const std::string secondLayer = "00000001 00000001 00 00000005 3f800000 40000000 40400000 40800000";
    auto twice = test::readRecord<CanvasFloatingWindowsSubChunk>(test::frameRecordBody(
        CanvasFloatingWindowsSubChunk::kChunkId,
        std::string("00000002 00000003 ") + test::frameRecordBodyHex(Setting::kChunkId, kLayerWindowBody) +
            test::frameRecordBodyHex(0x03000e12, "0000 00000000 00000000 00000000") +
            test::frameRecordBodyHex(Setting::kChunkId, secondLayer)));
    EXPECT_EQ(twice->Version, 2);
    EXPECT_EQ(twice->WindowSettings.size(), 1u);
    EXPECT_FALSE(twice->getIsDisplay(1));
    expectPlacement(twice->getWindowSetting(1), Setting::kOriginTopLeft, brelo::Vector(1, 2), brelo::Vector(3, 4));
    EXPECT_TRUE(twice->getWindowOrder().empty());

    auto versionOnly = test::readRecord<CanvasFloatingWindowsSubChunk>(
        test::frameRecordBody(CanvasFloatingWindowsSubChunk::kChunkId, "00000001"));
    EXPECT_TRUE(versionOnly->WindowSettings.empty());
    EXPECT_TRUE(versionOnly->WindowOrder.empty());

    test::expectRecordReadError(
        [] {
            test::readRecord<CanvasFloatingWindowsSubChunk>(
                test::frameRecordBody(CanvasFloatingWindowsSubChunk::kChunkId, ""));
        },
        U"Can't read data for 4byte at ChunkInputStream::readInt()");
    // Every field of a setting record is required.
    test::expectRecordReadError(
        [] {
            test::readRecord<CanvasFloatingWindowsSubChunk>(test::frameRecordBody(
                CanvasFloatingWindowsSubChunk::kChunkId,
                std::string("00000001 00000001 ") +
                    test::frameRecordBodyHex(Setting::kChunkId, "00000001 00000001 01 00000008 00000000 00000000")));
        },
        U"Can't read data for 8byte at ChunkInputStream::readVector()");
    // A forged order count ends in the read error instead of a large list.
    test::expectRecordReadError(
        [] {
            test::readRecord<CanvasFloatingWindowsSubChunk>(
                test::frameRecordBody(CanvasFloatingWindowsSubChunk::kChunkId, "00000001 00000000 7fffffff 00000001"));
        },
        U"Can't read data for 4byte at ChunkInputStream::readIntegerArray()");

    ChunkOutputStream closed;
    try {
        CanvasFloatingWindowsSubChunk().serializeClassSpecifics(closed);
        ADD_FAILURE();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), ChunkOutputStream::kChunkNotBeginning);
    }
}

TEST(CanvasFloatingWindowsTest, CopiesAreDeep) {
    CanvasFloatingWindowsSubChunk windows;
    windows.setIsDisplay(0, true);
    windows.bringToFront(0);
    std::unique_ptr<Chunk> clone = windows.clone();
    CanvasFloatingWindowsSubChunk assigned;
    assigned = windows;
    auto& cloned = static_cast<CanvasFloatingWindowsSubChunk&>(*clone);
    cloned.setIsDisplay(0, false);
    cloned.bringToFront(2);
    assigned.setWindowSetting(0, {Setting::kOriginTopLeft, brelo::Vector(1, 1), brelo::Vector(1, 1)});
    EXPECT_TRUE(windows.getIsDisplay(0));
    EXPECT_EQ(windows.getWindowOrder(), (std::vector<int32_t>{0}));
    expectPlacement(windows.getWindowSetting(0), Setting::kOriginTopRight, brelo::Vector(0, 0),
                    brelo::Vector(200, 200));
    EXPECT_EQ(toHex(test::serialized(CanvasFloatingWindowsSubChunk(windows))), toHex(test::serialized(windows)));

    const Setting setting(2, true, {Setting::kOriginBottomRight, brelo::Vector(-5, -6), brelo::Vector(7, 8)});
    EXPECT_EQ(toHex(test::serialized(*setting.clone())), toHex(test::serialized(setting)));
}

TEST(CanvasFloatingWindowsTest, Dumps) {
    const Setting reference(0);
    EXPECT_EQ(reference.toShortString(), brelo::String(U" CanvasFloatingWindowSetting sub chunk(0x03000e18)"));
    const brelo::String referenceText = U"CanvasFloatingWindowSetting sub chunk(0x03000e18)\n"
                                        U"  Version: 1\n"
                                        U"  WindowType: 0\n"
                                        U"  isDisplay: false\n"
                                        U"  Origin: 6\n"
                                        U"  Position: (0,0)\n"
                                        U"  Size: (200,200)\n";
    EXPECT_EQ(reference.toString(), referenceText);

    CanvasFloatingWindowsSubChunk windows;
    windows.setIsDisplay(0, false);
    windows.bringToFront(0);
    EXPECT_EQ(windows.toShortString(), brelo::String(U" CanvasFloatingWindows sub chunk(0x03000e17)"));
    EXPECT_EQ(windows.toString(),
              brelo::String(U"CanvasFloatingWindows sub chunk(0x03000e17)\n  Version: 1\n") + referenceText);
}

}  // namespace
}  // namespace veskpaint
