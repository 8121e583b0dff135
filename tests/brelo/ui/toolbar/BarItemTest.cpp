#include <gtest/gtest.h>

#include <memory>

#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/SegmentControl.h"
#include "brelo/ui/control/SegmentControlEventListener.h"
#include "brelo/ui/toolbar/BarButton.h"
#include "brelo/ui/toolbar/BarSegment.h"
#include "brelo/ui/toolbar/Toolbar.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

using BarItemTest = BasicControlDrawTest;

TEST_F(BarItemTest, ABarButtonHoldsOneButtonOfItsOwnIdAndSize) {
    BarButton plain(4);
    ASSERT_EQ(plain.getChildCount(), 1);
    EXPECT_EQ(plain.getChild(0).get(), plain.getButton());
    EXPECT_EQ(plain.getButton()->getTag(), 4);
    EXPECT_EQ(plain.getItemKind(), BarItemKind::Normal);

    BarButton framed(5, 10.0f, 20.0f, 44.0f, 36.0f);
    Button* button = framed.getButton();
    EXPECT_FLOAT_EQ(framed.getX(), 10.0f);
    EXPECT_FLOAT_EQ(button->getX(), 0.0f);
    EXPECT_FLOAT_EQ(button->getY(), 0.0f);
    EXPECT_FLOAT_EQ(button->getWidth(), 44.0f);
    EXPECT_FLOAT_EQ(button->getHeight(), 36.0f);

    framed.setSize(60.0f, 30.0f, true);
    framed.layoutIfNeeded();
    EXPECT_FALSE(framed.needsLayout());
    EXPECT_FLOAT_EQ(button->getWidth(), 60.0f);
    EXPECT_FLOAT_EQ(button->getHeight(), 30.0f);

    framed.setTag(12);
    EXPECT_EQ(framed.getTag(), 12);
    EXPECT_EQ(button->getTag(), 12);
}

TEST_F(BarItemTest, ABarButtonsStateAndLookAreItsButtons) {
    BarButton bar(4, 0.0f, 0.0f, 40.0f, 40.0f);
    Button* button = bar.getButton();

    bar.setText(String(U"Go"));
    EXPECT_EQ(button->getText(), String(U"Go"));
    EXPECT_EQ(bar.getText(), String(U"Go"));
    bar.setIsEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(bar.isEnabled());
    EXPECT_FALSE(bar.isAcceptingEvents());
    bar.setAcceptsEventsWhenDisabled(true);
    EXPECT_TRUE(button->acceptsEventsWhenDisabled());
    EXPECT_TRUE(bar.isAcceptingEvents());
    bar.setIsEnabled(true);
    bar.setIsPressed(true);
    EXPECT_TRUE(button->isPressed());
    EXPECT_TRUE(bar.isPressed());
    bar.setHoldTime(0.7);
    EXPECT_DOUBLE_EQ(button->getHoldTime(), 0.7);

    const Color tint(10, 20, 30, 255);
    bar.setImageColor(tint);
    EXPECT_EQ(button->getImageColor(), tint);
    bar.setPressedImageColor(tint);
    EXPECT_EQ(bar.getPressedImageColor(), tint);
    bar.setTextColor(tint);
    EXPECT_EQ(button->getTextColor(), tint);
    bar.setPressedTextColor(tint);
    EXPECT_EQ(button->getPressedTextColor(), tint);
    bar.setBackgroundSpriteId(70);
    EXPECT_EQ(button->getBackgroundSpriteId(), 70);
    bar.setPressedBackgroundSpriteId(71);
    EXPECT_EQ(bar.getPressedBackgroundSpriteId(), 71);
    bar.setBackgroundCornerSize(6.0f);
    EXPECT_FLOAT_EQ(button->getBackgroundCornerSize(), 6.0f);
    bar.setFontSize(20.0f);
    EXPECT_FLOAT_EQ(button->getFontSize(), 20.0f);
    bar.setFontName(String(U"DEFAULT_BOLD"));
    EXPECT_EQ(bar.getFontName(), String(U"DEFAULT_BOLD"));
    bar.setMinimumTextHeight(14.0f);
    EXPECT_FLOAT_EQ(button->getMinimumTextHeight(), 14.0f);
    bar.setContentPosition(Button::kPositionBottom);
    EXPECT_EQ(button->getContentPosition(), Button::kPositionBottom);
    bar.setSpacing(3.0f);
    EXPECT_FLOAT_EQ(button->getSpacing(), 3.0f);
    bar.setTextHorizontalMargin(9.0f);
    bar.setTextVerticalMargin(2.0f);
    EXPECT_FLOAT_EQ(button->getTextHorizontalMargin(), 9.0f);
    bar.resetTextMargins();
    EXPECT_FLOAT_EQ(bar.getTextHorizontalMargin(), Button::kDefaultTextHorizontalMargin);
    EXPECT_FLOAT_EQ(button->getTextVerticalMargin(), 0.0f);
}

TEST_F(BarItemTest, BarButtonsStandInAToolbarByTheirId) {
    Toolbar bar(9, 0.0f, 0.0f, 100.0f, 40.0f);
    Weak<BarItem> first = bar.addBarItem(std::make_unique<BarButton>(21, 0.0f, 0.0f, 40.0f, 40.0f));
    bar.addBarItem(std::make_unique<BarButton>(22, 0.0f, 0.0f, 40.0f, 40.0f));
    auto* second = dynamic_cast<BarButton*>(bar.getBarItemById(22));
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->getX(), 40.0f);
    first.get()->setTag(23);
    EXPECT_EQ(bar.getBarItemById(23), first.get());
    EXPECT_EQ(bar.getBarItemById(21), nullptr);
}

class SegmentLog : public SegmentControlEventListener {
public:
    void onSegmentControlSegmentChanged(SegmentControl*, int, int, bool) override {}
};

TEST_F(BarItemTest, ABarSegmentCentresItsSegmentsAcrossItsContentWidth) {
    BarSegment bar(6);
    SegmentControl* segments = bar.getSegmentControl();
    ASSERT_EQ(bar.getChildCount(), 1);
    EXPECT_EQ(bar.getChild(0).get(), segments);
    EXPECT_EQ(segments->getTag(), 6);
    segments->addSegment(1, String(U"A"), true);
    segments->addSegment(2, String(U"B"), true);

    bar.setPadding(5.0f);
    bar.setSize(200.0f, 50.0f, true);
    bar.layoutIfNeeded();
    EXPECT_FALSE(bar.needsLayout());
    EXPECT_FLOAT_EQ(segments->getWidth(), 190.0f);
    EXPECT_FLOAT_EQ(segments->getHeight(), SegmentControl::kRowHeight);
    EXPECT_FLOAT_EQ(segments->getX(), 0.0f);
    EXPECT_FLOAT_EQ(segments->getY(), 5.0f);

}

TEST_F(BarItemTest, ABarSegmentPassesItsStateOnToTheSegments) {
    BarSegment bar(6);
    SegmentControl* segments = bar.getSegmentControl();
    SegmentLog listener;
    segments->eventListener = &listener;

    bar.setIsEnabled(false);
    EXPECT_FALSE(bar.isEnabled());
    EXPECT_FALSE(segments->isEnabled());
    bar.setAlpha(0.4f);
    EXPECT_FLOAT_EQ(bar.getAlpha(), 0.4f);
    EXPECT_FLOAT_EQ(segments->getAlpha(), 0.4f);
    bar.setTag(8);
    EXPECT_EQ(bar.getTag(), 8);
    EXPECT_EQ(segments->getTag(), 8);
    bar.clearEventListeners();
    EXPECT_EQ(segments->eventListener, nullptr);
}

}  // namespace
}  // namespace brelo::test
