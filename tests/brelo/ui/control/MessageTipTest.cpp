#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "brelo/component/AnimationManager.h"
#include "brelo/component/ComponentView.h"
#include "brelo/sprite/GlString.h"
#include "brelo/ui/control/EngineMessageTip.h"
#include "brelo/ui/control/GlMessageTip.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/MessageTip.h"
#include "brelo/ui/control/TextControlBase.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

class LabelTipScreen : public ComponentView {
public:
    LabelTipScreen(float width, float height) : screen(0.0f, 0.0f, width, height) {}
    Component* getComponent() override { return &screen; }
    void onComponentRemoved(Component*) override {}
    AnimationManager* getAnimationManager() const override { return &manager; }
    int32_t getLayoutDirection() const override { return 0; }
    CacheSuppressor* getEngine() const override { return nullptr; }

    Control screen;
    mutable AnimationManager manager;
};

class MessageTipTest : public ::testing::Test {
protected:
    HandClock clock;
    ManualTimerService timers;
};

TEST_F(MessageTipTest, StartsHiddenWithAWhiteWrappingLabelOnAFaintFrame) {
    LabelTipScreen screen(400.0f, 300.0f);
    MessageTip tip(&screen, 0);
    EXPECT_FALSE(tip.isVisible());
    EXPECT_EQ(tip.getView(), &screen);
    EXPECT_EQ(tip.getLabel()->getView(), &screen);
    EXPECT_FLOAT_EQ(tip.getFrameAlpha(), MessageTipBase::kFrameAlpha);
    EXPECT_FLOAT_EQ(tip.getCornerSize(0), MessageTipBase::kFrameCornerSize);
    EXPECT_FLOAT_EQ(tip.getFontSize(), 14.0f);
    EXPECT_EQ(tip.getTextColor(), Color(255, 255, 255, 255));
    EXPECT_EQ(tip.getTextLayoutMode(), TextControlBase::kLabelTypeLineBreak);
    EXPECT_EQ(tip.getVerticalAlignment(), TextControlBase::kVerticalAlignmentMiddle);
    EXPECT_EQ(tip.getHorizontalAlignment(), TextControlBase::kHorizontalAlignmentLeft);
    tip.setFontSize(20.0f);
    EXPECT_FLOAT_EQ(tip.getLabel()->getFontSize(), 20.0f);
}

TEST_F(MessageTipTest, ShortTextSizesTheTipAroundItAndCentresItAtTheBottom) {
    LabelTipScreen screen(400.0f, 300.0f);
    MessageTip tip(&screen, 0);
    tip.showMessage(String(U"Saved"), 0.0, -1.0, -1.0, MessageTipBase::kBottomCenter);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_EQ(tip.getText(), String(U"Saved"));
    const Vector text = tip.getLabel()->getSize();
    EXPECT_GT(text.x, 0.0f);
    EXPECT_FLOAT_EQ(tip.getWidth(), std::ceil(text.x) + 20.0f);
    EXPECT_FLOAT_EQ(tip.getHeight(), std::ceil(text.y) + 20.0f);
    EXPECT_FLOAT_EQ(tip.getX(), std::round((400.0f - tip.getWidth()) / 2.0f));
    EXPECT_FLOAT_EQ(tip.getY(), std::round(300.0f - tip.getHeight() - 50.0f));
    tip.layoutIfNeeded();
    EXPECT_FLOAT_EQ(tip.getLabel()->getX(), 10.0f);
    EXPECT_FLOAT_EQ(tip.getLabel()->getWidth(), tip.getWidth() - 20.0f);
}

TEST_F(MessageTipTest, LongTextWrapsWithinTheSideMarginsAndIsCutToTheScreenHeight) {
    String text;
    for (int i = 0; i < 60; ++i) {
        text += U"word ";
    }
    LabelTipScreen screen(300.0f, 80.0f);
    MessageTip tip(&screen, 0);
    tip.showMessage(text, 0.0, -1.0, -1.0, MessageTipBase::kCenter);
    const float widest = 300.0f - 2.0f * (tip.getMinimumSideMargin() + 10.0f);
    EXPECT_LE(tip.getLabel()->getWidth(), widest);
    EXPECT_FLOAT_EQ(tip.getLabel()->getHeight(), 80.0f);
    EXPECT_LE(tip.getWidth(), widest + 20.0f);
}

TEST_F(MessageTipTest, EngineTipPlacesItselfOnlyInTheAreaTheEngineGave) {
    AnimationManager manager;
    EngineMessageTip tip;
    EngineMessageTipControl& control = tip;
    EXPECT_EQ(control.getComponent(), &tip);
    control.setAnimationManager(&manager);
    EXPECT_EQ(tip.getAnimationManager(), &manager);

    tip.showMessage(String(U"Hi"), 0.0, -1.0, -1.0, MessageTipBase::kTopCenter);
    EXPECT_FLOAT_EQ(tip.getWidth(), 0.0f);

    control.setContentArea(Vector(500.0f, 400.0f), Rectangle(0.0f, 60.0f, 500.0f, 340.0f));
    control.layout();
    EXPECT_GT(tip.getWidth(), 20.0f);
    EXPECT_FLOAT_EQ(tip.getY(), 70.0f);
    control.setContentArea(Vector(500.0f, 400.0f), Rectangle(0.0f, 0.0f, 500.0f, 400.0f));
    control.layout();
    EXPECT_FLOAT_EQ(tip.getY(), 50.0f);

    // Fades run on the engine's manager; closing skips the fade.
    tip.hideMessage(0.2);
    EXPECT_TRUE(tip.isVisible());
    EXPECT_NE(tip.getAnimation(), nullptr);
    control.closeWithoutAnimation();
    EXPECT_FALSE(tip.isVisible());
    control.setAnimationManager(nullptr);
}

TEST_F(MessageTipTest, EngineTipHasNoAreaUntilTheScreenHasOne) {
    struct Case {
        const char* name;
        Vector size;
        Rectangle area;
        bool placed;
    };
    const Case cases[] = {
        {"no size yet", Vector(0.0f, 0.0f), Rectangle(0.0f, 0.0f, 500.0f, 400.0f), false},
        {"no height", Vector(500.0f, 0.0f), Rectangle(0.0f, 0.0f, 500.0f, 400.0f), false},
        {"no width", Vector(0.0f, 400.0f), Rectangle(0.0f, 0.0f, 500.0f, 400.0f), false},
        {"empty area", Vector(500.0f, 400.0f), Rectangle(), false},
        {"whole screen", Vector(500.0f, 400.0f), Rectangle(0.0f, 0.0f, 500.0f, 400.0f), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EngineMessageTip tip;
        tip.setContentArea(c.size, c.area);
        Vector size;
        Rectangle area;
        EXPECT_EQ(tip.getViewBounds(&size, &area), c.placed);
        tip.showMessage(String(U"Hi"), 0.0, -1.0, -1.0, MessageTipBase::kTopCenter);
        EXPECT_EQ(tip.getWidth() > 0.0f, c.placed);
    }

    // An area given with negative extents covers the same place with positive ones.
    EngineMessageTip tip;
    Rectangle turned(0.0f, 0.0f, 500.0f, 400.0f);
    turned.x = 500.0f;
    turned.width = -500.0f;
    tip.setContentArea(Vector(500.0f, 400.0f), turned);
    Rectangle area;
    ASSERT_TRUE(tip.getViewBounds(nullptr, &area));
    EXPECT_FLOAT_EQ(area.x, 0.0f);
    EXPECT_FLOAT_EQ(area.width, 500.0f);
}

TEST_F(MessageTipTest, GlyphTipSizesItselfAroundOneLineOfGlyphs) {
    LabelTipScreen screen(400.0f, 300.0f);
    GlMessageTip tip(&screen, 0);
    EXPECT_FALSE(tip.isVisible());
    tip.showMessage(String(U"12%"), 0.0, -1.0, -1.0, MessageTipBase::kTopLeft);
    const Vector text = tip.getTextSize();
    EXPECT_FLOAT_EQ(tip.getWidth(), std::ceil(text.x) + 20.0f);
    EXPECT_FLOAT_EQ(tip.getHeight(), std::ceil(text.y) + 20.0f);
    EXPECT_FLOAT_EQ(tip.getX(), tip.getMinimumSideMargin() + 10.0f);
    EXPECT_FLOAT_EQ(tip.getY(), 50.0f);
    tip.layoutIfNeeded();
    EXPECT_FLOAT_EQ(tip.getTextComponent()->getX(), 10.0f);
    EXPECT_EQ(tip.getText(), String(U"12%"));
    EXPECT_EQ(static_cast<GlString*>(tip.getTextComponent())->getFontKind(), GlMessageTip::kTextFontKind);
}

}  // namespace
}  // namespace brelo::test
