#include <gtest/gtest.h>

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ChunkTestSupport.h"
#include "brelo/engine/Exception.h"
#include "brelo/io/File.h"
#include "veskpaint/chunk/BrushImageMetricsArrayChunk.h"
#include "veskpaint/chunk/BrushImageMetricsSubChunk.h"
#include "veskpaint/chunk/ChunkFile.h"

namespace veskpaint {
namespace {

using Bytes = std::vector<uint8_t>;
using test::fromHex;
using test::toHex;

const uint8_t kDigest[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const uint8_t kOtherDigest[16] = {0xff, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

std::unique_ptr<BrushImageMetricsSubChunk> metrics(const uint8_t* digest, bool color, float alpha, bool calculated) {
    auto record = std::make_unique<BrushImageMetricsSubChunk>();
    record->setBrushPatternMd5(digest);
    record->setIsPatternColor(color);
    record->setAveragePatternAlpha(alpha);
    record->setIsCalculatedFromBrushPatternImage(calculated);
    return record;
}

const char* const kGoldenRecord =
    "03001401 0000001e 00000000 00000010 000102030405060708090a0b0c0d0e0f 01 3f000000 01 ffffffda";

TEST(BrushImageMetricsTest, GoldenBytesAndTheMetricsFile) {
    EXPECT_EQ(toHex(test::serialized(*metrics(kDigest, true, 0.5f, true))), toHex(fromHex(kGoldenRecord)));

    BrushImageMetricsArrayChunk array;
    array.addBrushImageMetrics(metrics(kDigest, true, 0.5f, true));
    const std::string golden = std::string("03001400 00000032 00000000 00000001 ") + kGoldenRecord + " ffffffc6";
    EXPECT_EQ(toHex(test::serialized(array)), toHex(fromHex(golden)));

    char pattern[] = "/tmp/brush-metrics-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const brelo::File directory(brelo::String::fromUtf8Text(pattern));
    ASSERT_TRUE(BrushImageMetricsArrayChunk::openMetricsFile(directory)->save(&array, false));
    std::ifstream in(std::string(pattern) + "/brush_image_metrics.dat", std::ios::binary);
    const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(toHex(file), toHex(fromHex("4b5742494d " + golden)));
    auto loaded = BrushImageMetricsArrayChunk::openMetricsFile(directory)->load();
    ASSERT_NE(loaded, nullptr);
    auto* found = static_cast<BrushImageMetricsArrayChunk&>(*loaded).findBrushImageMetrics(kDigest);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->getAveragePatternAlpha(), 0.5f);
    directory.remove();

    BrushImageMetricsArrayChunk empty;
    EXPECT_EQ(toHex(test::serialized(empty)), toHex(fromHex("03001400 00000008 00000000 00000000 fffffff0")));
    EXPECT_TRUE(test::readRecord<BrushImageMetricsArrayChunk>(test::serialized(empty))->getBrushImageMetricsArray().empty());
}

TEST(BrushImageMetricsTest, LaterRecordOfADigestWinsTheIndex) {
    const Bytes first = test::serialized(*metrics(kDigest, false, 0.1f, false));
    const Bytes second = test::serialized(*metrics(kDigest, true, 0.9f, true));
    const Bytes stranger = test::framedRecord(0x03001402, {});
    Bytes body = fromHex("00000002 00000003");
    for (const Bytes* part : {&first, &stranger, &second}) {
        body.insert(body.end(), part->begin(), part->end());
    }
    auto array = test::readRecord<BrushImageMetricsArrayChunk>(test::framedRecord(BrushImageMetricsArrayChunk::kChunkId, body));
    EXPECT_EQ(array->Version, 2);
    ASSERT_EQ(array->getBrushImageMetricsArray().size(), 2u);
    EXPECT_EQ(array->findBrushImageMetrics(kDigest)->getAveragePatternAlpha(), 0.9f);
    EXPECT_EQ(array->findBrushImageMetrics(kOtherDigest), nullptr);

    auto copy = array->clone();
    auto* copied = static_cast<BrushImageMetricsArrayChunk&>(*copy).findBrushImageMetrics(kDigest);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, array->findBrushImageMetrics(kDigest)) << "the copy indexes its own records";
}

TEST(BrushImageMetricsTest, AddingOnlyCompletesUncalculatedRecords) {
    BrushImageMetricsArrayChunk array;
    array.addBrushImageMetrics(metrics(kDigest, false, -1.0f, false));
    array.addBrushImageMetrics(metrics(kDigest, true, 0.25f, false));
    EXPECT_EQ(array.findBrushImageMetrics(kDigest)->getAveragePatternAlpha(), -1.0f) << "not calculated: no change";
    array.addBrushImageMetrics(metrics(kDigest, true, 0.75f, true));
    BrushImageMetricsSubChunk* stored = array.findBrushImageMetrics(kDigest);
    EXPECT_EQ(stored->getAveragePatternAlpha(), 0.75f);
    EXPECT_TRUE(stored->getIsPatternColor());
    EXPECT_TRUE(stored->getIsCalculatedFromBrushPatternImage());
    array.addBrushImageMetrics(metrics(kDigest, false, 0.5f, true));
    EXPECT_EQ(stored->getAveragePatternAlpha(), 0.75f) << "a calculated record stays";
    EXPECT_EQ(array.getBrushImageMetricsArray().size(), 1u);
    array.addBrushImageMetrics(metrics(kOtherDigest, false, 0.5f, true));
    EXPECT_EQ(array.getBrushImageMetricsArray().size(), 2u);
}

TEST(BrushImageMetricsTest, ShortRecordsFailAndDumpsShowTheDigest) {
    const Bytes whole = test::serialized(*metrics(kDigest, true, 0.5f, true));
    const Bytes body(whole.begin() + 8, whole.end() - 5);  // the last flag is missing
    EXPECT_THROW(test::readRecord<BrushImageMetricsSubChunk>(test::framedRecord(BrushImageMetricsSubChunk::kChunkId, body)),
                 brelo::Exception);
    EXPECT_THROW(test::readRecord<BrushImageMetricsArrayChunk>(test::framedRecord(BrushImageMetricsArrayChunk::kChunkId, {})),
                 brelo::Exception);

    const std::string withDigest = metrics(kDigest, true, 0.5f, true)->toString().toUtf8();
    EXPECT_NE(withDigest.find("  BrushPatternMd5:0x000102030405060708090a0b0c0d0e0f\n"), std::string::npos) << withDigest;
    EXPECT_NE(withDigest.find(" AveragePatternAlpha:0.5\n"), std::string::npos);
    const std::string without = BrushImageMetricsSubChunk().toString().toUtf8();
    EXPECT_NE(without.find("\n  BrushPatternMd5:nullptr\n"), std::string::npos) << without;
}

}  // namespace
}  // namespace veskpaint
