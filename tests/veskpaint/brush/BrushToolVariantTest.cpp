#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "BrushToolTestSupport.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/Random.h"
#include "brelo/gl/BlendConfiguration.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/BrushToolRandom.h"
#include "veskpaint/brush/StrokeStabilization.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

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


TEST(BrushToolVariantTest, DirectEraserAlphaFollowsTheDrawingVersion) {
    using Sub = BrushParameterSubChunk;
    struct Case {
        int32_t version;
        bool saturation;
        int32_t toolAlpha;
        float opacity;
        int expected;
    };
    for (const Case& c : {Case{18, false, 128, 0.5f, 64},    // trunc(A x)
                          Case{19, false, 128, 0.5f, 32},    // trunc(A x A / 255)
                          Case{34, false, 255, 0.7f, 178},   // trunc(255 x 0.7 x 1)
                          Case{19, true, 128, 0.5f, 64},     // the flag drops the second factor
                          Case{19, true, 200, 1.5f, 255},    // capped
                          Case{18, false, 255, 1.2f, 255},   // no cap then, but never wrapped
                          Case{19, false, 0, 1.0f, 0}}) {
        BrushTool tool(BrushTool::kKindEraser);
        tool.setDrawingVersion(c.version);
        tool.setToolAlpha(c.toolAlpha);
        Sub& p = tool.getDrawingBrushParameter();
        p.ChunkVersion = 1;  // with the current layout and the flag the eraser paints like a brush
        p.Flag = c.saturation ? Sub::kUseSaturation : 0u;
        ASSERT_FALSE(tool.isEraserActingTransparent());
        const brelo::Color colour = tool.getStampColor(c.opacity);
        EXPECT_EQ(colour.a, c.expected) << c.version << " " << c.saturation << " " << c.toolAlpha << " " << c.opacity;
        EXPECT_EQ(colour.r + colour.g + colour.b, 0);
        EXPECT_EQ(tool.getToolAlphaLimit(), c.toolAlpha);
    }
}

TEST(BrushToolVariantTest, EraserModesAndBlendsOfEachTool) {
    using Sub = BrushParameterSubChunk;
    using B = brelo::BlendConfiguration;
    BrushTool eraser(BrushTool::kKindEraser);
    eraser.setToolAlpha(100);
    Sub& p = eraser.getDrawingBrushParameter();
    p.Flag = Sub::kUseSaturation;  // the current layout with the flag: into the drawing layer
    EXPECT_TRUE(eraser.isEraserActingTransparent());
    EXPECT_EQ(eraser.getToolAlphaLimit(), 255);
    EXPECT_EQ(eraser.getBlendConfiguration().equationRgb, B::kEquationAdd);
    p.Flag = 0;
    EXPECT_FALSE(eraser.isEraserActingTransparent());
    B blend = eraser.getBlendConfiguration();
    EXPECT_EQ(blend.equationAlpha, B::kEquationReverseSubtract);
    EXPECT_EQ(blend.sourceRgb, B::kFactorZero);
    EXPECT_EQ(blend.destinationRgb, B::kFactorOne);
    EXPECT_EQ(blend.sourceAlpha, B::kFactorZero);
    EXPECT_EQ(blend.destinationAlpha, B::kFactorOneMinusSrcAlpha);
    p.Flag = Sub::kEraserBlendAdd;
    blend = eraser.getBlendConfiguration();
    EXPECT_EQ(blend.sourceAlpha, B::kFactorOne);
    EXPECT_EQ(blend.destinationAlpha, B::kFactorOne);
    eraser.setShapeDrawingMode(true);
    EXPECT_TRUE(eraser.isEraserActingTransparent());
    // A preview without canvas erases in place only when it composes at touch-up.
    BrushTool preview(BrushTool::kKindEraser);
    preview.getDrawingBrushParameter().Flag = Sub::kComposeAtTouchUpCleared;
    preview.setCanvasView(false, 0, 0);
    EXPECT_TRUE(preview.isEraserActingTransparent());
    preview.getDrawingBrushParameter().Flag = 0;
    EXPECT_FALSE(preview.isEraserActingTransparent());

    for (int16_t kind : {BrushTool::kKindBlur, BrushTool::kKindSmudge}) {
        BrushTool tool(kind);
        tool.setToolAlpha(90);
        EXPECT_FALSE(tool.isEraserActingTransparent());
        EXPECT_EQ(tool.getToolAlphaLimit(), 90);
        EXPECT_EQ(tool.getStampColor(0.5f), brelo::Color(255, 255, 255, 45));
        tool.setDrawingVersion(21);
        blend = tool.getBlendConfiguration();  // the mask: colour untouched, alpha accumulates
        EXPECT_EQ(blend.sourceRgb, B::kFactorZero);
        EXPECT_EQ(blend.destinationRgb, B::kFactorOne);
        EXPECT_EQ(blend.sourceAlpha, B::kFactorSrcAlpha);
        EXPECT_EQ(blend.destinationAlpha, B::kFactorOne);
        tool.setDrawingVersion(22);
        blend = tool.getBlendConfiguration();
        EXPECT_EQ(blend.sourceRgb, B::kFactorOne);
        EXPECT_EQ(blend.destinationAlpha, B::kFactorOneMinusSrcAlpha);
        tool.getDrawingBrushParameter().Flag |= Sub::kEraserBlendAdd;
        EXPECT_EQ(tool.getBlendConfiguration().destinationAlpha, B::kFactorOne);
    }
    BrushTool brush(BrushTool::kKindBrush);
    brush.setToolAlpha(90);
    EXPECT_FALSE(brush.isEraserActingTransparent());
    EXPECT_EQ(brush.getToolAlphaLimit(), 255);
}


class DeferringStabilization : public StrokeStabilization {
public:
    bool isDeferredStrokeMode(int16_t) const override { return deferred; }
    bool allowsDrawingMode(int32_t mode) const override { return mode != 3; }
    bool deferred = true;
};

TEST(BrushToolVariantTest, WorkingLayerCopyDecisions) {
    using Sub = BrushParameterSubChunk;
    struct Case {
        const char* name;
        int16_t kind;
        int32_t passKind;
        bool deferred;
        bool replay;
        int32_t drawingMode;
        bool composeAtTouchUp;
        bool drawing;
        bool temporary;
    };
    for (const Case& c : {Case{"brush", 0, 0, true, false, 0, true, true, false},
                          Case{"eraser saves both", 1, 0, true, false, 0, true, true, true},
                          Case{"watercolour saves both", 0, 3, true, false, 0, true, true, true},
                          Case{"double pass", 0, 2, true, false, 0, true, false, false},
                          Case{"double pass eraser", 1, 2, true, false, 0, true, false, true},
                          Case{"not deferred", 1, 0, false, false, 0, true, false, false},
                          Case{"replay", 1, 0, true, true, 0, true, false, false},
                          Case{"mode not allowed", 1, 0, true, false, 3, true, false, false},
                          Case{"freehand always allowed", 1, 0, true, false, 8, true, true, true},
                          Case{"composed at once", 0, 0, true, false, 0, false, false, false}}) {
        DeferringStabilization stabilization;
        stabilization.deferred = c.deferred;
        BrushTool tool(c.kind);
        tool.setStabilization(&stabilization);
        tool.setPassKind(c.passKind);
        tool.setReplayDrawing(c.replay);
        tool.setDrawingModeType(c.drawingMode);
        tool.getDrawingBrushParameter().Flag = c.composeAtTouchUp ? 0u : Sub::kComposeAtTouchUpCleared;
        EXPECT_EQ(tool.needsDrawingLayerCopy(), c.drawing) << c.name;
        EXPECT_EQ(tool.needsTemporaryLayerCopy(), c.temporary) << c.name;
        // Without these layers the copies do nothing, but the flags are still decided.
        tool.copyLayersIntoWorkingLayers(BrushTool::SavedLayers{});
        EXPECT_EQ(tool.getCopiesDrawingLayer(), c.drawing) << c.name;
        EXPECT_EQ(tool.getCopiesTemporaryLayer(), c.temporary) << c.name;
        tool.restoreLayersFromWorkingLayers(BrushTool::SavedLayers{});
    }
    // Without a stabilization nothing is deferred.
    BrushTool plain(BrushTool::kKindEraser);
    EXPECT_FALSE(plain.needsTemporaryLayerCopy());
}

TEST(BrushToolVariantTest, SmallPassUtilities) {
    for (int type = -1; type < 12; ++type) {
        EXPECT_EQ(BrushTool::isBrushToolType(type), type == 0 || type == 1 || type == 6 || type == 7) << type;
    }
    EXPECT_EQ(BrushTool::getColorBrightnessClass(brelo::Color(255, 255, 255, 255)), 2);
    EXPECT_EQ(BrushTool::getColorBrightnessClass(brelo::Color(0, 0, 0, 255)), 1);
    EXPECT_EQ(BrushTool::getColorBrightnessClass(brelo::Color(127, 127, 127, 255)), 1);
    EXPECT_EQ(BrushTool::getColorBrightnessClass(brelo::Color(128, 128, 128, 255)), 1);
    EXPECT_EQ(BrushTool::getColorBrightnessClass(brelo::Color(255, 255, 0, 255)), 2);

    BrushTool tool(BrushTool::kKindBrush);
    tool.setCanvasView(true, 100, 50);
    struct Case {
        brelo::Rectangle r;
        bool outside;
    };
    const float inf = std::numeric_limits<float>::infinity();
    brelo::Rectangle infinite;
    infinite.state = brelo::Rectangle::kStateInfinite;
    for (const Case& c : {Case{brelo::Rectangle(10, 10, 5, 5), false}, Case{brelo::Rectangle(100, 10, 5, 5), true},
                          Case{brelo::Rectangle(-5, 10, 5, 5), true}, Case{brelo::Rectangle(-5, 10, 6, 5), false},
                          Case{brelo::Rectangle(20, 60, -15, -12), false}, Case{brelo::Rectangle(20, 10, 0, 5), true},
                          Case{brelo::Rectangle(-inf, -inf, inf, inf), false}, Case{infinite, false},
                          Case{brelo::Rectangle(), true}}) {
        EXPECT_EQ(tool.isRectangleOutsideCanvas(c.r), c.outside) << c.r.x << "," << c.r.y << " " << c.r.width;
    }

    // Queued samples are dropped with the stroke; an idle tool stays as it is.
    tool.handleTouch(TouchType::Began, test::pointerOf({TouchType::Began, 5.0f, 5.0f, 0.0}));
    ASSERT_FALSE(tool.getQueuedEvents().empty());
    tool.cancelIfEventsPending();
    EXPECT_TRUE(tool.getQueuedEvents().empty());
    tool.cancelIfEventsPending();
    EXPECT_EQ(tool.getPhase(), BrushTool::kPhaseIdle);
}

}  // namespace
}  // namespace veskpaint
