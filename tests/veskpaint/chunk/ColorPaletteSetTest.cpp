#include <gtest/gtest.h>

#include "ChunkTestSupport.h"
#include "RecordFraming.h"
#include "veskpaint/chunk/ColorPaletteSetSubChunk.h"
#include "veskpaint/chunk/ColorSubChunk.h"

namespace veskpaint {
namespace {

using test::fromHex;
using test::toHex;

std::unique_ptr<ColorSubChunk> makePaletteColor(const brelo::Color& color) {
    auto slot = std::make_unique<ColorSubChunk>();
    slot->Color = color;
    slot->isSet = true;
    return slot;
}

// Version 2, id 7, collapsed, "Ab", one colour (1, 2, 3, 4) and one empty slot.
ColorPaletteSetSubChunk makeSmallPalette() {
    ColorPaletteSetSubChunk palette;
    palette.ChunkVersion = 2;
    palette.PaletteID = 7;
    palette.Expanded = false;
    palette.PaletteName = U"Ab";
    palette.PaletteColors.push_back(makePaletteColor(brelo::Color(1, 2, 3, 4)));
    palette.PaletteColors.push_back(std::make_unique<ColorSubChunk>());
    return palette;
}

std::vector<brelo::Color> paletteColorsOf(const ColorPaletteSetSubChunk& palette) {
    std::vector<brelo::Color> colors;
    for (const auto& slot : palette.PaletteColors) {
        colors.push_back(slot->isSet ? slot->Color : brelo::Color(9, 9, 9, 9));
    }
    return colors;
}

constexpr const char* kSetColorBody = "01 01020304";
constexpr const char* kEmptyColorBody = "00";

std::string smallPaletteBody() {
    return std::string("00000002 00000007 00 0002 4162 00000002 ") +
           test::frameRecordBodyHex(ColorSubChunk::kChunkId, kSetColorBody) +
           test::frameRecordBodyHex(ColorSubChunk::kChunkId, kEmptyColorBody);
}

TEST(ColorPaletteSetTest, GoldenBytesReadBack) {
    ColorSubChunk empty;
    empty.Color = brelo::Color(5, 6, 7, 8);
    EXPECT_EQ(toHex(test::serialized(empty)), toHex(fromHex("03000301 00000001 00 fffffff7")));
    auto emptyBack = test::readRecord<ColorSubChunk>(test::serialized(empty));
    EXPECT_FALSE(emptyBack->isSet);
    EXPECT_EQ(emptyBack->Color, brelo::Color());

    const auto set = makePaletteColor(brelo::Color(0x11, 0x22, 0x33, 0xff));
    EXPECT_EQ(toHex(test::serialized(*set)), toHex(fromHex("03000301 00000005 01 112233ff fffffff3")));
    auto setBack = test::readRecord<ColorSubChunk>(test::serialized(*set));
    EXPECT_TRUE(setBack->isSet);
    EXPECT_EQ(setBack->Color, brelo::Color(0x11, 0x22, 0x33, 0xff));

    const ColorPaletteSetSubChunk palette = makeSmallPalette();
    const std::vector<uint8_t> bytes = test::serialized(palette);
    EXPECT_EQ(toHex(bytes), test::frameRecordBodyHex(ColorPaletteSetSubChunk::kChunkId, smallPaletteBody()));
    EXPECT_EQ(toHex(bytes).substr(0, 23), "03 00 16 00 00 00 00 2f");
    auto back = test::readRecord<ColorPaletteSetSubChunk>(bytes);
    EXPECT_EQ(back->ChunkVersion, 2);
    EXPECT_EQ(back->PaletteID, 7);
    EXPECT_FALSE(back->Expanded);
    EXPECT_EQ(back->PaletteName, brelo::String(U"Ab"));
    EXPECT_EQ(paletteColorsOf(*back), (std::vector<brelo::Color>{brelo::Color(1, 2, 3, 4), brelo::Color(9, 9, 9, 9)}));
    EXPECT_EQ(toHex(test::serialized(*back)), toHex(bytes));

    const ColorPaletteSetSubChunk fresh;
    EXPECT_EQ(toHex(test::serialized(fresh)),
              test::frameRecordBodyHex(ColorPaletteSetSubChunk::kChunkId, "00000000 00000000 01 0000 00000000"));
}

TEST(ColorPaletteSetTest, TolerantAndStrictFields) {
    // Ends after Expanded: no name, no colours.
    auto shortBody = test::readRecord<ColorPaletteSetSubChunk>(
        test::frameRecordBody(ColorPaletteSetSubChunk::kChunkId, "00000003 00000004 01"));
    EXPECT_EQ(shortBody->PaletteID, 4);
    EXPECT_TRUE(shortBody->PaletteName.empty());
    EXPECT_TRUE(shortBody->PaletteColors.empty());

    // A foreign record in the colour list is dropped, the others keep their order.
    const std::string foreignList = std::string("00000000 00000001 01 0000 00000003 ") +
                                    test::frameRecordBodyHex(ColorSubChunk::kChunkId, "01 0a0b0c0d") +
                                    test::frameRecordBodyHex(0x30000e05, "3fc00000") +
                                    test::frameRecordBodyHex(ColorSubChunk::kChunkId, "01 01010101");
    auto skipped = test::readRecord<ColorPaletteSetSubChunk>(
        test::frameRecordBody(ColorPaletteSetSubChunk::kChunkId, foreignList));
    EXPECT_EQ(paletteColorsOf(*skipped),
              (std::vector<brelo::Color>{brelo::Color(10, 11, 12, 13), brelo::Color(1, 1, 1, 1)}));

    test::expectRecordReadError(
        [] {
            test::readRecord<ColorPaletteSetSubChunk>(
                test::frameRecordBody(ColorPaletteSetSubChunk::kChunkId, "00000001 0000"));
        },
        U"Can't read data for 4byte at ChunkInputStream::readInt()");
    test::expectRecordReadError(
        [] {
            test::readRecord<ColorPaletteSetSubChunk>(
                test::frameRecordBody(ColorPaletteSetSubChunk::kChunkId, "00000001 00000002"));
        },
        U"Can't read data for 1byte at ChunkInputStream::readBoolean()");
    // A set colour cut inside its four bytes.
    test::expectRecordReadError(
        [] {
            const std::string cut = std::string("00000000 00000001 01 0000 00000001 ") +
                                    test::frameRecordBodyHex(ColorSubChunk::kChunkId, "01 0a0b");
            test::readRecord<ColorPaletteSetSubChunk>(test::frameRecordBody(ColorPaletteSetSubChunk::kChunkId, cut));
        },
        U"Can't read data for 4byte at ChunkInputStream::readColor()");
    test::expectRecordReadError(
        [] { test::readRecord<ColorSubChunk>(test::frameRecordBody(ColorSubChunk::kChunkId, "")); },
        U"Can't read data for 1byte at ChunkInputStream::readBoolean()");

    ChunkOutputStream closed;
    try {
        makeSmallPalette().serializeClassSpecifics(closed);
        ADD_FAILURE();
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), ChunkOutputStream::kChunkNotBeginning);
    }
}

TEST(ColorPaletteSetTest, CompactExportAndImport) {
    const ColorPaletteSetSubChunk palette = makeSmallPalette();
    ChunkOutputStream out;
    palette.serializeForExport(out);
    EXPECT_EQ(toHex(out), test::frameRecordBodyHex(ColorPaletteSetSubChunk::kChunkId,
                                                   "00000002 0002 4162 00000002 01 01020304 00"));

    test::ChunkReader reader(std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength()));
    ASSERT_EQ(reader.in.startChunk(), ColorPaletteSetSubChunk::kChunkId);
    ColorPaletteSetSubChunk imported;
    imported.PaletteID = 12;
    imported.Expanded = false;
    imported.deserializeFromExport(reader.in);
    reader.in.endChunk();
    EXPECT_EQ(imported.ChunkVersion, 2);
    EXPECT_EQ(imported.PaletteID, 0);
    EXPECT_TRUE(imported.Expanded);
    EXPECT_EQ(imported.PaletteName, brelo::String(U"Ab"));
    EXPECT_EQ(paletteColorsOf(imported), paletteColorsOf(palette));

    // Names are cut by characters, not bytes; colours beyond the export limit stay behind.
    ColorPaletteSetSubChunk large;
    large.PaletteName = brelo::String(60, U'\u00e9');
    for (int32_t i = 0; i < 400; ++i) {
        large.PaletteColors.push_back(makePaletteColor(brelo::Color(static_cast<uint8_t>(i), 0, 0, 255)));
    }
    ChunkOutputStream largeOut;
    large.serializeForExport(largeOut);
    test::ChunkReader largeReader(
        std::vector<uint8_t>(largeOut.getBuffer(), largeOut.getBuffer() + largeOut.getLength()));
    largeReader.in.startChunk();
    ColorPaletteSetSubChunk cut;
    cut.deserializeFromExport(largeReader.in);
    EXPECT_EQ(cut.PaletteName, brelo::String(50, U'\u00e9'));
    ASSERT_EQ(cut.PaletteColors.size(), 320u);
    EXPECT_EQ(cut.PaletteColors[319]->Color, brelo::Color(63, 0, 0, 255));
    EXPECT_EQ(largeOut.getLength(), 12 + 4 + 2 + 100 + 4 + 320 * 5);

    // A body without a count imports no colours; a count beyond the data is a read error.
    test::ChunkReader noCount(test::frameRecordBody(ColorPaletteSetSubChunk::kChunkId, "00000001 0001 41"));
    noCount.in.startChunk();
    ColorPaletteSetSubChunk bare;
    bare.PaletteColors.push_back(makePaletteColor(brelo::Color(1, 1, 1, 1)));
    bare.deserializeFromExport(noCount.in);
    EXPECT_EQ(bare.PaletteName, brelo::String(U"A"));
    EXPECT_TRUE(bare.PaletteColors.empty());
    test::expectRecordReadError(
        [] {
            test::ChunkReader forged(
                test::frameRecordBody(ColorPaletteSetSubChunk::kChunkId, "00000001 0000 7fffffff 00 00"));
            forged.in.startChunk();
            ColorPaletteSetSubChunk target;
            target.deserializeFromExport(forged.in);
        },
        U"Can't read data for 1byte at ChunkInputStream::readBoolean()");
}

TEST(ColorPaletteSetTest, CopiesAreDeep) {
    const ColorPaletteSetSubChunk palette = makeSmallPalette();
    ColorPaletteSetSubChunk::ColorList copies = palette.getPaletteColors();
    ASSERT_EQ(copies.size(), 2u);
    copies[0]->Color = brelo::Color(200, 0, 0, 255);
    copies.pop_back();
    EXPECT_EQ(palette.PaletteColors.size(), 2u);
    EXPECT_EQ(palette.PaletteColors[0]->Color, brelo::Color(1, 2, 3, 4));

    std::unique_ptr<Chunk> clone = palette.clone();
    ColorPaletteSetSubChunk assigned;
    assigned = palette;
    auto& cloned = static_cast<ColorPaletteSetSubChunk&>(*clone);
    cloned.PaletteColors[0]->isSet = false;
    assigned.PaletteColors[1]->isSet = true;
    EXPECT_TRUE(palette.PaletteColors[0]->isSet);
    EXPECT_FALSE(palette.PaletteColors[1]->isSet);
    const ColorPaletteSetSubChunk copied(palette);
    EXPECT_EQ(toHex(test::serialized(copied)), toHex(test::serialized(palette)));
    EXPECT_NE(copied.PaletteColors[0].get(), palette.PaletteColors[0].get());

    ColorPaletteSetSubChunk replaced;
    replaced.setPaletteColors(palette.getPaletteColors());
    replaced.setPaletteColors(replaced.getPaletteColors());
    EXPECT_EQ(paletteColorsOf(replaced), paletteColorsOf(palette));
}

TEST(ColorPaletteSetTest, Dumps) {
    const ColorPaletteSetSubChunk palette = makeSmallPalette();
    EXPECT_EQ(palette.PaletteColors[0]->toShortString(),
              brelo::String(U"Color sub chunk (0x03000301) Color:0x01020304 (1, 2, 3, 4)"));
    EXPECT_EQ(palette.toShortString(), brelo::String(U"ColorPaletteSet sub chunk(0x03001600)\n"
                                                     U"  PaletteID:7\n"
                                                     U"  Expanded:false\n"
                                                     U"  PaletteName:Ab\n"
                                                     U"  PaletteColors: 2\n"));
    EXPECT_EQ(palette.toString(), brelo::String(U"ColorPaletteSet sub chunk(0x03001600)\n"
                                                U"  ChunkVersion:2\n"
                                                U"  PaletteID:7\n"
                                                U"  Expanded:false\n"
                                                U"  PaletteName:Ab\n"
                                                U"  PaletteColors:\n"
                                                U"    Color sub chunk(0x03000301)\n"
                                                U"  isSet:true\n"
                                                U"  Color:0x01020304 (1, 2, 3, 4)\n\n"
                                                U"    Color sub chunk(0x03000301)\n"
                                                U"  isSet:false\n"
                                                U"  Color:0x00000000 (0, 0, 0, 0)\n\n"));
}

}  // namespace
}  // namespace veskpaint
