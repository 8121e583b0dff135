#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChunkTestSupport.h"
#include "brelo/io/File.h"
#include "veskpaint/chunk/BrushArrayChunk.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"
#include "veskpaint/chunk/DefaultBrushTable.h"

namespace veskpaint {
namespace {

using Bytes = std::vector<uint8_t>;
using test::fromHex;
using test::toHex;

// A table of a few brushes: every refill writes the id, the kind and the unit it was asked for.
class SmallBrushTable : public DefaultBrushTable {
public:
    void toBrushParameter(int32_t brushId, int32_t kind, bool toPixel, BrushParameterSubChunk& brush) const override {
        brush.BrushId = brushId;
        brush.OriginalBrushId = brushId;
        brush.BlendingMode = 100 + kind;
        brush.ThicknessType = toPixel ? 1 : 2;
        brush.Thickness = toPixel ? 50.0f : 0.05f;
        ++refills;
    }
    bool getEntryMultiSampling(int32_t brushId) const override { return brushId == 5; }
    float getEntryAspect(int32_t brushId) const override { return brushId == 5 ? 0.5f : 0.0f; }
    mutable int refills = 0;
};

class TableScope {
public:
    TableScope() : table(std::make_shared<SmallBrushTable>()) { DefaultBrushTable::install(table); }
    ~TableScope() { DefaultBrushTable::install(nullptr); }
    std::shared_ptr<SmallBrushTable> table;
};

std::unique_ptr<BrushParameterSubChunk> brush(int32_t id, int32_t thicknessType = 1) {
    auto parameter = std::make_unique<BrushParameterSubChunk>(thicknessType);
    parameter->BrushId = id;
    parameter->OriginalBrushId = id;
    return parameter;
}

Bytes intBytes(int32_t value) {
    Bytes bytes;
    test::appendBigEndianInt(bytes, value);
    return bytes;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

std::unique_ptr<BrushArrayChunk> readArray(const Bytes& body) {
    return test::readRecord<BrushArrayChunk>(test::framedRecord(BrushArrayChunk::kChunkId, body));
}

TEST(BrushArrayTest, NewRecordGoldenBytesAndDumps) {
    const BrushArrayChunk fresh;
    EXPECT_EQ(toHex(test::serialized(fresh)),
              toHex(fromHex("03000a00 00000021 0001 0004 00000000 00002710 00000000 00000000 00000000 00 ffffffff "
                            "00000000 ffffffd7")));
    EXPECT_EQ(fresh.toShortString().toUtf8(),
              "BrushArray chunk(0x03000a00) BaseParameterArray Size=0, CustomParameterArray Size=0, History size=0, "
              "LastSelectedArray=0, IsThicknessUnitPixel=true");

    BrushArrayChunk record;
    record.BaseParameterArray.push_back(brush(4));
    record.CustomParameterArray.push_back(brush(10003));
    record.History = {4, 10003};
    record.MaxBrushId = 10001;  // below a stored id: reading raises it
    record.setStandaloneParameter(brush(9).get());
    const Bytes written = test::serialized(record);
    auto back = readArray(Bytes(written.begin() + 8, written.end() - 4));
    record.MaxBrushId = 10004;
    EXPECT_EQ(test::serialized(*back), test::serialized(record));
    ASSERT_NE(back->getStandaloneParameter(), nullptr);
    EXPECT_FALSE(record.getStandaloneParameter()->isRecentUsePending) << "strokes with it never enter the history";
    EXPECT_EQ(back->MaxBrushId, 10004);
    const std::string text = back->toString().toUtf8();
    EXPECT_NE(text.find("  History:\n    [0]:4\n    [1]:10003\n"), std::string::npos) << text;
    EXPECT_NE(text.find("  IsThicknessUnitPixel: true\n"), std::string::npos);
}

TEST(BrushArrayTest, ShortBodiesAndListReading) {
    auto shortRecord = readArray(fromHex("0000 0002 00000007"));
    EXPECT_EQ(shortRecord->ChunkVersion, 2);
    EXPECT_EQ(shortRecord->SelectedBrushId, 7);
    EXPECT_EQ(shortRecord->MaxBrushId, 0);
    EXPECT_TRUE(shortRecord->BaseParameterArray.empty());
    EXPECT_TRUE(shortRecord->History.empty());
    EXPECT_EQ(shortRecord->LastSelectedArray, 0);
    EXPECT_EQ(shortRecord->LastSelectedUnlockedAndPreparedBrushId, -1);
    EXPECT_EQ(shortRecord->getStandaloneParameter(), nullptr);
    EXPECT_EQ(readArray({})->ChunkVersion, 65535);

    // A ratio array (flags 0): elements read as ratios; an id above the counter raises it.
    const Bytes element = test::serialized(*brush(12345));
    const Bytes stranger = test::framedRecord(0x01000203, {});
    auto raised = readArray(join({fromHex("0000 0004 00000001 00002710"), intBytes(2), element, stranger, intBytes(0)}));
    ASSERT_EQ(raised->BaseParameterArray.size(), 1u);
    EXPECT_EQ(raised->MaxBrushId, 12346);
    EXPECT_EQ(raised->BaseParameterArray[0]->ThicknessType, 2);

    // The optional element: of two, the first.
    const Bytes tail = join({intBytes(0), fromHex("00 00000005"), intBytes(2), test::serialized(*brush(21)),
                             test::serialized(*brush(22))});
    auto optional = readArray(join({fromHex("0001 0004 00000001 00002710"), intBytes(0), intBytes(0), tail}));
    ASSERT_NE(optional->getStandaloneParameter(), nullptr);
    EXPECT_EQ(optional->getStandaloneParameter()->BrushId, 21);
    EXPECT_EQ(optional->LastSelectedUnlockedAndPreparedBrushId, 5);
}

TEST(BrushArrayTest, ThicknessConvertsBetweenRatioAndPixels) {
    BrushArrayChunk record;
    record.setIsThicknessUnitPixel(false);
    auto small = brush(1, 2);
    small->Flag |= 0x1;
    small->Thickness = 0.0123f;
    small->MaxThickness = 0.5f;
    auto thin = brush(2, 2);
    thin->Thickness = 0.01f;
    thin->MaxThickness = 0.002f;
    auto plain = brush(3, 2);
    plain->Thickness = 0.5f;
    plain->MaxThickness = 1.0f;
    plain->Flag |= 0x80000;
    plain->ParticleSize = 0.004f;
    plain->OriginalParameter.push_back(brush(3, 2));
    plain->OriginalParameter[0]->Thickness = 0.25f;
    for (auto* p : {&small, &thin, &plain}) {
        record.BaseParameterArray.push_back(std::move(*p));
    }
    record.setIsThicknessUnitPixel(true);
    const auto& list = record.BaseParameterArray;
    EXPECT_FLOAT_EQ(list[0]->Thickness, 12.3f) << "small brushes keep one decimal";
    EXPECT_FLOAT_EQ(list[0]->MaxThickness, 500.0f);
    EXPECT_FLOAT_EQ(list[1]->MaxThickness, 3.0f);
    EXPECT_LE(list[1]->Thickness, 3.0f);
    EXPECT_FLOAT_EQ(list[2]->Thickness, 500.0f);
    EXPECT_FLOAT_EQ(list[2]->MaxThickness, 1000.0f);
    EXPECT_FLOAT_EQ(list[2]->ParticleSize, 4.0f);
    EXPECT_EQ(list[2]->ThicknessType, 1);
    EXPECT_NE(list[2]->Flag & 0x80000000u, 0u);
    EXPECT_FLOAT_EQ(list[2]->OriginalParameter[0]->Thickness, 250.0f) << "the first child converts too";

    record.setIsThicknessUnitPixel(true);
    EXPECT_FLOAT_EQ(list[2]->Thickness, 500.0f) << "already pixels";
    record.setIsThicknessUnitPixel(false);
    EXPECT_FLOAT_EQ(list[2]->Thickness, 0.5f);
    EXPECT_FLOAT_EQ(list[2]->MaxThickness, 1.0f);
    EXPECT_FLOAT_EQ(list[2]->ParticleSize, 0.004f);
    EXPECT_EQ(list[2]->Flag & 0x80000000u, 0u);

    const auto loose = BrushArrayChunk::convertThicknessValuesToPixel(false, 0.0004f, 0.1f, false, 0.2f, true, 0.3f, 0.01f);
    EXPECT_FLOAT_EQ(loose.thickness, 1.0f) << "the lower limit";
    EXPECT_FLOAT_EQ(loose.maxThickness, 100.0f);
    EXPECT_FLOAT_EQ(loose.particleSize, 0.2f);
    EXPECT_FLOAT_EQ(loose.frameShadowSize, 300.0f);
}

TEST(BrushArrayTest, HistoryKeepsFourMostRecentFirst) {
    BrushArrayChunk record;
    for (int32_t id : {3, 5, 7, 9, 11}) {
        record.addHistory(id);
    }
    EXPECT_EQ(record.History, (std::vector<int32_t>{11, 9, 7, 5}));
    record.addHistory(7);
    EXPECT_EQ(record.History, (std::vector<int32_t>{7, 11, 9, 5}));
}

TEST(BrushArrayTest, OlderVersionsUpgradeToFour) {
    TableScope scope;
    // A first-version eraser array: base brushes refilled, custom ones marked, selection reset.
    BrushArrayChunk eraser;
    eraser.ChunkVersion = 0;
    eraser.setIsThicknessUnitPixel(false);
    eraser.BaseParameterArray.push_back(brush(216, 2));
    eraser.CustomParameterArray.push_back(brush(10000, 2));
    eraser.upgradeVersion(BrushArrayChunk::kKindEraser);
    EXPECT_EQ(eraser.ChunkVersion, 4);
    EXPECT_EQ(eraser.SelectedBrushId, 3);
    EXPECT_TRUE(eraser.getIsThicknessUnitPixel());
    EXPECT_EQ(eraser.BaseParameterArray[0]->BlendingMode, 101) << "refilled as an eraser";
    EXPECT_NE(eraser.CustomParameterArray[0]->Flag & 0x40000000u, 0u);

    // Smudge from version 0: converted, flag and aspect steps, nothing refilled.
    BrushArrayChunk smudge;
    smudge.ChunkVersion = 0;
    smudge.setIsThicknessUnitPixel(false);
    auto old = brush(5, 2);
    old->ChunkVersion = 1;
    old->Flag |= 0x4 | 0x10;
    old->Aspect = 0.2f;
    smudge.BaseParameterArray.push_back(std::move(old));
    scope.table->refills = 0;
    smudge.upgradeVersion(BrushArrayChunk::kKindSmudge);
    EXPECT_EQ(scope.table->refills, 0);
    EXPECT_EQ(smudge.ChunkVersion, 4);
    const auto& converted = *smudge.BaseParameterArray[0];
    EXPECT_EQ(converted.ThicknessType, 1);
    EXPECT_EQ(converted.ChunkVersion, 2);
    EXPECT_EQ(converted.Flag & 0x4u, 0u);
    EXPECT_NE(converted.Flag2 & 0x1u, 0u);
    EXPECT_NE(converted.Flag2 & 0x80u, 0u) << "the aspect step: brush and entry both have the region";

    // A version 1 brush array keeps the colour bit; its positions 0 and 3 are refilled.
    BrushArrayChunk brushes;
    brushes.ChunkVersion = 1;
    for (int32_t id : {0, 1, 2, 3}) {
        brushes.BaseParameterArray.push_back(brush(id));
        brushes.BaseParameterArray.back()->ChunkVersion = 1;
        brushes.BaseParameterArray.back()->Flag |= 0x4;
        brushes.BaseParameterArray.back()->Flag2 |= 0x1;
    }
    scope.table->refills = 0;
    brushes.upgradeVersion(BrushArrayChunk::kKindBrush);
    EXPECT_EQ(scope.table->refills, 2);
    EXPECT_NE(brushes.BaseParameterArray[1]->Flag & 0x4u, 0u);
    EXPECT_EQ(brushes.BaseParameterArray[1]->Flag2 & 0x1u, 0u);

    // A record without a stored version is taken as current.
    BrushArrayChunk unknown;
    unknown.ChunkVersion = 65535;
    unknown.BaseParameterArray.push_back(brush(5));
    unknown.BaseParameterArray[0]->Flag |= 0x10;
    unknown.BaseParameterArray[0]->Aspect = 0.9f;
    unknown.upgradeVersion(BrushArrayChunk::kKindBlur);
    EXPECT_EQ(unknown.ChunkVersion, 4);
    EXPECT_EQ(unknown.BaseParameterArray[0]->Flag2 & 0x80u, 0u);
    unknown.upgradeVersion(BrushArrayChunk::kKindBlur);
    EXPECT_EQ(unknown.ChunkVersion, 4);
}

TEST(BrushArrayTest, ImportMergesByTheSwitches) {
    BrushArrayChunk target;
    target.setIsThicknessUnitPixel(false);
    target.BaseParameterArray.push_back(brush(1, 2));
    target.BaseParameterArray.push_back(brush(2, 2));
    target.BaseParameterArray[0]->Thickness = 0.01f;
    target.BaseParameterArray[0]->MaxThickness = 0.5f;

    BrushArrayChunk source;
    source.BaseParameterArray.push_back(brush(1));
    source.BaseParameterArray[0]->Opacity = 0.25f;
    source.BaseParameterArray.push_back(brush(2));
    source.BaseParameterArray[1]->Flag |= 0x2000;
    source.BaseParameterArray[1]->Opacity = 0.5f;
    source.BaseParameterArray.push_back(brush(77));
    source.CustomParameterArray.push_back(brush(10000));
    source.CustomParameterArray.push_back(brush(10001));
    source.CustomParameterArray[1]->TexturePatternCustomNo = 42;

    target.importBrushArray(BrushArrayChunk::kKindBrush, &source, false, false, {}, nullptr);
    EXPECT_FALSE(target.getIsThicknessUnitPixel()) << "nothing without a switch";

    target.importBrushArray(BrushArrayChunk::kKindBrush, &source, true, true, {42}, nullptr);
    EXPECT_TRUE(target.getIsThicknessUnitPixel()) << "converted to the source's unit first";
    ASSERT_EQ(target.BaseParameterArray.size(), 2u) << "a brush this array lacks is not added";
    EXPECT_FLOAT_EQ(target.BaseParameterArray[0]->Opacity, 0.25f);
    EXPECT_NE(target.BaseParameterArray[1]->Flag & 0x2000u, 0u);
    EXPECT_FLOAT_EQ(target.BaseParameterArray[1]->Opacity, 1.0f) << "a default brush only takes the mark";
    ASSERT_EQ(target.CustomParameterArray.size(), 1u) << "the brush with an excluded pattern is turned down";
    EXPECT_EQ(target.CustomParameterArray[0]->BrushId, 10000);
    EXPECT_EQ(target.MaxBrushId, 10001);
    EXPECT_EQ(target.SelectedBrushId, 10000);
}

class BrushArrayFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/brush-array-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = brelo::File(brelo::String::fromUtf8Text(pattern));
    }
    void TearDown() override { folder.remove(); }
    brelo::File file(const char32_t* name) const { return brelo::File(folder.toString() + U"/" + name); }

    brelo::File folder;
};

TEST_F(BrushArrayFileTest, SecondCopyStandsInAndBecomesTheFile) {
    EXPECT_EQ(BrushArrayChunk::getFileName(BrushArrayChunk::kKindEraser, false), brelo::String(U"EraserParameter.dat"));
    EXPECT_EQ(BrushArrayChunk::getFileName(BrushArrayChunk::kKindBlur, true), brelo::String(U"BlurParameter0.dat"));
    EXPECT_EQ(BrushArrayChunk::loadBrushArrayFile(folder, BrushArrayChunk::kKindBrush), nullptr);

    BrushArrayChunk stored;
    stored.SelectedBrushId = 12;
    BrushArrayChunk::writeBrushArrayFile(file(U"BrushParameter0.dat"), stored);
    // A main file whose first chunk is another record counts as empty.
    {
        std::ofstream out(file(U"BrushParameter.dat").toString().toUtf8(), std::ios::binary);
        const Bytes other = test::framedRecord(0x03000a01, intBytes(1));
        out.write(reinterpret_cast<const char*>(other.data()), static_cast<std::streamsize>(other.size()));
    }
    auto loaded = BrushArrayChunk::loadBrushArrayFile(folder, BrushArrayChunk::kKindBrush);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->SelectedBrushId, 12);
    EXPECT_FALSE(file(U"BrushParameter0.dat").exists());
    EXPECT_TRUE(file(U"BrushParameter.dat.damaged").exists()) << "the unreadable file was kept aside";
    auto again = BrushArrayChunk::loadBrushArrayFile(folder, BrushArrayChunk::kKindBrush);
    ASSERT_NE(again, nullptr) << "the second copy became the file";
    EXPECT_EQ(again->SelectedBrushId, 12);

    // A truncated file gives no record.
    std::ofstream cut(file(U"SmudgeParameter.dat").toString().toUtf8(), std::ios::binary);
    const Bytes whole = test::serialized(stored);
    cut.write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(whole.size() - 6));
    cut.close();
    EXPECT_EQ(BrushArrayChunk::loadBrushArrayFile(folder, BrushArrayChunk::kKindSmudge), nullptr);
}

std::string readAll(const brelo::File& file) {
    std::ifstream in(file.toString().toUtf8(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A damaged file used to stay where the next save wrote the defaults over the user's brushes.
TEST_F(BrushArrayFileTest, DamagedFileIsKeptAsideBeforeAnythingIsSavedOverIt) {
    BrushArrayChunk stored;
    stored.SelectedBrushId = 10003;
    std::string whole;
    {
        const Bytes bytes = test::serialized(stored);
        whole.assign(bytes.begin(), bytes.end());
    }
    const std::string damaged[] = {whole.substr(0, whole.size() - 6), std::string("\x03\x00\x0a\x00garbage", 11),
                                   std::string(40, '\xff')};
    const char32_t* const asideNames[] = {U"EraserParameter.dat.damaged", U"EraserParameter.dat.damaged2",
                                          U"EraserParameter.dat.damaged3"};
    for (size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(i);
        {
            std::ofstream out(file(U"EraserParameter.dat").toString().toUtf8(), std::ios::binary);
            out << damaged[i];
        }
        EXPECT_EQ(BrushArrayChunk::loadBrushArrayFile(folder, BrushArrayChunk::kKindEraser), nullptr);
        EXPECT_FALSE(file(U"EraserParameter.dat").exists()) << "nothing is left for a save to write over";
        EXPECT_EQ(readAll(file(asideNames[i])), damaged[i]) << "each damaged file keeps a name of its own";
    }
    // A readable file is never moved.
    BrushArrayChunk::writeBrushArrayFile(file(U"EraserParameter.dat"), stored);
    ASSERT_NE(BrushArrayChunk::loadBrushArrayFile(folder, BrushArrayChunk::kKindEraser), nullptr);
    EXPECT_TRUE(file(U"EraserParameter.dat").exists());
    EXPECT_FALSE(file(U"EraserParameter.dat.damaged4").exists());
}

}  // namespace
}  // namespace veskpaint
