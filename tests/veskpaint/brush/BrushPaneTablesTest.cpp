#include <gtest/gtest.h>

#include "veskpaint/brush/BrushPaneTables.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;

TEST(BrushPaneTablesTest, GroupsRunFromAllToTheSpecialGroup) {
    ASSERT_EQ(brushGroupTable.size(), 23u);
    for (int32_t i = 0; i < kBrushGroupCount; ++i) {
        EXPECT_EQ(brushGroupTable[static_cast<size_t>(i)].groupId, i - 1);
    }
    EXPECT_EQ(brushGroupTable.front().titleKey, brelo::String(U"All"));
    EXPECT_EQ(brushGroupTable[14].titleKey, brelo::String(U"brush_oil_hair.png"));
    EXPECT_EQ(brushGroupTable[14].iconImageId, 2031);
    EXPECT_EQ(brushGroupTable.back().titleKey, brelo::String(U"Canvas_Operator_Group_Special"));
    EXPECT_EQ(brushQrTag, brelo::String(U"KWBZ"));
}

TEST(BrushPaneTablesTest, ColourAlgorithmReadsAsSingleWithoutAColourPattern) {
    Sub brush;
    brush.BrushAlgorithm = 3;
    for (size_t row : {0u, 1u}) {
        EXPECT_EQ(brushAlgorithmOptionTable[row].getter(brush), 0);
    }
    brush.Flag |= Sub::kBrushPatternColor;
    EXPECT_EQ(brushAlgorithmOptionTable[1].getter(brush), 3);
    brushAlgorithmOptionTable[1].setter(brush, 2);
    EXPECT_EQ(brush.BrushAlgorithm, 2);
    brushAlgorithmOptionTable[1].setter(brush, 3);
    EXPECT_EQ(brush.BrushAlgorithm, 3);
    EXPECT_EQ(brushAlgorithmOptionTable[0].choiceKeys.size(), 3u);
    EXPECT_EQ(brushAlgorithmOptionTable[1].choiceKeys.size(), 4u);
}

TEST(BrushPaneTablesTest, JitterColourSetterKeepsTheOtherBits) {
    Sub brush;
    brush.Flag = 0xFFFFFFFFu & ~Sub::kJitterColorMask;
    const uint32_t others = brush.Flag;
    for (int32_t choice : {2, 1, 0}) {
        brushAlgorithmOptionTable[2].setter(brush, choice);
        EXPECT_EQ(brushAlgorithmOptionTable[2].getter(brush), choice);
        EXPECT_EQ(brush.Flag & ~Sub::kJitterColorMask, others);
    }
}

TEST(BrushPaneTablesTest, MultisamplingChoices) {
    const BrushParameterOption& option = multisamplingOptionTable[0];
    Sub brush;
    brush.Flag &= ~Sub::kMultiSamplingAntialias;
    EXPECT_EQ(option.getter(brush), 0);
    option.setter(brush, 2);
    EXPECT_EQ(option.getter(brush), 2);
    option.setter(brush, 1);
    EXPECT_EQ(option.getter(brush), 1);
    EXPECT_EQ(brush.Flag2 & Sub::kIsUseIncorrectPatternRegion, 0u);
    EXPECT_NE(brush.Flag & Sub::kMultiSamplingAntialias, 0u);
    option.setter(brush, 0);
    EXPECT_EQ(brush.Flag & Sub::kMultiSamplingAntialias, 0u);
    EXPECT_EQ(brush.Flag2 & Sub::kIsUseIncorrectPatternRegion, 0u);
}

}  // namespace
}  // namespace veskpaint
