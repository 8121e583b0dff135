#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/component/AnimationManager.h"
#include "brelo/ui/widget/GridControl.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"
#include "tests/brelo/ui/widget/GridTestSupport.h"

namespace brelo::test {
namespace {

// A 300 x 300 grid of 100 x 100 items, three per row, on a screen whose clock and timers
// the test runs by hand. Touches go through the screen's own pointer handling.
class GridControlDragTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<GridControl>(1);
        grid = made.get();
        grid->setSize(300.0f, 300.0f, false);
        grid->setItemsPerLine(3);
        screen.addChild(std::move(made));
        grid->setItemListener(&items, true);
        grid->setEventListener(&items);
        grid->setIsDragEnabled(true);
        grid->layoutIfNeeded();
    }

    // One finger's sample, carrying the position of its previous sample as the platform does.
    PointerInformation sample(float x, float y, double time, int buttons) {
        PointerInformation info = batch({{1, x, y, buttons}}, time);
        PointerInformation result;
        PointerPosition p = info.get(0);
        p.previousPosition = last;
        last = Vector(x, y);
        result.add(p);
        return result;
    }
    void begin(float x, float y, double time) {
        timers.advanceTo(time);
        last = Vector(x, y);
        screen.beginPointers(sample(x, y, time, View::kPrimaryButtonBit), time);
    }
    void move(float x, float y, double time) {
        timers.advanceTo(time);
        screen.movePointers(sample(x, y, time, View::kPrimaryButtonBit), time);
    }
    void end(float x, float y, double time) {
        timers.advanceTo(time);
        screen.endPointers(sample(x, y, time, 0), time);
    }
    void cancel(float x, float y, double time) {
        timers.advanceTo(time);
        screen.cancelPointers(sample(x, y, time, 0), time);
    }
    // Frames of the screen's animations up to the given time, sixty a second.
    void frames(double until) {
        AnimationManager* manager = screen.getAnimationManager();
        for (double t = viewTestNow; t <= until + 1e-9; t += 1.0 / 60.0) {
            timers.advanceTo(t);
            manager->executeAnimations(t);
        }
        timers.advanceTo(until);
        manager->executeAnimations(until);
        manager->executeAnimations(until);
    }
    // Long-presses the centre of an item and waits for the hand-over.
    void pickUp(float x, float y, double time = 101.0) {
        begin(x, y, time);
        timers.advanceTo(time + 0.5);
    }
    std::vector<std::string> logWith(const std::string& word) const {
        std::vector<std::string> result;
        for (const std::string& line : items.log) {
            if (line.find(word) != std::string::npos) {
                result.push_back(line);
            }
        }
        return result;
    }

    ClockTimerService timers;
    TestScreen screen;
    Vector last;
    TestGridItems items{20};
    GridControl* grid = nullptr;
};

TEST_F(GridControlDragTest, ALongPressOfHalfASecondStartsTheDrag) {
    struct Case {
        double release;
        bool drags;
    };
    for (const Case& c : {Case{0.49, false}, Case{0.5, true}}) {
        SCOPED_TRACE(c.release);
        items.log.clear();
        const double start = viewTestNow + 1.0;
        begin(250.0f, 50.0f, start);
        timers.advanceTo(start + c.release);
        EXPECT_EQ(c.drags, grid->getDraggedItem() != nullptr);
        EXPECT_EQ(c.drags ? 1u : 0u, logWith("dragStarted 2").size());
        EXPECT_EQ(c.drags, grid->getAutoScrollTimer()->isRunning());
        end(250.0f, 50.0f, start + c.release);
        frames(start + 1.0);
        EXPECT_EQ(nullptr, grid->getDraggedItem());
    }
}

TEST_F(GridControlDragTest, DraggingTwoOntoFiveReordersAndDropsInTheListenersOrder) {
    pickUp(250.0f, 50.0f);
    ASSERT_NE(nullptr, grid->getDraggedItem());
    EXPECT_TRUE(grid->isPointerHandOver() == false);
    move(250.0f, 100.0f, 101.6);
    move(250.0f, 150.0f, 101.7);
    EXPECT_EQ(5, grid->getDragIndex());
    EXPECT_TRUE(grid->isShiftAnimating());
    end(250.0f, 150.0f, 101.8);
    EXPECT_TRUE(grid->isDropAnimating());
    EXPECT_NE(nullptr, grid->getDraggedItem());
    frames(102.2);
    EXPECT_EQ((std::vector<std::string>{"dragStarted 2", "placeholder 2", "moved 2 5", "dropped 2 5",
                                        "dragEnded released", "dragEnded discarded", "dropAnimationEnded"}),
              items.log);
    grid->layoutIfNeeded();
    EXPECT_EQ((std::vector<int>{0, 1, 3, 4, 5, 2, 6, 7, 8}), TestGridItems::shownValues(*grid));
    EXPECT_EQ(nullptr, grid->getDraggedItem());
    EXPECT_TRUE(grid->isScrollEnabled());
}

TEST_F(GridControlDragTest, ACancelledDragSendsTheMoveBackAndRestoresTheOrderAtOnce) {
    grid->setScrollOffset(Vector(0.0f, 50.0f), false, true);
    pickUp(250.0f, 20.0f);
    ASSERT_NE(nullptr, grid->getDraggedItem());
    const int start = grid->getDragStartIndex();
    move(250.0f, 70.0f, 101.6);
    move(250.0f, 120.0f, 101.7);
    ASSERT_NE(start, grid->getDragIndex());
    const int moved = grid->getDragIndex();
    cancel(250.0f, 120.0f, 101.8);
    EXPECT_EQ((std::vector<std::string>{"moved " + std::to_string(moved) + " " + std::to_string(start),
                                        "dragEnded discarded"}),
              std::vector<std::string>(items.log.end() - 2, items.log.end()));
    grid->layoutIfNeeded();
    EXPECT_EQ(Vector(0.0f, 50.0f), grid->getScrollOffset());
    const std::vector<int> shown = TestGridItems::shownValues(*grid);
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i - 1] + 1, shown[i]);
    }
    EXPECT_EQ(nullptr, grid->getDraggedItem());
}

TEST_F(GridControlDragTest, TheReorderWaitsForItsDelayOverTheSameTarget) {
    grid->setReorderDelay(0.25);
    pickUp(250.0f, 50.0f);
    move(250.0f, 150.0f, 102.0);
    timers.advanceTo(102.24);
    EXPECT_EQ(2, grid->getDragIndex());
    // Moving on to another target before the delay resets the clock.
    move(150.0f, 150.0f, 102.24);
    move(150.0f, 151.0f, 102.25);
    EXPECT_EQ(2, grid->getDragIndex());
    timers.advanceTo(102.48);
    EXPECT_EQ(2, grid->getDragIndex());
    move(150.0f, 150.0f, 102.49);
    EXPECT_EQ(4, grid->getDragIndex());
    EXPECT_EQ((std::vector<std::string>{"moved 2 4"}), logWith("moved"));
}

TEST_F(GridControlDragTest, TheOverlapBandDecidesBetweenOntoAndBeside) {
    grid->setOverlapRatio(0.375f);
    grid->setReorderDelay(100.0);
    grid->setHoverDelay(0.25);
    pickUp(250.0f, 50.0f);
    // Item 5's slot spans 200 to 300; the band is 231.25 to 268.75.
    struct Case {
        float x;
        int mode;
        int target;
    };
    const Case cases[] = {{231.0f, 0, 4}, {231.5f, 1, 5}, {268.5f, 1, 5}, {269.0f, 0, 5}};
    double t = 102.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        move(c.x, 150.0f, t);
        EXPECT_EQ(c.mode, grid->getHoverMode());
        EXPECT_EQ(c.target, grid->getHoverTarget());
        t += 0.1;
    }
    // Back onto the item: the hover starts after its delay, not before.
    items.log.clear();
    move(250.0f, 150.0f, 103.0);
    timers.advanceTo(103.24);
    EXPECT_TRUE(logWith("hoverStarted").empty());
    move(250.0f, 151.0f, 103.25);
    EXPECT_EQ((std::vector<std::string>{"hoverStarted 5 2"}), logWith("hoverStarted"));
    move(210.0f, 151.0f, 103.3);
    EXPECT_EQ((std::vector<std::string>{"hoverEnded 5 2"}), logWith("hoverEnded"));
    EXPECT_EQ(2, grid->getDragIndex());
}

TEST_F(GridControlDragTest, EdgeZonesAskForSpeedByDepthAndNeverBeyondTheContent) {
    // Twenty items make seven rows: the largest offset is 400.
    pickUp(150.0f, 150.0f);
    ASSERT_NE(nullptr, grid->getDraggedItem());
    struct Case {
        float y;
        float speed;
    };
    for (const Case& c : {Case{300.0f, 200.0f}, Case{280.0f, 100.0f}, Case{260.0f, 0.0f}, Case{150.0f, 0.0f}}) {
        SCOPED_TRACE(c.y);
        move(150.0f, c.y, viewTestNow + 0.001);
        EXPECT_EQ(c.speed, grid->getAutoScrollVelocity().y);
    }
    // Toward the top at offset 0: nothing to scroll to.
    move(150.0f, 0.0f, viewTestNow + 0.001);
    EXPECT_EQ(0.0f, grid->getAutoScrollVelocity().y);
    // Near the end only what is left is asked for.
    grid->setScrollOffset(Vector(0.0f, 350.0f), false, true);
    move(150.0f, 300.0f, viewTestNow + 0.001);
    EXPECT_EQ(50.0f, grid->getAutoScrollVelocity().y);
    end(150.0f, 300.0f, viewTestNow + 0.001);
    frames(viewTestNow + 0.5);
}

TEST_F(GridControlDragTest, ADragStartedInAnEdgeZoneWaitsUntilThePointerLeftIt) {
    grid->setReorderDelay(100.0);
    grid->setScrollOffset(Vector(0.0f, 10.0f), false, true);
    pickUp(150.0f, 280.0f);
    ASSERT_NE(nullptr, grid->getDraggedItem());
    EXPECT_TRUE(grid->isAutoScrollEdgeBlocked(GridControl::kEdgeBottom));
    move(150.0f, 299.0f, 101.6);
    EXPECT_EQ(0.0f, grid->getAutoScrollVelocity().y);
    move(150.0f, 200.0f, 101.7);
    EXPECT_FALSE(grid->isAutoScrollEdgeBlocked(GridControl::kEdgeBottom));
    move(150.0f, 300.0f, 101.8);
    EXPECT_EQ(200.0f, grid->getAutoScrollVelocity().y);
    // The timer's steps scroll the content while the finger rests there.
    frames(102.0);
    EXPECT_GT(grid->getScrollOffset().y, 10.0f);
    end(150.0f, 300.0f, 102.0);
    frames(102.5);
}

TEST_F(GridControlDragTest, ASlideEndingDuringTheDropLeavesTheFloatingItemInFlight) {
    pickUp(250.0f, 50.0f);
    move(250.0f, 150.0f, 101.6);
    ASSERT_TRUE(grid->isShiftAnimating());
    // Released within the slide's 0.2 seconds.
    end(250.0f, 150.0f, 101.65);
    ASSERT_TRUE(grid->isDropAnimating());
    Component* floating = grid->getDraggedItem();
    ASSERT_NE(nullptr, floating);
    AnimationManager* manager = screen.getAnimationManager();
    // The slide ends first (started 0.05 seconds earlier); the drop goes on.
    timers.advanceTo(101.81);
    manager->executeAnimations(101.81);
    manager->executeAnimations(101.81);
    EXPECT_FALSE(grid->isShiftAnimating());
    EXPECT_TRUE(grid->isDropAnimating());
    EXPECT_EQ(floating, grid->getDraggedItem());
    EXPECT_TRUE(logWith("discarded").empty());
    timers.advanceTo(101.86);
    manager->executeAnimations(101.86);
    manager->executeAnimations(101.86);
    EXPECT_EQ(nullptr, grid->getDraggedItem());
    EXPECT_EQ(1u, logWith("dropAnimationEnded").size());
    EXPECT_EQ(1u, logWith("discarded").size());
}

}  // namespace
}  // namespace brelo::test
