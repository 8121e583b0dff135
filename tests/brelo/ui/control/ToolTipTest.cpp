#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "brelo/engine/Timer.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/LayoutAlignment.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/SegmentControl.h"
#include "brelo/ui/control/SegmentControlButton.h"
#include "brelo/ui/control/SegmentControlEventListener.h"
#include "brelo/ui/control/ToolTip.h"
#include "tests/brelo/ui/control/ToolTipTestSupport.h"

namespace brelo::test {
namespace {

Vector measuredTip(const String& text) {
    return TextControlBase::getTextDrawingSize(text, TextControlBase::getDefaultFontName(), ToolTip::kFontSize, 0.0f);
}

Vector absoluteOf(const Component& component) {
    Vector out;
    component.getAbsolutePosition(out, nullptr);
    return out;
}

TEST(LayoutAlignmentTest, NamesAreTheTextFormAndOtherValuesShowAsUnknown) {
    const char* names[] = {"Top", "Right", "Bottom", "Left", "Center", "LeftTop", "RightTop", "LeftBottom",
                           "RightBottom"};
    for (int32_t value = 0; value < 9; ++value) {
        EXPECT_EQ(getLayoutAlignmentName(value), String(names[value]));
    }
    EXPECT_EQ(getLayoutAlignmentName(9), String("Unknown(9)"));
    EXPECT_EQ(getLayoutAlignmentName(-3), String("Unknown(-3)"));
    EXPECT_EQ(static_cast<int32_t>(LayoutAlignment::RightBottom), 8);
}

TEST(ToolTipPlacementTest, OffsetsOfTheNinePlacesFollowTheTable) {
    struct Case {
        int type;
        bool alignInside;
        float balloonWidth;
        Vector expected;
    };
    // Balloon W x 31 beside a 100 x 40 component: (w - W) / 2 and (h - H) / 2 are truncated
    // toward zero, so an odd difference of -21 gives -10, not -11.
    const Case cases[] = {
        {0, false, 61, {19, -41}},   {1, false, 61, {110, 4}},   {2, false, 61, {19, 50}},
        {3, false, 61, {-71, 4}},    {4, false, 61, {19, 4}},    {5, false, 61, {-71, -41}},
        {6, false, 61, {110, -41}},  {7, false, 61, {-71, 50}},  {8, false, 61, {110, 50}},
        {1, true, 61, {39, 4}},      {3, true, 61, {0, 4}},      {5, true, 61, {0, -41}},
        {6, true, 61, {39, -41}},    {7, true, 61, {0, 50}},     {8, true, 61, {39, 50}},
        {0, true, 61, {19, -41}},    {0, false, 121, {-10, -41}}, {4, false, 121, {-10, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + (c.alignInside ? " inside" : "") + " W " +
                     std::to_string(c.balloonWidth));
        Vector offset;
        ASSERT_TRUE(ToolTip::computeOffset(c.type, Vector(c.balloonWidth, 31.0f), Vector(100.0f, 40.0f),
                                           c.alignInside, offset));
        EXPECT_EQ(offset, c.expected);
    }
    Vector untouched(7.0f, 7.0f);
    EXPECT_FALSE(ToolTip::computeOffset(9, Vector(61, 31), Vector(100, 40), false, untouched));
    EXPECT_FALSE(ToolTip::computeOffset(-1, Vector(61, 31), Vector(100, 40), false, untouched));
    EXPECT_EQ(untouched, Vector(7.0f, 7.0f));
}

TEST(ToolTipPlacementTest, EdgeShiftBringsBalloonsInsideTheArea) {
    struct Case {
        const char* name;
        Rectangle frame;
        Vector shift;
    };
    const Rectangle area(20.0f, 30.0f, 760.0f, 540.0f);
    const Case cases[] = {
        {"inside", {100, 100, 50, 20}, {0, 0}},
        {"past the left", {-50, 100, 60, 20}, {70, 0}},
        {"past the right", {770, 100, 60, 20}, {-50, 0}},
        {"past the top", {100, 10, 50, 30}, {0, 20}},
        {"past the bottom", {100, 560, 50, 30}, {0, -20}},
        {"past a corner", {-5, 550, 50, 30}, {25, -10}},
        {"wider, starting inside", {100, 100, 800, 20}, {-80, 0}},
        {"wider, starting outside", {-10, 100, 800, 20}, {30, 0}},
        {"taller", {100, 200, 50, 600}, {0, -170}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToolTip::computeEdgeShift(c.frame, area), c.shift);
    }
}

using ToolTipTest = ToolTipScreenTest;

TEST_F(ToolTipTest, BalloonSitsBesideItsComponentAtEveryPlace) {
    // The tool tip's own place in the view is taken off the balloon's.
    toolTip->setPosition(40.0f, 25.0f, true);
    const String text(U"Tip");
    const Vector measured = measuredTip(text);
    ASSERT_GT(measured.x, 0.0f);
    const float W = measured.x + 10.0f;
    const float H = measured.y + 10.0f;
    const float centreX = 300.0f + std::trunc((100.0f - W) / 2.0f);
    const float centreY = 200.0f + std::trunc((40.0f - H) / 2.0f);
    const float leftX = 300.0f - 10.0f - W;
    const float rightX = 410.0f;
    const float aboveY = 200.0f - 10.0f - H;
    const float belowY = 250.0f;
    const Vector expected[] = {{centreX, aboveY}, {rightX, centreY}, {centreX, belowY},
                               {leftX, centreY},  {centreX, centreY}, {leftX, aboveY},
                               {rightX, aboveY},  {leftX, belowY},   {rightX, belowY}};
    for (int type = 0; type < 9; ++type) {
        SCOPED_TRACE(type);
        toolTip->showToolTip(targetWeak(), text, type, false, false, false, 0.0f);
        const ToolTipEntry* entry = toolTip->findEntry(target);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->balloon->getParent(), toolTip);
        EXPECT_EQ(entry->label->getParent(), entry->balloon);
        EXPECT_EQ(entry->balloon->getSize(), Vector(W, H));
        EXPECT_EQ(entry->balloon->getPosition(), expected[type] - Vector(40.0f, 25.0f));
        EXPECT_EQ(entry->label->getPosition(), Vector(5.0f, (H - entry->label->getHeight()) / 2.0f));
        EXPECT_EQ(entry->label->getLabelType(), TextControlBase::kLabelTypeNormal);
        EXPECT_EQ(entry->label->getFontSize(), 22.0f);
        EXPECT_EQ(entry->label->getTextColor(), Color(255, 255, 255, 255));
        EXPECT_FLOAT_EQ(entry->balloon->getAlpha(), 0.8f);
        EXPECT_FLOAT_EQ(entry->label->getAlpha(), 0.8f);
        EXPECT_FLOAT_EQ(entry->balloon->getCornerSize(Control::kSideLeft), 12.0f);
        toolTip->hideToolTip(target, false, 0.0f);
        EXPECT_EQ(toolTip->getEntryCount(), 0u);
        EXPECT_EQ(toolTip->getChildCount(), 0);
    }
    // Balloons never take touches: the hit test stops at the tool tip.
    EXPECT_TRUE(toolTip->isChildHitTestDisabled());
}

TEST_F(ToolTipTest, BalloonsAreMovedBackInsideTheVisibleArea) {
    view->setSafeAreaInset(Control::kSideLeft, 20.0f);
    view->setSafeAreaInset(Control::kSideTop, 30.0f);
    const String text(U"Tip");
    const Vector measured = measuredTip(text);
    const float W = measured.x + 10.0f;
    const float H = measured.y + 10.0f;

    // At the left edge, placed to the left: moved right until it meets the inset area.
    target->setPosition(0.0f, 250.0f, true);
    toolTip->showToolTip(targetWeak(), text, static_cast<int>(LayoutAlignment::Left), false, false, false, 0.0f);
    EXPECT_EQ(balloonOf(target)->getPosition(), Vector(20.0f, 250.0f + std::trunc((40.0f - H) / 2.0f)));
    toolTip->hideToolTip(target, false, 0.0f);

    // At the top, placed above: moved down below the top inset.
    target->setPosition(300.0f, 0.0f, true);
    toolTip->showToolTip(targetWeak(), text, static_cast<int>(LayoutAlignment::Top), false, false, false, 0.0f);
    EXPECT_EQ(balloonOf(target)->getPosition(), Vector(300.0f + std::trunc((100.0f - W) / 2.0f), 30.0f));
    toolTip->hideToolTip(target, false, 0.0f);

    // At the right edge, placed to the right and below: moved left and up.
    target->setPosition(760.0f, 580.0f, true);
    toolTip->showToolTip(targetWeak(), text, static_cast<int>(LayoutAlignment::RightBottom), false, false, false,
                         0.0f);
    EXPECT_EQ(balloonOf(target)->getPosition(), Vector(800.0f - W, 600.0f - H));

    // Each layout places the balloon again, so it follows its component.
    target->setPosition(400.0f, 300.0f, true);
    toolTip->setNeedsLayout(true);
    toolTip->layoutIfNeeded();
    EXPECT_EQ(balloonOf(target)->getPosition(), Vector(510.0f, 350.0f));
}

TEST_F(ToolTipTest, TextWiderThanTheAreaShrinksAndStartsAtTheLeftEdge) {
    view->setSize(200.0f, 600.0f, true);
    const String text(U"A tool tip far wider than the screen it is shown on");
    const Vector measured = measuredTip(text);
    ASSERT_GT(measured.x, 190.0f);
    toolTip->showToolTip(targetWeak(), text, static_cast<int>(LayoutAlignment::Bottom), false, false, false, 0.0f);
    const ToolTipEntry* entry = toolTip->findEntry(target);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->label->getLabelType(), TextControlBase::kLabelTypeSmall);
    EXPECT_EQ(entry->balloon->getSize(), Vector(measured.x + 10.0f, measured.y + 10.0f));
    EXPECT_EQ(entry->balloon->getPosition(), Vector(0.0f, 250.0f));
}

TEST_F(ToolTipTest, OutsideAScreenBalloonsAreNeitherKeptInsideNorFaded) {
    // No screen: the monitor stands in for the visible area and there is no edge rule; no
    // animation manager: fades are skipped instead of never ending.
    ToolTip lone(9);
    Control owner(1, -100.0f, -100.0f, 40.0f, 20.0f);
    const String text(U"Tip");
    const Vector measured = measuredTip(text);
    lone.showToolTip(owner.getWeak<Component>(), text, static_cast<int>(LayoutAlignment::Left), true, false, false,
                     0.0f);
    const ToolTipEntry* entry = lone.findEntry(&owner);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->balloon->getPosition(),
              Vector(-110.0f - measured.x - 10.0f, -100.0f + std::trunc((20.0f - measured.y - 10.0f) / 2.0f)));
    EXPECT_FLOAT_EQ(entry->balloon->getAlpha(), 0.8f);
    EXPECT_EQ(entry->balloon->getAnimation(), nullptr);
    lone.hideToolTip(&owner, true, 0.0f);
    EXPECT_EQ(lone.getEntryCount(), 0u);
    EXPECT_EQ(lone.getChildCount(), 0);
}

TEST_F(ToolTipTest, FadesInAndADelayedHideRemovesWithoutFading) {
    toolTip->showToolTip(targetWeak(), String(U"Tip"), 0, true, false, false, 0.0f);
    Component* balloon = balloonOf(target);
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->getTag(), ToolTip::kFirstBalloonId);
    EXPECT_FLOAT_EQ(balloon->getAlpha(), 0.0f);
    ASSERT_NE(balloon->getAnimation(), nullptr);
    EXPECT_EQ(balloon->getAnimation()->getId(), ToolTip::kFirstBalloonId | ToolTip::kFadeInTagBit);
    step(1.25);
    EXPECT_NEAR(balloon->getAlpha(), 0.4f, 1e-4);
    frames(1.5);
    EXPECT_FLOAT_EQ(balloon->getAlpha(), 0.8f);
    EXPECT_EQ(timers.latest(), nullptr);

    toolTip->hideToolTip(target, false, 0.5f);
    Timer* first = timers.latest();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getId(), ToolTip::kFirstBalloonId);
    EXPECT_DOUBLE_EQ(first->getInterval(), 0.5);
    EXPECT_FALSE(first->getIsRepeat());
    // A second call starts the delay again with a new timer.
    toolTip->hideToolTip(target, false, 0.5f);
    Timer* second = timers.latest();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(toolTip->findEntry(target)->hideTimer.get(), second);
    EXPECT_EQ(toolTip->getChildCount(), 1);
    EXPECT_FALSE(toolTip->findEntry(target)->isHiding);

    const Weak<Component> balloonWeak = balloon->getWeak<Component>();
    second->fire();
    EXPECT_EQ(toolTip->findEntry(target), nullptr);
    EXPECT_EQ(toolTip->getChildCount(), 0);
    EXPECT_EQ(balloonWeak.get(), nullptr);
    EXPECT_EQ(timers.latest(), nullptr);
    runMainThreadTasks();
}

TEST_F(ToolTipTest, AnimatedHideFadesOutAndDeletesTheBalloonAfterTheCallback) {
    toolTip->showToolTip(targetWeak(), String(U"Tip"), 0, false, false, false, 0.0f);
    Component* balloon = balloonOf(target);
    ASSERT_NE(balloon, nullptr);
    EXPECT_FLOAT_EQ(balloon->getAlpha(), 0.8f);
    const Weak<Component> balloonWeak = balloon->getWeak<Component>();
    toolTip->hideToolTip(target, true, 0.0f);
    EXPECT_TRUE(toolTip->findEntry(target)->isHiding);
    EXPECT_EQ(balloon->getAnimation()->getId(), ToolTip::kFirstBalloonId | ToolTip::kFadeOutTagBit);
    // Hiding again while fading out changes nothing.
    toolTip->hideToolTip(target, true, 0.0f);
    step(1.25);
    EXPECT_NEAR(balloon->getAlpha(), 0.4f, 1e-4);
    frames(1.5);
    EXPECT_EQ(toolTip->findEntry(target), nullptr);
    EXPECT_EQ(toolTip->getChildCount(), 0);
    ASSERT_NE(balloonWeak.get(), nullptr);
    EXPECT_FLOAT_EQ(balloonWeak.get()->getAlpha(), 0.0f);
    runMainThreadTasks();
    EXPECT_EQ(balloonWeak.get(), nullptr);
}

TEST_F(ToolTipTest, AutomaticHideAfterAFadeInAlwaysFadesOut) {
    toolTip->showToolTip(targetWeak(), String(U"Tip"), 0, true, true, false, 2.0f);
    EXPECT_EQ(timers.latest(), nullptr);
    frames(1.5);
    Timer* timer = timers.latest();
    ASSERT_NE(timer, nullptr);
    EXPECT_DOUBLE_EQ(timer->getInterval(), 2.0);
    EXPECT_TRUE(toolTip->findEntry(target)->animatedHide);
    timer->fire();
    EXPECT_TRUE(toolTip->findEntry(target)->isHiding);
    frames(4.0);
    EXPECT_EQ(toolTip->getEntryCount(), 0u);
    runMainThreadTasks();

    // Without a fade-in the automatic hide starts at once and fades only when asked to.
    toolTip->showToolTip(targetWeak(), String(U"Tip"), 0, false, true, false, 1.0f);
    timer = timers.latest();
    ASSERT_NE(timer, nullptr);
    EXPECT_DOUBLE_EQ(timer->getInterval(), 1.0);
    EXPECT_FALSE(toolTip->findEntry(target)->animatedHide);
    timer->fire();
    EXPECT_EQ(toolTip->getEntryCount(), 0u);
    toolTip->showToolTip(targetWeak(), String(U"Tip"), 0, false, true, false, 0.0f);
    EXPECT_EQ(toolTip->getEntryCount(), 0u);
    runMainThreadTasks();
}

TEST_F(ToolTipTest, ShowingAgainKeepsAVisibleBalloonAndReplacesAFadingOne) {
    auto second = std::make_unique<Control>(4, 100.0f, 100.0f, 50.0f, 30.0f);
    Control* other = second.get();
    view->addChild(std::move(second));
    toolTip->showToolTip(targetWeak(), String(U"one"), 2, false, false, false, 0.0f);
    toolTip->showToolTip(other->getWeak<Component>(), String(U"two"), 2, false, false, false, 0.0f);
    Component* first = balloonOf(target);
    EXPECT_EQ(toolTip->indexOfChild(first), 0);
    toolTip->hideToolTip(target, false, 0.5f);

    // Visible: same balloon, new text, drawn on top, hide cancelled, no fade and the
    // first position type kept.
    toolTip->showToolTip(targetWeak(), String(U"three"), 0, true, false, false, 0.0f);
    const ToolTipEntry* entry = toolTip->findEntry(target);
    EXPECT_EQ(entry->balloon, first);
    EXPECT_EQ(entry->label->getText(), String(U"three"));
    EXPECT_EQ(toolTip->indexOfChild(first), 1);
    EXPECT_EQ(entry->hideTimer, nullptr);
    EXPECT_EQ(timers.latest(), nullptr);
    EXPECT_FLOAT_EQ(first->getAlpha(), 0.8f);
    EXPECT_EQ(entry->positionType, 2);
    EXPECT_EQ(first->getY(), 250.0f);

    // Fading out: the old balloon goes at once and a new one fades in.
    toolTip->hideToolTip(target, true, 0.0f);
    toolTip->showToolTip(targetWeak(), String(U"four"), 0, true, false, false, 0.0f);
    entry = toolTip->findEntry(target);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry->balloon->getTag(), ToolTip::kFirstBalloonId);
    EXPECT_FALSE(entry->isHiding);
    EXPECT_FLOAT_EQ(entry->balloon->getAlpha(), 0.0f);
    EXPECT_EQ(toolTip->getChildCount(), 2);
    EXPECT_EQ(toolTip->indexOfChild(first), -1);
    EXPECT_EQ(entry->positionType, 0);
    runMainThreadTasks();
}

// Reaches the balloon numbering the way a long-running screen would after many balloons.
class NumberedToolTip : public ToolTip {
public:
    using ToolTip::ToolTip;
    void setCounter(uint32_t value) { balloonCounter = value; }
};

TEST_F(ToolTipTest, BalloonIdsPastTwentyEightBitsStillEndTheirFades) {
    auto numbered = std::make_unique<NumberedToolTip>(8);
    NumberedToolTip* tip = numbered.get();
    view->addChild(std::move(numbered));
    tip->setCounter(ToolTip::kLastBalloonCounter);
    tip->showToolTip(targetWeak(), String(U"Tip"), 0, true, true, true, 1.0f);
    EXPECT_EQ(tip->findEntry(target)->balloon->getTag(), 0x10000 + 0xFFFFFFF);
    frames(1.5);
    // The end of the fade-in was matched to its balloon: the automatic hide is pending.
    ASSERT_NE(timers.latest(), nullptr);
    timers.latest()->fire();
    frames(2.5);
    EXPECT_EQ(tip->getEntryCount(), 0u);
    tip->showToolTip(targetWeak(), String(U"Tip"), 0, false, false, false, 0.0f);
    EXPECT_EQ(tip->findEntry(target)->balloon->getTag(), ToolTip::kFirstBalloonId);
    runMainThreadTasks();
}

TEST_F(ToolTipTest, ADelayedHideFiringDuringTheFadeOutEndsItAndOutlivesItsCallback) {
    toolTip->showToolTip(targetWeak(), String(U"Tip"), 0, false, false, false, 0.0f);
    toolTip->hideToolTip(target, false, 0.5f);
    toolTip->hideToolTip(target, true, 0.0f);
    EXPECT_TRUE(toolTip->findEntry(target)->isHiding);
    Timer* timer = timers.latest();
    ASSERT_NE(timer, nullptr);
    step(1.1);
    timer->fire();
    EXPECT_EQ(toolTip->getEntryCount(), 0u);
    EXPECT_EQ(toolTip->getChildCount(), 0);
    EXPECT_FALSE(timer->isRunning());
    runMainThreadTasks();
}

TEST_F(ToolTipTest, DestroyingTheToolTipStopsItsFadesAndTimers) {
    auto second = std::make_unique<Control>(4, 100.0f, 100.0f, 50.0f, 30.0f);
    Control* other = second.get();
    view->addChild(std::move(second));
    // The first fades in and would fade out right after: its end must start nothing more.
    toolTip->showToolTip(targetWeak(), String(U"one"), 0, true, true, true, 0.0f);
    toolTip->showToolTip(other->getWeak<Component>(), String(U"two"), 0, false, false, false, 0.0f);
    toolTip->hideToolTip(other, true, 0.0f);
    step(1.1);
    // Out of the screen first, so that its animations are no longer its manager's to stop.
    std::unique_ptr<Component> removed = view->removeChild(toolTip);
    ASSERT_NE(removed, nullptr);
    removed.reset();
    EXPECT_EQ(timers.latest(), nullptr);
    frames(2.0);
    runMainThreadTasks();
    EXPECT_EQ(view->getAnimationManager()->getCount(), 0u);
}

class SegmentEnterLeave : public SegmentControlEventListener {
public:
    void onSegmentControlSegmentChanged(SegmentControl*, int, int, bool) override {}
    void onSegmentControlSegmentTouchEnter(SegmentControl*, int id, PointerPosition) override {
        log.push_back("enter " + std::to_string(id));
    }
    void onSegmentControlSegmentTouchLeave(SegmentControl*, int id, PointerPosition) override {
        log.push_back("leave " + std::to_string(id));
    }
    std::vector<std::string> log;
};

TEST_F(ToolTipTest, ASegmentShowsItsToolTipWhileHeld) {
    auto made = std::make_unique<SegmentControl>(20, 100.0f, 100.0f, 300.0f, 30.0f);
    SegmentControl* segments = made.get();
    view->addChild(std::move(made));
    SegmentEnterLeave events;
    segments->eventListener = &events;
    const PointerPosition at = basicControlPointer({5.0f, 5.0f}, {5.0f, 5.0f});

    // Before a tool tip is prepared, touches only reach the listener.
    segments->addSegmentWithIcon(1, 170, String(U"Pen"), true);
    segments->addSegment(2, String(U"Text"), true);
    segments->layoutIfNeeded();
    segments->onButtonTouchEnter(segments->getButton(0), at);
    segments->onButtonTouchLeave(segments->getButton(0), at);
    EXPECT_EQ(segments->getToolTip(), nullptr);

    const int before = view->getChildCount();
    segments->prepareToolTip(view.get(), 77);
    segments->prepareToolTip(view.get(), 78);
    EXPECT_EQ(view->getChildCount(), before + 1);
    ToolTip* tip = segments->getToolTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->getTag(), 77);

    SegmentControlButton* pen = segments->getButton(0);
    segments->onButtonTouchEnter(pen, at);
    const ToolTipEntry* entry = tip->findEntry(pen);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->label->getText(), String(U"Pen"));
    EXPECT_EQ(entry->positionType, static_cast<int>(LayoutAlignment::Top));
    EXPECT_FLOAT_EQ(entry->balloon->getAlpha(), 0.0f);
    EXPECT_EQ(absoluteOf(*entry->balloon).y, 100.0f - 10.0f - entry->balloon->getHeight());
    frames(1.5);
    EXPECT_FLOAT_EQ(entry->balloon->getAlpha(), 0.8f);

    // A segment without tool-tip text shows none.
    segments->onButtonTouchEnter(segments->getButton(1), at);
    EXPECT_EQ(tip->findEntry(segments->getButton(1)), nullptr);

    segments->onButtonTouchLeave(pen, at);
    ASSERT_NE(tip->findEntry(pen), nullptr);
    EXPECT_TRUE(tip->findEntry(pen)->isHiding);
    frames(2.5);
    EXPECT_EQ(tip->findEntry(pen), nullptr);
    EXPECT_EQ(events.log,
              (std::vector<std::string>{"enter 1", "leave 1", "enter 1", "enter 2", "leave 1"}));

    // A segment control that goes while its tool tip is shown takes the balloon with it.
    segments->onButtonTouchEnter(pen, at);
    EXPECT_EQ(tip->getEntryCount(), 1u);
    std::unique_ptr<Component> gone = view->removeChild(segments);
    gone.reset();
    EXPECT_EQ(tip->getEntryCount(), 0u);
    EXPECT_EQ(tip->getChildCount(), 0);
    runMainThreadTasks();
}

}  // namespace
}  // namespace brelo::test
