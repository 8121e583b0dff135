#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "RecordFraming.h"
#include "veskpaint/chunk/EffectChunk.h"

namespace veskpaint::test {
namespace {

TEST(EffectChunkTest, GoldenBodyAndEmptyBody) {
    EffectChunk effect(3);
    effect.setOperationTime(1.0);
    effect.EffectType = 27;
    effect.TargetLayerId = 5;
    effect.setFlagBit(33, true);
    effect.resizeParameters(2);
    effect.setParameterF(0, 0.5f);
    effect.resizeStrings(1);
    effect.setString(0, U"Hi");
    const std::string body =
        "3ff0000000000000 0007 001b 00000005 00000002 00000002 3f000000 00000000 00000000 00000000 0003 00000001 0002 4869";
    EXPECT_EQ(toHex(serialized(effect)), frameRecordBodyHex(EffectChunk::kChunkId, body));
    const auto read = readRecord<EffectChunk>(frameRecordBody(EffectChunk::kChunkId, body));
    EXPECT_EQ(read->getString(0), brelo::String(U"Hi"));
    ASSERT_NE(read->Image, nullptr);
    EXPECT_FALSE(read->Image->Image.hasData());

    const auto empty = readRecord<EffectChunk>(frameRecordBody(EffectChunk::kChunkId, ""));
    EXPECT_EQ(empty->Version, 7);
    EXPECT_EQ(empty->EffectType, 32767);
    EXPECT_EQ(empty->TargetLayerId, static_cast<int32_t>(0x80000000u));
    EXPECT_EQ(empty->CommonFlag, 1);
    EXPECT_EQ(empty->CommandVersion, 1);
    EXPECT_NE(empty->Image, nullptr);
    EXPECT_EQ(EffectChunk().CommonFlag, 0);
    expectRecordReadError(
        [] {
            readRecord<EffectChunk>(frameRecordBody(EffectChunk::kChunkId,
                                                    "3ff0000000000000 0007 001b 00000005 00000000 00000003 3f000000"));
        },
        U"Can't read data for 4byte at ChunkInputStream::readFloatArray()");
}

TEST(EffectChunkTest, RangesClampAndLayouts) {
    EffectChunk effect;
    effect.resizeParameters(3);
    effect.resizeParameterRanges(-1);
    EXPECT_EQ(effect.setParameterIntRange(0, 2.5f, 0, 10), 3.0f);
    EXPECT_EQ(effect.setParameterIntRange(1, 12.0f, 0, 10), 10.0f);
    EXPECT_EQ(effect.setParameterFloatRange(2, 0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(effect.getParameterF(-1), 0.0f);
    EXPECT_EQ(effect.getParameterF(3), 0.0f);
    effect.setModified(false);
    effect.setParameterF(3, 1.0f);
    EXPECT_FALSE(effect.getModified());
    EXPECT_TRUE(effect.clampParameters());
    effect.ParameterF[1] = 11.0f;
    EXPECT_FALSE(effect.clampParameters());
    EXPECT_EQ(effect.getParameterF(1), 10.0f);

    EffectChunk gradation;
    gradation.resizeParameters(1);
    gradation.resizeParameterRanges(-1);
    gradation.addGradationParameterRanges(0);
    EXPECT_TRUE(gradation.validateParameterLayout({1.0f, 1.0f, 0.5f, 1, 2, 3, 4}));
    EXPECT_FALSE(gradation.validateParameterLayout({1.0f, 1.5f, 0.5f, 1, 2, 3, 4}));
    EXPECT_FALSE(gradation.validateParameterLayout({1.0f, 1e9f}));
    gradation.ParameterF = {1.0f, -1.0f};
    EXPECT_FALSE(gradation.clampParameters());
    gradation.ParameterF = {2.4f, 1.0f, 1.5f, 300.0f, 2.6f, 3, 4};
    EXPECT_FALSE(gradation.clampParameters());
    EXPECT_EQ(gradation.ParameterF, (std::vector<float>{2.0f, 1.0f, 1.0f, 255.0f, 3.0f, 3, 4}));

    const auto copy = gradation.clone();
    EXPECT_TRUE(static_cast<EffectChunk&>(*copy).clampParameters());  // a copy carries no ranges

    for (int16_t type : {int16_t{73}, int16_t{81}, int16_t{32767}, int16_t{27}}) {
        EffectChunk record;
        record.EffectType = type;
        EXPECT_EQ(record.getChangeFlags(), type == 73 || type == 81 ? 15 : 7) << type;
    }
}

}  // namespace
}  // namespace veskpaint::test
