#include <gtest/gtest.h>

#include <memory>

#include "BrushToolTestSupport.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/Random.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/BrushToolRandom.h"

namespace veskpaint {
namespace {

using T = TouchType;

TEST(BrushToolVariantTest, EachKindMakesItsTool) {
    struct Case {
        int16_t kind;
        int32_t toolType;
        bool direct;
        bool colourSelectable;
        int32_t normalImage;
        int32_t selectedImage;
        bool mask;
    };
    const Case cases[] = {
        {0, 0, false, true, 4, 558, false}, {1, 1, true, false, 9, 566, false}, {2, 6, true, false, 16, 573, true},
        {3, 7, true, false, 17, 574, true}, {4, 0, false, true, 4, 558, false}, {5, 0, false, true, 4, 558, false},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<BrushTool> tool = BrushTool::create(c.kind);
        EXPECT_EQ(tool->getToolType(), c.toolType) << c.kind;
        EXPECT_EQ(BrushTool::getToolTypeOfBrushKind(c.kind), c.toolType) << c.kind;
        EXPECT_EQ(tool->getIsDrawingDirectly(), c.direct) << c.kind;
        EXPECT_EQ(tool->getIsColorSelectable(), c.colourSelectable) << c.kind;
        EXPECT_EQ(tool->getUsesDrawingLayerAsMask(), c.mask) << c.kind;
        int32_t normal = 0;
        int32_t selected = 0;
        tool->getToolButtonImageIds(&normal, &selected);
        EXPECT_EQ(normal, c.normalImage) << c.kind;
        EXPECT_EQ(selected, c.selectedImage) << c.kind;
    }
    EXPECT_FLOAT_EQ(BrushTool::scaleBy15Sixteenths(16.0f), 15.0f);
    EXPECT_FLOAT_EQ(BrushTool::scaleBy15Sixteenths(3.2f), 3.0f);
}

TEST(BrushToolVariantTest, JitterChannelsAreSeededPerStrokeAndIndependent) {
    BrushToolRandom a;
    BrushToolRandom b;
    a.setSeed(2500);
    b.setSeed(2500);
    brelo::Random plain(2500);
    const float first = a.nextFloat(BrushToolRandom::kOpacity);
    EXPECT_EQ(first, plain.nextFloat());
    // Drawing from another channel does not shift this one.
    for (int i = 0; i < 5; ++i) {
        b.nextFloat(BrushToolRandom::kRotation);
    }
    EXPECT_EQ(b.nextFloat(BrushToolRandom::kOpacity), first);
    EXPECT_EQ(a.nextBitReversedFloat(BrushToolRandom::kHue), brelo::Random(2500).nextReversedFloat());
    EXPECT_THROW(a.nextFloat(BrushToolRandom::kChannelCount), brelo::Exception);
    EXPECT_THROW(a.nextFloat(-1), brelo::Exception);

    // A stroke seeds from its start time in milliseconds, or from the recorded seed time.
    BrushTool tool(BrushTool::kKindBrush);
    test::drive(tool, {{T::Began, 1.0f, 1.0f, 2.5}});
    EXPECT_EQ(tool.getRandom().nextFloat(BrushToolRandom::kScatter), first);
    tool.setRecordedSeedTime(7.25);
    test::drive(tool, {{T::Ended, 1.0f, 1.0f, 2.6}});
    test::drive(tool, {{T::Began, 1.0f, 1.0f, 9.0}});
    EXPECT_EQ(tool.getRandom().nextFloat(BrushToolRandom::kSpacing), brelo::Random(7250).nextFloat());
}

}  // namespace
}  // namespace veskpaint
