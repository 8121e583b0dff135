#include <gtest/gtest.h>

#include <vector>

#include "brelo/engine/Exception.h"
#include "BrushTestCatalog.h"
#include "ChunkTestSupport.h"
#include "veskpaint/chunk/SpecialCopySubChunk.h"
#include "veskpaint/chunk/SpecialGradationSubChunk.h"
#include "veskpaint/chunk/SpecialLassoSubChunk.h"
#include "veskpaint/chunk/SpecialLiquifySubChunk.h"
#include "veskpaint/chunk/SpecialMosaicSubChunk.h"
#include "veskpaint/chunk/SpecialParameterSubChunk.h"

namespace veskpaint {
namespace {

using test::ChunkReader;
using test::fromHex;
using test::toHex;

class ToolModeParameterTest : public ::testing::Test {
protected:
    test::BrushCatalogScope catalog;
};

template <typename T>
std::unique_ptr<T> readSpecial(const std::vector<uint8_t>& bytes) {
    return test::readRecord<T>(bytes);
}

TEST_F(ToolModeParameterTest, GoldenBytesOfEveryModeRecord) {
    const struct {
        const char* name;
        std::unique_ptr<Chunk> record;
        const char* bytes;
    } cases[] = {
        {"lasso", std::make_unique<SpecialLassoSubChunk>(), "01000b04 0000000c 00000000 00000001 3f800000 ffffffec"},
        {"mosaic", std::make_unique<SpecialMosaicSubChunk>(),
         "01000b06 00000010 00000000 00000000 40a00000 40a00000 ffffffe8"},
        {"liquify", std::make_unique<SpecialLiquifySubChunk>(),
         "01000b07 00000014 00000000 00000000 42c80000 3f800000 3f800000 ffffffe4"},
        {"copy", std::make_unique<SpecialCopySubChunk>(),
         "01000b08 0000005c 00000000 00000010 30303030303030303030303030303030 00000000 00000000 "
         "42480000 3f800000 3f000000 00000000 00000000 3f800000 00000000 00000000 "
         "00000002 00000000 00000001 ffffffff 00000000 00000000 00000000 ffffff9c"},
        {"surrounding fill", std::make_unique<SpecialParameterSubChunk>(2),
         "01000b03 0000000c 00000000 00000002 00000000 ffffffec"},
        {"gradation", std::make_unique<SpecialGradationSubChunk>(),
         "01000b09 00000064 00000000 00000000 00000032 00000000 "
         "00000001 03000e0a 0000003c 0000 0000 00000002 "
         "03000e0b 0000000e 0000 00000000 ffffff00 00000001 ffffffea "
         "03000e0b 0000000e 0000 3f800000 ffffffff 00000003 ffffffea ffffffbc "
         "00000002 00000000 ffffff94"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> written = test::serialized(*c.record);
        EXPECT_EQ(toHex(written), toHex(fromHex(c.bytes)));
        ChunkReader reader(written);
        std::unique_ptr<Chunk> back = c.record->clone();
        reader.in.startChunk();
        back->deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
        reader.in.endChunk();
        EXPECT_EQ(toHex(test::serialized(*back)), toHex(written));
    }

    test::BrushCatalogScope ratio(false);
    EXPECT_FLOAT_EQ(SpecialMosaicSubChunk().Thickness, 0.005f);
    EXPECT_FLOAT_EQ(SpecialLiquifySubChunk().Thickness, 0.1f);
    EXPECT_FLOAT_EQ(SpecialCopySubChunk().Thickness, 0.05f);
}

TEST_F(ToolModeParameterTest, ReadingRebuildsTheModeRecordOfTheStoredType) {
    SpecialParameterSubChunk copyFixed(SpecialParameterSubChunk::kCopyFixed);
    static_cast<SpecialCopySubChunk&>(*copyFixed.SpecialParameter).CopyZoom = 2.0f;
    auto back = readSpecial<SpecialParameterSubChunk>(test::serialized(copyFixed));
    EXPECT_EQ(back->SpecialType, 7);
    EXPECT_TRUE(back->isDeserialized);
    auto* copy = dynamic_cast<SpecialCopySubChunk*>(back->SpecialParameter.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->SpecialType, 7);
    EXPECT_EQ(copy->CopyZoom, 2.0f);
    EXPECT_FALSE(SpecialParameterSubChunk(*back).isDeserialized);

    back = readSpecial<SpecialParameterSubChunk>(test::serialized(SpecialParameterSubChunk(2)));
    EXPECT_EQ(back->SpecialType, 2);
    EXPECT_EQ(back->SpecialParameter, nullptr);

    // Type 0 holding a mosaic record, then a second lasso record: the default lasso stays.
    SpecialLassoSubChunk secondLasso;
    secondLasso.Opacity = 0.5f;
    std::vector<uint8_t> body = fromHex("00000000 00000000 00000002");
    for (const std::vector<uint8_t>& element : {test::serialized(SpecialMosaicSubChunk()), test::serialized(secondLasso)}) {
        body.insert(body.end(), element.begin(), element.end());
    }
    ChunkOutputStream out;
    out.startChunk(SpecialParameterSubChunk::kChunkId);
    out.write(body.data(), 0, static_cast<int32_t>(body.size()));
    out.endChunk();
    back = readSpecial<SpecialParameterSubChunk>(std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength()));
    EXPECT_EQ(back->SpecialType, 0);
    auto* lasso = dynamic_cast<SpecialLassoSubChunk*>(back->SpecialParameter.get());
    ASSERT_NE(lasso, nullptr);
    EXPECT_EQ(lasso->Opacity, 1.0f);

    // Of two lasso records only the first counts.
    body = fromHex("00000000 00000001 00000002");
    for (const std::vector<uint8_t>& element : {test::serialized(secondLasso), test::serialized(SpecialLassoSubChunk())}) {
        body.insert(body.end(), element.begin(), element.end());
    }
    ChunkOutputStream twice;
    twice.startChunk(SpecialParameterSubChunk::kChunkId);
    twice.write(body.data(), 0, static_cast<int32_t>(body.size()));
    twice.endChunk();
    back = readSpecial<SpecialParameterSubChunk>(
        std::vector<uint8_t>(twice.getBuffer(), twice.getBuffer() + twice.getLength()));
    EXPECT_EQ(static_cast<SpecialLassoSubChunk&>(*back->SpecialParameter).Opacity, 0.5f);

    back = readSpecial<SpecialParameterSubChunk>(fromHex("01000b03 00000000 fffffff8"));
    EXPECT_EQ(back->SpecialType, -1);
    EXPECT_EQ(back->SpecialParameter, nullptr);
    EXPECT_TRUE(back->isDeserialized);
}

TEST_F(ToolModeParameterTest, CopyRecordsReadTolerantlyOnlyAtTheEnd) {
    const std::vector<uint8_t> full = test::serialized(SpecialCopySubChunk());
    std::vector<uint8_t> body(full.begin() + 8, full.end() - 4);
    body.resize(body.size() - 4);  // no paper type
    ChunkOutputStream out;
    out.startChunk(SpecialCopySubChunk::kChunkId);
    out.write(body.data(), 0, static_cast<int32_t>(body.size()));
    out.endChunk();
    auto back = readSpecial<SpecialCopySubChunk>(std::vector<uint8_t>(out.getBuffer(), out.getBuffer() + out.getLength()));
    EXPECT_EQ(back->CanvasPaperType, 0);
    EXPECT_EQ(back->LayerNo, 1);

    body.resize(body.size() - 4);  // half of the zoom centre
    ChunkOutputStream cut;
    cut.startChunk(SpecialCopySubChunk::kChunkId);
    cut.write(body.data(), 0, static_cast<int32_t>(body.size()));
    cut.endChunk();
    ChunkReader reader(std::vector<uint8_t>(cut.getBuffer(), cut.getBuffer() + cut.getLength()));
    reader.in.startChunk();
    SpecialCopySubChunk record;
    try {
        record.deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd);
        FAIL() << "a cut zoom centre was accepted";
    } catch (const brelo::Exception& e) {
        EXPECT_EQ(e.getCode(), ChunkInputStream::kNotEnoughData);
        EXPECT_EQ(e.getMessage(), brelo::String(U"Can't read data for 8byte at ChunkInputStream::readVector()"));
    }

    const std::vector<uint8_t> unknown(16, 0x77);
    EXPECT_EQ(SpecialCopySubChunk::getDefaultSpacing(unknown.data()), 0.05f);
    const std::vector<uint8_t> wide(16, 0x10);
    EXPECT_EQ(SpecialCopySubChunk::getDefaultSpacing(wide.data()), 2.0f);
    const std::vector<uint8_t> dense(16, 0x20);
    EXPECT_EQ(SpecialCopySubChunk::getDefaultSpacing(dense.data()), 0.01f);

    SpecialCopySubChunk odd;
    odd.BrushPatternMd5 = Binary::copyOf(unknown.data(), 12);
    EXPECT_EQ(readSpecial<SpecialCopySubChunk>(test::serialized(odd))->BrushPatternMd5.length, 12);
    EXPECT_FALSE(SpecialCopySubChunk(odd).BrushPatternMd5.hasData());
    odd.setBrushPatternMd5(nullptr);
    EXPECT_FALSE(odd.BrushPatternMd5.hasData());
}

TEST_F(ToolModeParameterTest, ModeRecordDumpsAndFlags) {
    SpecialLassoSubChunk lasso;
    lasso.Flag = 7;
    const brelo::String dump = lasso.toString();
    EXPECT_NE(dump.find(U"  Antialias:true\n"), brelo::String::npos);
    EXPECT_NE(dump.find(U"  Winding:Unknown\n"), brelo::String::npos);
    EXPECT_EQ(readSpecial<SpecialLassoSubChunk>(test::serialized(lasso))->Flag, 7);
    EXPECT_EQ(lasso.toShortString(), brelo::String(U"SpecialLasso sub chunk(0x01000b04)Winding=Unknown"));

    SpecialLiquifySubChunk liquify;
    liquify.LiquifyType = 4;
    EXPECT_EQ(liquify.toShortString(), brelo::String(U"SpecialLiquify sub chunk(0x01000b07)LiquifyType=Revert"));
    EXPECT_EQ(SpecialLiquifySubChunk::getLiquifyTypeName(9), brelo::String(U"Unknown"));
    EXPECT_EQ(SpecialMosaicSubChunk().toShortString(),
              brelo::String(U"SpecialMosaic sub chunk(0x01000b06)Thickness=5,Width=5"));
    SpecialParameterSubChunk liquifyParameter(SpecialParameterSubChunk::kLiquify);
    EXPECT_NE(liquifyParameter.toString().find(U"  SpecialType:Liquify\n  SpecialParameter:SpecialLiquify sub chunk("),
              brelo::String::npos);
}

TEST_F(ToolModeParameterTest, GradationDataIsAlwaysPresentAfterARead) {
    SpecialParameterSubChunk concentric(SpecialParameterSubChunk::kGradationConcentric);
    auto& gradation = static_cast<SpecialGradationSubChunk&>(*concentric.SpecialParameter);
    EXPECT_EQ(gradation.SpecialType, 10);
    ASSERT_NE(gradation.GradationData, nullptr);
    SpecialParameterSubChunk copy(concentric);
    auto& copied = static_cast<SpecialGradationSubChunk&>(*copy.SpecialParameter);
    EXPECT_NE(copied.GradationData.get(), gradation.GradationData.get());

    // No stored gradation: an empty gradation record, and the two integers after it are still required.
    const std::vector<uint8_t> empty =
        fromHex("01000b09 0000001c 00000000 0000000a 00000032 00000000 00000000 00000002 00000001 ffffffdc");
    auto back = readSpecial<SpecialGradationSubChunk>(empty);
    ASSERT_NE(back->GradationData, nullptr);
    EXPECT_TRUE(back->GradationData->Nodes.empty());
    EXPECT_EQ(back->DrawingType, 1);

    ChunkReader reader(fromHex("01000b09 00000018 00000000 0000000a 00000032 00000000 00000000 00000002 ffffffe0"));
    reader.in.startChunk();
    SpecialGradationSubChunk cut;
    EXPECT_THROW(cut.deserialize(reader.in, ChunkReadStopPositionType::StopAtEnd), brelo::Exception);
}

}  // namespace
}  // namespace veskpaint
