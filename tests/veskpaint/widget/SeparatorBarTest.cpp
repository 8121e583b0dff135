#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "brelo/animation/MoveAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/input/PointerPosition.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"
#include "veskpaint/widget/SeparatorBar.h"

namespace veskpaint {
namespace {

using brelo::test::TestScreen;

class SeparatorBarTest : public ::testing::Test {
protected:
    SeparatorBar* place(float x, float left, float right) {
        auto made = std::make_unique<SeparatorBar>();
        SeparatorBar* bar = made.get();
        bar->setLeftBound(left);
        bar->setRightBound(right);
        bar->setSize(bar->getWidth(), 300.0f, false);
        bar->brelo::Control::setX(x, false);
        screen.addChild(std::move(made));
        return bar;
    }

    TestScreen screen;
};

TEST_F(SeparatorBarTest, StartsAsA48PointStripWithoutBounds) {
    SeparatorBar bar;
    EXPECT_EQ(48.0f, bar.getWidth());
    EXPECT_EQ(8.0f, bar.getMargin());
    EXPECT_EQ(-1.0f, bar.getLeftBound());
    EXPECT_EQ(-1.0f, bar.getRightBound());
    EXPECT_EQ(2, bar.getDragDirections());
    for (float x : {-500.0f, 0.0f, 12.5f, 9000.0f}) {
        EXPECT_EQ(x, bar.clampX(x));
    }
}

TEST_F(SeparatorBarTest, WithoutBoundsTheFirstMoveWidensTheTouchArea) {
    SeparatorBar* bar = place(100.0f, -1.0f, -1.0f);
    bar->setX(300.0f, true);
    // The margin grows around the same centre: 100 + 24 - 16 - 64.
    EXPECT_EQ(64.0f, bar->getMargin());
    EXPECT_EQ(160.0f, bar->getWidth());
    EXPECT_EQ(44.0f, bar->getX());
    bar->setX(300.0f, true);
    EXPECT_EQ(300.0f, bar->getX());
    EXPECT_EQ(160.0f, bar->getWidth());
}

TEST_F(SeparatorBarTest, TheStripStopsTwoPointsBeyondEachBound) {
    struct Case {
        float to;
        float expectedX;
        float expectedMargin;
    };
    // Bounds 100 and 600. Left: the strip centre (x + 24) stops at 102. Right: reaching the
    // bound widens the bar first (its centre kept), then its centre (x + 80) stops at 598.
    const Case cases[] = {{0.0f, 78.0f, 8.0f}, {1000.0f, 518.0f, 64.0f}, {300.0f, 300.0f, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        SeparatorBar* bar = place(200.0f, 100.0f, 600.0f);
        bar->setX(c.to, true);
        if (c.expectedMargin > 8.0f) {
            EXPECT_EQ(144.0f, bar->getX());
            bar->setX(c.to, true);
        }
        EXPECT_EQ(c.expectedX, bar->getX());
        EXPECT_EQ(c.expectedMargin, bar->getMargin());
        EXPECT_EQ(2.0f * c.expectedMargin + 32.0f, bar->getWidth());
    }
}

TEST_F(SeparatorBarTest, DraggingPastAnEdgeWidensItAndBackInsideNarrowsIt) {
    SeparatorBar* bar = place(10.0f, 0.0f, 400.0f);
    brelo::PointerPosition at;
    // A move 60 points left of the centre: the bar would leave the screen's edge.
    at.position = brelo::Vector(24.0f - 60.0f, 100.0f);
    bar->handleTouchMoved(at, 1.0);
    EXPECT_EQ(64.0f, bar->getMargin());
    EXPECT_EQ(160.0f, bar->getWidth());
    EXPECT_EQ(-46.0f, bar->getX());

    at.position = brelo::Vector(80.0f + 146.0f, 100.0f);
    bar->onTap(at, 2.0);
    EXPECT_EQ(8.0f, bar->getMargin());
    EXPECT_EQ(48.0f, bar->getWidth());
    EXPECT_EQ(10.0f, bar->getX());
    // Inside, a touch centres the bar on the pointer.
    at.position = brelo::Vector(34.0f, 100.0f);
    bar->handleTouchMoved(at, 3.0);
    EXPECT_EQ(20.0f, bar->getX());
}

TEST_F(SeparatorBarTest, MovingToTheOppositeSideTakesATenthOfASecondFor500Points) {
    struct Case {
        float from;
        float widenedX;
        float target;
    };
    const Case cases[] = {
        // Centred right of the middle (500): from 478 - 56 to 0 - (14 + 64), 500 points.
        {478.0f, 422.0f, -78.0f},
        // From the left half to 1000 - 160 + 64 + 14.
        {100.0f, 44.0f, 918.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        TestScreen own;
        auto made = std::make_unique<SeparatorBar>();
        SeparatorBar* bar = made.get();
        bar->setLeftBound(0.0f);
        bar->setRightBound(1000.0f);
        bar->brelo::Control::setX(c.from, false);
        own.addChild(std::move(made));
        bar->moveToOppositeSide();
        EXPECT_EQ(64.0f, bar->getMargin());
        EXPECT_EQ(c.widenedX, bar->getX());
        ASSERT_EQ(1u, own.getAnimationManager()->getCount());
        auto* move = dynamic_cast<brelo::MoveAnimation*>(own.getAnimationManager()->findAnimationById(0));
        ASSERT_NE(nullptr, move);
        EXPECT_NEAR(std::abs(c.target - c.widenedX) * SeparatorBar::kSecondsPerPoint, move->getDuration(), 1e-6);
        EXPECT_EQ(c.target, move->endPosition.x);
        EXPECT_EQ(c.widenedX, move->startPosition.x);
        own.getAnimationManager()->cancelAllAnimations();
    }
    // 500 points: a tenth of a second.
    EXPECT_NEAR(0.1, 500.0 * SeparatorBar::kSecondsPerPoint, 1e-12);
}

}  // namespace
}  // namespace veskpaint
