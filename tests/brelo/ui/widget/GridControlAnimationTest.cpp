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

// Ten items of 100 x 100, three per row, in a 300 x 300 grid on a screen whose clock the
// test runs: rows 0 to 2 (items 0 to 8) are visible.
class GridControlAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto made = std::make_unique<GridControl>(1);
        grid = made.get();
        grid->setSize(300.0f, 300.0f, false);
        grid->setItemsPerLine(3);
        screen.addChild(std::move(made));
        grid->setItemListener(&items, true);
        grid->setEventListener(&items);
        grid->layoutIfNeeded();
    }

    void frame(double t) {
        timers.advanceTo(t);
        screen.getAnimationManager()->executeAnimations(t);
    }
    size_t count(const std::string& word) const {
        size_t n = 0;
        for (const std::string& line : items.log) {
            n += line.find(word) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    void expectEveryItemInItsCell() {
        grid->forEachItem([&](int index, GridControl::ItemInfo*, Component* item) {
            EXPECT_EQ(grid->getCellOrigin(index), item->getPosition()) << index;
            EXPECT_EQ(Vector(100.0f, 100.0f), item->getSize()) << index;
            EXPECT_TRUE(item->isVisible()) << index;
        });
    }

    ClockTimerService timers;
    TestScreen screen;
    TestGridItems items{10};
    GridControl* grid = nullptr;
};

TEST_F(GridControlAnimationTest, RemovingItemThreeShrinksItThenSlidesTheRestBack) {
    items.afterAnimation = {0, 1, 2, 4, 5, 6, 7, 8, 9};
    const std::vector<int> removed{3};
    Component* three = grid->getItemComponent(3);
    ASSERT_TRUE(grid->startAddRemoveAnimation(nullptr, &removed));
    EXPECT_EQ(1, grid->getAddRemovePhase());
    EXPECT_TRUE(grid->isTouchEventRefused(1));
    three = grid->getItemComponent(3);
    frame(100.1);
    EXPECT_EQ(Vector(50.0f, 50.0f), three->getSize());
    EXPECT_EQ(Vector(25.0f, 125.0f), three->getPosition());
    frame(100.2);
    frame(100.2);
    EXPECT_EQ(2, grid->getAddRemovePhase());
    // Item 9 entered from below for the slide into cell 8.
    ASSERT_NE(nullptr, grid->getItemComponent(9));
    frame(100.3);
    EXPECT_EQ(Vector(50.0f, 100.0f), grid->getItemComponent(4)->getPosition());
    EXPECT_EQ(Vector(100.0f, 250.0f), grid->getItemComponent(9)->getPosition());
    EXPECT_EQ(0u, count("addRemoveFinished"));
    frame(100.4);
    frame(100.4);
    EXPECT_EQ(0, grid->getAddRemovePhase());
    EXPECT_EQ(1u, count("addRemoveFinished + -3,"));
    EXPECT_EQ(9, grid->getItemCount());
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9}), TestGridItems::shownValues(*grid));
    expectEveryItemInItsCell();
    frame(100.6);
    frame(100.6);
    EXPECT_EQ(1u, count("addRemoveFinished"));
}

TEST_F(GridControlAnimationTest, AddingAtZeroSlidesTheSurvivorsForwardThenGrowsTheNewItem) {
    // The combined sequence: the new item first, then the ten survivors.
    items.values = {100, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    items.sizes.assign(11, Vector(100.0f, 100.0f));
    items.afterAnimation = items.values;
    const std::vector<int> added{0};
    ASSERT_TRUE(grid->startAddRemoveAnimation(&added, nullptr));
    EXPECT_EQ(2, grid->getAddRemovePhase());
    // The survivor at index 1 starts in its old cell 0.
    EXPECT_EQ(Vector(0.0f, 0.0f), grid->getItemComponent(1)->getPosition());
    EXPECT_EQ(Vector(0.0f, 0.0f), grid->getItemComponent(0)->getSize());
    frame(100.1);
    EXPECT_EQ(Vector(50.0f, 0.0f), grid->getItemComponent(1)->getPosition());
    frame(100.2);
    frame(100.2);
    EXPECT_EQ(3, grid->getAddRemovePhase());
    frame(100.3);
    EXPECT_EQ(Vector(50.0f, 50.0f), grid->getItemComponent(0)->getSize());
    EXPECT_EQ(Vector(25.0f, 25.0f), grid->getItemComponent(0)->getPosition());
    frame(100.4);
    frame(100.4);
    EXPECT_EQ(0, grid->getAddRemovePhase());
    EXPECT_EQ(1u, count("addRemoveFinished +0, -"));
    EXPECT_EQ((std::vector<int>{100, 0, 1, 2, 3, 4, 5, 6, 7}), TestGridItems::shownValues(*grid));
    expectEveryItemInItsCell();
}

TEST_F(GridControlAnimationTest, ALayoutDuringTheAnimationEndsItWithEveryItemInItsFinalCell) {
    items.afterAnimation = {0, 1, 2, 4, 5, 6, 7, 8, 9};
    const std::vector<int> removed{3};
    ASSERT_TRUE(grid->startAddRemoveAnimation(nullptr, &removed));
    frame(100.1);
    grid->setNeedsLayout(true);
    grid->layoutIfNeeded();
    EXPECT_EQ(0, grid->getAddRemovePhase());
    EXPECT_EQ(1u, count("addRemoveFinished"));
    expectEveryItemInItsCell();
    EXPECT_EQ((std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9}), TestGridItems::shownValues(*grid));
    // The cut-short animations no longer report to the grid.
    frame(100.5);
    frame(100.5);
    EXPECT_EQ(1u, count("addRemoveFinished"));
    EXPECT_FALSE(grid->isTouchEventRefused(1));
}

TEST_F(GridControlAnimationTest, AGatherFadesAndPullsEveryItemButTheExcludedAndComesBack) {
    grid->addGatherExcludedIndex(4);
    ASSERT_TRUE(grid->startGatherAnimation(false, Vector(10.0f, 20.0f), 1.0f, 0.0f, EaseType::Linear, {}, 0.0f));
    frame(100.1);
    EXPECT_FLOAT_EQ(0.5f, grid->getGatherProgress());
    EXPECT_FLOAT_EQ(0.5f, grid->getItemComponent(0)->getAlpha());
    EXPECT_FLOAT_EQ(1.0f, grid->getItemComponent(4)->getAlpha());
    frame(100.2);
    frame(100.2);
    EXPECT_EQ(nullptr, grid->getGatherAnimation());
    grid->layoutIfNeeded();
    EXPECT_FLOAT_EQ(1.0f, grid->getGatherProgress());
    EXPECT_FLOAT_EQ(0.0f, grid->getItemComponent(8)->getAlpha());
    EXPECT_EQ(Vector(10.0f, 20.0f), grid->getItemComponent(8)->getPosition());
    ASSERT_TRUE(grid->startGatherAnimation(true, Vector(10.0f, 20.0f), 1.0f, 0.0f, EaseType::Linear, {}, 1.0f));
    frame(100.3);
    frame(100.45);
    frame(100.45);
    grid->layoutIfNeeded();
    EXPECT_FLOAT_EQ(0.0f, grid->getGatherProgress());
    EXPECT_FLOAT_EQ(1.0f, grid->getItemComponent(8)->getAlpha());
    expectEveryItemInItsCell();
}

TEST_F(GridControlAnimationTest, ARemovalEndingDuringAGatherDoesNotStartTheNextPhaseEarly) {
    items.afterAnimation = {0, 1, 2, 4, 5, 6, 7, 8, 9};
    const std::vector<int> removed{3};
    ASSERT_TRUE(grid->startAddRemoveAnimation(nullptr, &removed));
    frame(100.1);
    // The gather ends 0.2 seconds later, during the slide.
    ASSERT_TRUE(grid->startGatherAnimation(false, Vector(), 1.0f, 1.0f, EaseType::Linear, {}, 0.0f));
    frame(100.2);
    frame(100.2);
    ASSERT_EQ(2, grid->getAddRemovePhase());
    frame(100.3);
    frame(100.3);
    EXPECT_EQ(nullptr, grid->getGatherAnimation());
    EXPECT_EQ(2, grid->getAddRemovePhase());
    EXPECT_EQ(0u, count("addRemoveFinished"));
    frame(100.4);
    frame(100.4);
    EXPECT_EQ(1u, count("addRemoveFinished"));
}

}  // namespace
}  // namespace brelo::test
