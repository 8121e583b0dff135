#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "brelo/util/StringUtil.h"
#include "RecordFraming.h"
#include "veskpaint/chunk/FloodFillChunk.h"
#include "veskpaint/chunk/LassoChunk.h"

namespace veskpaint::test {
namespace {

const std::string kTime = "3ff0000000000000";
const std::string kEnd = "4000000000000000";
const std::string kPoint = "02000301 00000010 0000000000000000 00000000 00000000 ffffffe8";
// The fields of a fill up to the view zoom: the strict part, field by field.
const std::string kFillHead = kTime + " " + kEnd + " 00000001 " + kPoint + " ff0000ff 00000000 ffff 0001 3f000000 " +
                              "00000001 00000005 00000000 00000000 3f800000";

brelo::String localized(const char32_t* key) {
    return brelo::StringUtil::localize(key);
}

TEST(FloodFillChunkTest, GoldenBodyAndVersionOneBodies) {
    FloodFillChunk fill;
    static_cast<Chunk&>(fill).Chunk::setOperationTime(1.0);
    fill.setOperationTime(2.0);
    fill.DragPoints.push_back(std::make_unique<PointSubChunk>());
    fill.Color = brelo::Color(255, 0, 0, 255);
    fill.EdgeType = 1;
    fill.EdgeThreshold = 0.5f;
    fill.ReferenceLayerType = 1;
    fill.ReferenceLayerID = 5;
    fill.ViewZoom = 1.0f;
    fill.ToolType = FloodFillChunk::kToolMagicWand;
    fill.SelectionRangeMode = 2;
    fill.setExpansion(2.0f);
    const std::string body = kFillHead + " 00000007 00000000 00000000 00000000 0001 00000002 40000000 01";
    EXPECT_EQ(toHex(serialized(fill)), frameRecordBodyHex(FloodFillChunk::kChunkId, body));
    const auto read = readRecord<FloodFillChunk>(frameRecordBody(FloodFillChunk::kChunkId, body));
    EXPECT_EQ(read->getOperationTime(), 2.0);
    EXPECT_EQ(read->DeviceDirection, -1);
    EXPECT_NE(read->toString().find(U"  SelectionRangeMode:Delete\n"), brelo::String::npos);
    EXPECT_EQ(read->getOperationName(), localized(U"Canvas_ToolSelectionWindow_MagicWand"));

    const auto old = readRecord<FloodFillChunk>(frameRecordBody(FloodFillChunk::kChunkId, kFillHead));
    EXPECT_EQ(old->Version, 1);
    EXPECT_EQ(old->ToolType, 0);
    EXPECT_EQ(old->Expansion, 1.5f);
    EXPECT_EQ(old->Flag, 1);
    EXPECT_EQ(old->FloodFillResultImage, nullptr);
    EXPECT_EQ(old->toString().find(U"BoundingBoxX"), brelo::String::npos);
    EXPECT_EQ(FloodFillChunk().Expansion, 0.0f);
    expectRecordReadError(
        [] { readRecord<FloodFillChunk>(frameRecordBody(FloodFillChunk::kChunkId, kFillHead.substr(0, kFillHead.size() - 9))); },
        U"Can't read data for 4byte at ChunkInputStream::readFloat()");

    FloodFillChunk scrape;
    scrape.ToolType = FloodFillChunk::kToolScrape;
    EXPECT_EQ(scrape.getOperationName(), localized(U"Unknown"));
    EXPECT_EQ(scrape.getChangeFlags(), 7);
}

TEST(FloodFillChunkTest, ResultImagesAreSharedAndTheLastOneKept) {
    ImageChunk first;
    first.Format = 1;
    ImageChunk second;
    second.Format = 2;
    const std::string images =
        "00000002 " + toHex(serialized(first)) + " " + toHex(serialized(second));
    const auto read = readRecord<FloodFillChunk>(frameRecordBody(
        FloodFillChunk::kChunkId, kFillHead + " 00000007 00000000 00000000 " + images + " 0000 00000000 3fc00000 01"));
    ASSERT_NE(read->FloodFillResultImage, nullptr);
    EXPECT_EQ(read->FloodFillResultImage->Format, 2);
    std::unique_ptr<Chunk> copy = read->clone();
    const ImageChunk* shared = read->FloodFillResultImage.get();
    EXPECT_EQ(static_cast<FloodFillChunk&>(*copy).FloodFillResultImage.get(), shared);
}

TEST(LassoChunkTest, VersionFieldOnlyFromVersionTwo) {
    LassoChunk lasso;
    static_cast<Chunk&>(lasso).Chunk::setOperationTime(1.0);
    lasso.setOperationTime(2.0);
    lasso.SelectionRangeMode = 1;
    const std::string head = kTime + " " + kEnd + " 00000000 ffff 00000001 00000000 00000000 3f800000";
    EXPECT_EQ(toHex(serialized(lasso)), frameRecordBodyHex(LassoChunk::kChunkId, head + " 00000003"));
    lasso.Version = 1;
    EXPECT_EQ(toHex(serialized(lasso)), frameRecordBodyHex(LassoChunk::kChunkId, head));
    const auto old = readRecord<LassoChunk>(frameRecordBody(LassoChunk::kChunkId, head));
    EXPECT_EQ(old->Version, 1);
    EXPECT_EQ(old->DeviceDirection, -1);
    EXPECT_EQ(old->getOperationTime(), 2.0);
    EXPECT_EQ(old->getOperationName(), localized(U"Canvas_ToolSelectionWindow_Lasso"));
    expectRecordReadError(
        [&] { readRecord<LassoChunk>(frameRecordBody(LassoChunk::kChunkId, head.substr(0, head.size() - 9))); },
        U"Can't read data for 4byte at ChunkInputStream::readFloat()");
}

}  // namespace
}  // namespace veskpaint::test
