#include <gtest/gtest.h>

#include <functional>

#include "brelo/engine/Exception.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/MangaManuscriptPresetSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

// A B4 canvas of 600 dpi around a B5 page with 3 mm bleed; the inner frame 5 mm low.
MangaManuscriptPresetSubChunk makeB4Preset(UnitType unit = UnitType::Millimeter) {
    return MangaManuscriptPresetSubChunk(2, brelo::Vector(257.0f, 364.0f), 600.0f, brelo::Vector(182.0f, 257.0f), 3.0f,
                                         brelo::Vector(150.0f, 220.0f), brelo::Vector(0.0f, 5.0f), 1, unit);
}

constexpr const char* kB4PresetShape =
    "01000603 0000003a 0001 43360000 40e54a95 43808000 4121e3c8 40400000 3df1e3c8 43160000 40bcf9f4 435c0000 "
    "410a952a 00000000 00000000 40a00000 3e499326 ffffffbe ";

constexpr const char* kB4PresetTail = "43808000 4121e3c8 43b60000 41654a95 44160000 00000001 ";

std::vector<uint8_t> presetRecord(const std::string& body) {
    const std::vector<uint8_t> bytes = fromHex(body);
    ChunkOutputStream out;
    out.startChunk(MangaManuscriptPresetSubChunk::kChunkId);
    out.write(bytes.data(), 0, static_cast<int32_t>(bytes.size()));
    out.endChunk();
    return std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength());
}

void expectInvalidUnit(const std::function<void()>& call) {
    try {
        call();
        ADD_FAILURE() << "no exception";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), 0x0001000100000000ULL);
        EXPECT_EQ(e.getMessage(), brelo::String(U"Invalid unit type."));
    }
}

TEST(MangaManuscriptPresetTest, GoldenBytesAndReadBack) {
    const MangaManuscriptPresetSubChunk preset = makeB4Preset();
    const std::vector<uint8_t> golden = fromHex(std::string("03000e14 00000068 0001 00000002 00000001 ") +
                                                kB4PresetShape + kB4PresetTail + "ffffff90");
    EXPECT_EQ(toHex(test::serialized(preset)), toHex(golden));
    EXPECT_EQ(toHex(test::serialized(*preset.clone())), toHex(golden));

    auto readBack = test::readRecord<MangaManuscriptPresetSubChunk>(golden);
    EXPECT_EQ(readBack->getPresetType(), 2);
    EXPECT_EQ(readBack->getDpi(), 600.0f);
    EXPECT_EQ(readBack->getFlag(), 1);
    EXPECT_EQ(readBack->getManuscriptHeight(UnitType::Millimeter), 364.0f);
    ASSERT_NE(readBack->getMangaManuscriptShape(), nullptr);
    EXPECT_EQ(readBack->getMangaManuscriptShape()->getInnerFrameOffsetY(UnitType::Millimeter), 5.0f);
    EXPECT_EQ(toHex(test::serialized(*readBack)), toHex(golden));

    // Without a shape the count is 0 and the body is 34 bytes; reading gives a default shape.
    MangaManuscriptPresetSubChunk bare;
    bare.setMangaManuscriptShape(nullptr);
    const std::vector<uint8_t> bareBytes = test::serialized(bare);
    EXPECT_EQ(toHex(bareBytes), toHex(fromHex("03000e14 00000022 0001 00000000 00000000 00000000 00000000 00000000 "
                                              "00000000 00000000 00000000 ffffffd6")));
    EXPECT_EQ(bare.clone()->toString().find(U" Manga Manuscript Shape:nullptr\n") != brelo::String::npos, true);
    auto bareBack = test::readRecord<MangaManuscriptPresetSubChunk>(bareBytes);
    ASSERT_NE(bareBack->getMangaManuscriptShape(), nullptr);
    EXPECT_EQ(toHex(test::serialized(*bareBack->getMangaManuscriptShape())),
              toHex(test::serialized(MangaManuscriptShapeSubChunk())));
    EXPECT_EQ(test::serialized(MangaManuscriptPresetSubChunk()).size(), 12u + 104u);
}

TEST(MangaManuscriptPresetTest, LengthsInBothUnits) {
    MangaManuscriptPresetSubChunk preset;
    EXPECT_EQ(preset.setManuscriptWidth(254.0f, UnitType::Millimeter), 10.0f);
    EXPECT_EQ(preset.getManuscriptWidthPair().millimeters, 254.0f);
    EXPECT_EQ(preset.getManuscriptWidth(UnitType::Inch), 10.0f);
    EXPECT_EQ(preset.setManuscriptHeight(1.0f, UnitType::Inch), 25.4f);
    EXPECT_EQ(preset.getManuscriptHeight(UnitType::Millimeter), 25.4f);
    EXPECT_EQ(preset.getManuscriptHeight(UnitType::Inch), 1.0f);

    const std::vector<uint8_t> before = test::serialized(preset);
    const UnitType invalid = static_cast<UnitType>(2);
    expectInvalidUnit([&] { preset.getManuscriptWidth(invalid); });
    expectInvalidUnit([&] { preset.setManuscriptWidth(3.0f, invalid); });
    expectInvalidUnit([&] { preset.setManuscriptHeight(3.0f, static_cast<UnitType>(-1)); });
    expectInvalidUnit([] { makeB4Preset(invalid); });
    EXPECT_EQ(toHex(test::serialized(preset)), toHex(before));

    // A stored pair whose values disagree reads, copies and writes back as it was.
    const std::vector<uint8_t> disagreeing =
        presetRecord("0001 00000000 00000000 42c80000 3f800000 42c80000 40000000 43960000 00000000");
    auto stored = test::readRecord<MangaManuscriptPresetSubChunk>(disagreeing);
    EXPECT_EQ(stored->getManuscriptWidth(UnitType::Millimeter), 100.0f);
    EXPECT_EQ(stored->getManuscriptWidth(UnitType::Inch), 1.0f);
    EXPECT_EQ(stored->getManuscriptHeight(UnitType::Inch), 2.0f);
    EXPECT_EQ(stored->getDpi(), 300.0f);
    MangaManuscriptPresetSubChunk copy(*stored);
    EXPECT_EQ(copy.getManuscriptWidth(UnitType::Inch), 1.0f);
    EXPECT_EQ(toHex(test::serialized(*stored->clone())), toHex(test::serialized(*stored)));
    const std::vector<uint8_t> written = test::serialized(*stored);
    EXPECT_EQ(toHex(std::vector<uint8_t>(written.end() - 28, written.end() - 4)),
              toHex(fromHex("42c80000 3f800000 42c80000 40000000 43960000 00000000")));
}

TEST(MangaManuscriptPresetTest, TolerantBodies) {
    auto minimal = test::readRecord<MangaManuscriptPresetSubChunk>(presetRecord("0003 00000007"));
    EXPECT_EQ(minimal->getVersion(), 3);
    EXPECT_EQ(minimal->getPresetType(), 7);
    ASSERT_NE(minimal->getMangaManuscriptShape(), nullptr);
    EXPECT_EQ(minimal->getManuscriptWidth(UnitType::Millimeter), 0.0f);
    EXPECT_EQ(minimal->getManuscriptHeight(UnitType::Inch), 0.0f);
    EXPECT_EQ(minimal->getDpi(), 0.0f);
    EXPECT_EQ(minimal->getFlag(), 0);

    // Two stored shapes: the first is read, the second skipped, and the fields after them
    // still line up.
    const std::string other = "01000603 00000002 0005 fffffff6 ";
    auto twoShapes = test::readRecord<MangaManuscriptPresetSubChunk>(
        presetRecord(std::string("0001 00000002 00000002 ") + kB4PresetShape + other + kB4PresetTail));
    EXPECT_EQ(twoShapes->getMangaManuscriptShape()->getFinalWidth(UnitType::Millimeter), 182.0f);
    EXPECT_EQ(twoShapes->getMangaManuscriptShape()->Version, 1);
    EXPECT_EQ(twoShapes->getDpi(), 600.0f);
    EXPECT_EQ(twoShapes->getFlag(), 1);

    // A first sub-chunk of another kind leaves the default shape.
    auto foreign = test::readRecord<MangaManuscriptPresetSubChunk>(
        presetRecord(std::string("0001 00000002 00000002 01000604 00000002 0005 fffffff6 ") + kB4PresetShape +
                     kB4PresetTail));
    EXPECT_EQ(foreign->getMangaManuscriptShape()->getFinalWidth(UnitType::Millimeter), 0.0f);
    EXPECT_EQ(foreign->getManuscriptWidth(UnitType::Millimeter), 257.0f);
    EXPECT_EQ(foreign->getFlag(), 1);

    for (const char* body : {"", "0001", "0001 0000"}) {
        SCOPED_TRACE(body);
        try {
            test::readRecord<MangaManuscriptPresetSubChunk>(presetRecord(body));
            ADD_FAILURE() << "no exception";
        } catch (const brelo::Exception& e) {
            EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
            EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 4byte at ChunkInputStream::readInt()"));
        }
    }
}

TEST(MangaManuscriptPresetTest, CopiesOwnTheirShape) {
    MangaManuscriptPresetSubChunk original = makeB4Preset();
    MangaManuscriptPresetSubChunk copy(original);
    ASSERT_NE(copy.getMangaManuscriptShape(), original.getMangaManuscriptShape());
    copy.getMangaManuscriptShape()->setFinalWidth(1.0f, UnitType::Inch);
    EXPECT_EQ(original.getMangaManuscriptShape()->getFinalWidth(UnitType::Millimeter), 182.0f);

    MangaManuscriptPresetSubChunk assigned;
    assigned = original;
    original.setMangaManuscriptShape(nullptr);
    ASSERT_NE(assigned.getMangaManuscriptShape(), nullptr);
    EXPECT_EQ(assigned.getMangaManuscriptShape()->getFinalHeight(UnitType::Millimeter), 257.0f);
    EXPECT_EQ(static_cast<MangaManuscriptPresetSubChunk&>(*original.clone()).getMangaManuscriptShape(), nullptr);
    assigned = original;
    EXPECT_EQ(assigned.getMangaManuscriptShape(), nullptr);
    EXPECT_EQ(assigned.getDpi(), 600.0f);
}

TEST(MangaManuscriptPresetTest, Descriptions) {
    const MangaManuscriptPresetSubChunk preset = makeB4Preset();
    EXPECT_EQ(preset.toShortString(), brelo::String(U" Manga Manuscript Preset Sub Chun(0x03000e14)\n"));
    const brelo::String text = preset.toString();
    const brelo::String head = U"Manga Manuscript Preset Sub Chunk(0x03000e14)\n Version:1\n Preset Type:2\n"
                               U" Manga Manuscript Shape:";
    EXPECT_EQ(text.substr(0, head.size()), head);
    EXPECT_EQ(text.substr(head.size(), preset.getMangaManuscriptShape()->toString().size()),
              preset.getMangaManuscriptShape()->toString());
    EXPECT_TRUE(text.endsWith(U"\n Manuscript Width:(257[mm],10.118111[inch])\n"
                              U" Manuscript Height:(364[mm],14.330709[inch])\n Dpi600\n Flag1\n"));
}

}  // namespace
}  // namespace veskpaint
