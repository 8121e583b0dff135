#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "brelo/ui/control/Control.h"
#include "brelo/ui/widget/GridControl.h"
#include "tests/brelo/ui/widget/GridTestSupport.h"

namespace brelo::test {
namespace {

// Ten items, three per line, in a grid of 300 x 300 without borders.
class GridControlLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.setSize(300.0f, 300.0f, false);
        grid.setItemsPerLine(3);
    }

    GridControl grid{1};
    TestGridItems items{10, Vector(50.0f, 40.0f)};
};

TEST_F(GridControlLayoutTest, TenItemsThreePerLineInBothDirections) {
    struct Case {
        int direction;
        size_t columns;
        size_t rows;
        int column7;
        int row7;
        Vector content;
    };
    const Case cases[] = {
        {GridControl::kDirectionVertical, 3, 4, 1, 2, Vector(300.0f, 4 * 40.0f)},
        {GridControl::kDirectionHorizontal, 4, 3, 2, 1, Vector(4 * 50.0f, 300.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        GridControl g(1);
        g.setSize(300.0f, 300.0f, false);
        g.setItemsPerLine(3);
        g.setScrollDirection(c.direction);
        g.setItemListener(&items, true);
        EXPECT_EQ(c.columns, g.getColumnWidths().size());
        EXPECT_EQ(c.rows, g.getRowHeights().size());
        int column = -1;
        int row = -1;
        g.getCell(7, &column, &row);
        EXPECT_EQ(c.column7, column);
        EXPECT_EQ(c.row7, row);
        EXPECT_EQ(c.content, g.getScrollContentSize());
        EXPECT_TRUE(g.areAllColumnsEqual());
        EXPECT_TRUE(g.areAllRowsEqual());
        // Cells beyond the count are left untouched.
        column = row = -5;
        g.getCell(10, &column, &row);
        EXPECT_EQ(-5, column);
        EXPECT_EQ(Vector(), g.getCellOrigin(10));
    }
}

TEST_F(GridControlLayoutTest, SpacingMarginsAndHeaderShapeTheContent) {
    grid.setRowSpacing(4.0f);
    grid.setColumnSpacing(6.0f);
    grid.setVerticalMargin(10.0f);
    grid.setHorizontalMargin(7.0f);
    grid.setItemListener(&items, true);
    // Four rows of 40 with three gaps of 4, and a margin above and below.
    EXPECT_EQ(Vector(300.0f, 20.0f + 160.0f + 12.0f), grid.getScrollContentSize());
    EXPECT_EQ(Vector(7.0f + 56.0f, 10.0f + 2 * 44.0f), grid.getCellOrigin(7));

    auto header = std::make_unique<Control>(9, 0.0f, 0.0f, 300.0f, 30.0f);
    EXPECT_NE(nullptr, grid.setHeaderControl(std::move(header)).get());
    // A second header is refused and destroyed.
    EXPECT_EQ(nullptr, grid.setHeaderControl(std::make_unique<Control>(10)).get());
    grid.reloadItems();
    EXPECT_EQ(Vector(300.0f, 30.0f + 192.0f), grid.getScrollContentSize());
    EXPECT_EQ(Vector(7.0f + 56.0f, 30.0f + 10.0f + 2 * 44.0f), grid.getCellOrigin(7));
    grid.layoutIfNeeded();
    EXPECT_EQ(Vector(0.0f, 0.0f), grid.getHeaderControl()->getPosition());
    EXPECT_EQ(300.0f, grid.getHeaderControl()->getWidth());

    // Across: the header adds its width and moves every column right.
    GridControl across(2);
    across.setSize(300.0f, 300.0f, false);
    across.setItemsPerLine(3);
    across.setScrollDirection(GridControl::kDirectionHorizontal);
    across.setHeaderControl(std::make_unique<Control>(9, 0.0f, 0.0f, 25.0f, 300.0f));
    across.setItemListener(&items, true);
    EXPECT_EQ(Vector(25.0f + 200.0f, 300.0f), across.getScrollContentSize());
    EXPECT_EQ(Vector(25.0f + 100.0f, 40.0f), across.getCellOrigin(7));
    std::unique_ptr<Control> removed = across.removeHeaderControl();
    ASSERT_NE(nullptr, removed);
    EXPECT_EQ(9, removed->getTag());
}

TEST_F(GridControlLayoutTest, ALargeItemWidensOnlyItsColumnAndRow) {
    items.sizes[4] = Vector(80.0f, 70.0f);
    items.alignments.assign(10, 4);
    grid.setItemListener(&items, true);
    EXPECT_EQ((std::vector<float>{50.0f, 80.0f, 50.0f}), grid.getColumnWidths());
    EXPECT_EQ((std::vector<float>{40.0f, 70.0f, 40.0f, 40.0f}), grid.getRowHeights());
    EXPECT_FALSE(grid.areAllColumnsEqual());
    grid.layoutIfNeeded();
    // Item 3 shares the tall row: centred in its 50 x 70 cell.
    EXPECT_EQ(Vector(0.0f, 40.0f + 15.0f), grid.getItemComponent(3)->getPosition());
    // Item 1 shares the wide column: centred in its 80 x 40 cell.
    EXPECT_EQ(Vector(50.0f + 15.0f, 0.0f), grid.getItemComponent(1)->getPosition());
    EXPECT_EQ(Vector(50.0f, 40.0f), grid.getItemComponent(1)->getSize());
    EXPECT_EQ(Vector(50.0f, 40.0f), grid.getItemComponent(4)->getPosition());
}

TEST_F(GridControlLayoutTest, AlignmentCodesPlaceAnItemInItsCell) {
    // An item of 20 x 10 in a cell of 50 x 40 (its neighbour sets the cell).
    struct Case {
        int code;
        Vector offset;
    };
    const Case cases[] = {
        {0, {15.0f, 0.0f}}, {1, {30.0f, 15.0f}}, {2, {15.0f, 30.0f}}, {3, {0.0f, 15.0f}}, {4, {15.0f, 15.0f}},
        {5, {0.0f, 0.0f}},  {6, {30.0f, 0.0f}},  {7, {0.0f, 30.0f}},  {8, {30.0f, 30.0f}}, {9, {0.0f, 0.0f}},
        {-1, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        TestGridItems small(10, Vector(50.0f, 40.0f));
        small.sizes[4] = Vector(20.0f, 10.0f);
        small.alignments.assign(10, c.code);
        GridControl g(1);
        g.setSize(300.0f, 300.0f, false);
        g.setItemsPerLine(3);
        g.setItemListener(&small, true);
        g.layoutIfNeeded();
        EXPECT_EQ(c.offset, g.getAlignmentOffset(4, 0));
        EXPECT_EQ(Vector(50.0f, 40.0f) + c.offset, g.getItemComponent(4)->getPosition());
    }
}

// Independent sums of every line and column, for the property test.
struct BruteGrid {
    std::vector<double> colStart, colSize, rowStart, rowSize;
};

BruteGrid bruteOf(GridControl& g, const TestGridItems& items, float header) {
    BruteGrid b;
    const int n = g.getItemsPerLine();
    const int count = static_cast<int>(items.sizes.size());
    const bool vertical = g.getScrollDirection() == GridControl::kDirectionVertical;
    const int lines = (count + n - 1) / n;
    b.colSize.assign(static_cast<size_t>(vertical ? n : lines), 0.0);
    b.rowSize.assign(static_cast<size_t>(vertical ? lines : n), 0.0);
    for (int i = 0; i < count; ++i) {
        const int col = vertical ? i % n : i / n;
        const int row = vertical ? i / n : i % n;
        b.colSize[static_cast<size_t>(col)] = std::max(b.colSize[static_cast<size_t>(col)],
                                                       static_cast<double>(items.sizes[static_cast<size_t>(i)].x));
        b.rowSize[static_cast<size_t>(row)] = std::max(b.rowSize[static_cast<size_t>(row)],
                                                       static_cast<double>(items.sizes[static_cast<size_t>(i)].y));
    }
    double x = g.getHorizontalMargin() + (vertical ? 0.0 : header);
    for (double w : b.colSize) {
        b.colStart.push_back(x);
        x += w + g.getColumnSpacing();
    }
    double y = g.getVerticalMargin() + (vertical ? header : 0.0);
    for (double h : b.rowSize) {
        b.rowStart.push_back(y);
        y += h + g.getRowSpacing();
    }
    return b;
}

TEST(GridControlPropertyTest, VisibleRangeAndIndexAtMatchABruteForceSearch) {
    std::mt19937 random(20261217u);
    auto uniform = [&](float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); };
    auto integer = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    int compared = 0;
    for (int round = 0; round < 400; ++round) {
        const bool vertical = integer(0, 3) != 0;
        const int perLine = vertical ? integer(1, 4) : integer(0, 1) == 0 ? 1 : integer(1, 3);
        const int count = integer(1, 40);
        const bool equal = integer(0, 1) == 0;
        TestGridItems items(count);
        for (Vector& size : items.sizes) {
            size = equal ? Vector(30.0f, 20.0f) : Vector(uniform(1.0f, 60.0f), uniform(1.0f, 60.0f));
        }
        GridControl g(1);
        g.setSize(uniform(40.0f, 200.0f), uniform(40.0f, 200.0f), false);
        g.setScrollDirection(vertical ? GridControl::kDirectionVertical : GridControl::kDirectionHorizontal);
        g.setItemsPerLine(perLine);
        g.setRowSpacing(integer(0, 2) == 0 ? 0.0f : uniform(0.0f, 12.0f));
        g.setColumnSpacing(integer(0, 2) == 0 ? 0.0f : uniform(0.0f, 12.0f));
        g.setVerticalMargin(integer(0, 1) == 0 ? 0.0f : uniform(0.0f, 15.0f));
        g.setHorizontalMargin(integer(0, 1) == 0 ? 0.0f : uniform(0.0f, 15.0f));
        float header = 0.0f;
        if (integer(0, 1) == 0) {
            header = uniform(1.0f, 30.0f);
            g.setHeaderControl(std::make_unique<Control>(0, 0.0f, 0.0f, header, header));
        }
        const bool loop = integer(0, 2) == 0;
        g.setIsLooping(loop);
        g.setItemListener(&items, true);
        const BruteGrid b = bruteOf(g, items, header);
        const std::vector<double>& starts = vertical ? b.rowStart : b.colStart;
        const std::vector<double>& sizes = vertical ? b.rowSize : b.colSize;
        const int lines = static_cast<int>(starts.size());
        const double period = vertical ? g.getScrollContentHeight() : g.getScrollContentWidth();
        const double viewport = uniform(5.0f, static_cast<float>(period) / 2.0f + 5.0f);
        const double begin = loop ? uniform(-static_cast<float>(period), 2.0f * static_cast<float>(period))
                                  : uniform(-30.0f, static_cast<float>(period) + 30.0f);
        // The lines any tile of which overlaps the viewport.
        std::vector<bool> visible(static_cast<size_t>(lines), false);
        for (int tile = loop ? -3 : 0; tile <= (loop ? 3 : 0); ++tile) {
            for (int k = 0; k < lines; ++k) {
                const double s = starts[static_cast<size_t>(k)] + tile * period;
                if (s < begin + viewport && s + sizes[static_cast<size_t>(k)] > begin) {
                    visible[static_cast<size_t>(k)] = true;
                }
            }
        }
        std::vector<bool> expected(static_cast<size_t>(count), false);
        bool any = false;
        for (int i = 0; i < count; ++i) {
            const int line = i / perLine;
            expected[static_cast<size_t>(i)] = visible[static_cast<size_t>(line)];
            any = any || visible[static_cast<size_t>(line)];
        }
        const Vector origin = vertical ? Vector(0.0f, static_cast<float>(begin)) : Vector(static_cast<float>(begin), 0.0f);
        const Vector size = vertical ? Vector(100.0f, static_cast<float>(viewport)) : Vector(static_cast<float>(viewport), 100.0f);
        if (any) {
            const int first = g.getFirstVisibleIndex(origin);
            const int last = g.getLastVisibleIndex(origin, size);
            std::vector<bool> got(static_cast<size_t>(count), false);
            for (int i = 0; i < count; ++i) {
                got[static_cast<size_t>(i)] = last >= first ? (i >= first && i <= last) : (i >= first || i <= last);
            }
            EXPECT_EQ(expected, got) << "round " << round << " begin " << begin << " viewport " << viewport;
            ++compared;
        }
        // Point to index, in the orders where rows of columns are defined.
        if (vertical || perLine == 1) {
            const double px = uniform(-20.0f, static_cast<float>(b.colStart.back() + b.colSize.back() + 20.0));
            const double py = uniform(-20.0f, static_cast<float>(b.rowStart.back() + b.rowSize.back() + 20.0));
            int col = 0;
            for (size_t k = 1; k < b.colStart.size(); ++k) {
                if (b.colStart[k] - g.getColumnSpacing() / 2.0 <= px) {
                    col = static_cast<int>(k);
                }
            }
            int row = 0;
            for (size_t k = 1; k < b.rowStart.size(); ++k) {
                if (b.rowStart[k] - g.getRowSpacing() / 2.0 <= py) {
                    row = static_cast<int>(k);
                }
            }
            const int index = vertical ? row * perLine + col : col;
            EXPECT_EQ(std::min(count - 1, index), g.getIndexAt(Vector(static_cast<float>(px), static_cast<float>(py))))
                << "round " << round;
        }
    }
    EXPECT_GT(compared, 300);
}

TEST_F(GridControlLayoutTest, ZeroSizeSlotsMapEveryPointToTheFirstLine) {
    TestGridItems empty(10, Vector(0.0f, 0.0f));
    grid.setItemListener(&empty, true);
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        grid.setIsLooping(loop);
        for (float c : {-1.0e30f, -5.0f, 0.0f, 7.0f, 1.0e30f, std::nanf("")}) {
            EXPECT_EQ(0, grid.getFirstVisibleLine(Vector(0.0f, c)));
            EXPECT_EQ(0, grid.getLastVisibleLine(Vector(0.0f, c), Vector(10.0f, 10.0f)));
            EXPECT_EQ(0, grid.getIndexAt(Vector(c, c)));
        }
    }
    grid.setIsLooping(false);
    grid.setOverlapRatio(0.375f);
    EXPECT_EQ(0, grid.hitTestDropTarget(Vector(5.0f, 5.0f)).first);
    grid.layoutIfNeeded();
    EXPECT_EQ(3u, TestGridItems::shownIndices(grid).size());

    // An empty grid answers -1 instead of clamping into an empty range.
    TestGridItems none(0);
    grid.setItemListener(&none, true);
    EXPECT_EQ(-1, grid.getFirstVisibleIndex());
    EXPECT_EQ(-1, grid.getLastVisibleIndex());
    EXPECT_EQ(-1, grid.getIndexAt(Vector(10.0f, 10.0f)));
    EXPECT_EQ(nullptr, grid.getItemComponent(0));
}

// Thirty items of 100 x 100 in a 300 x 300 grid: three rows visible.
class GridControlRecyclingTest : public ::testing::Test {
protected:
    void SetUp() override {
        grid.setSize(300.0f, 300.0f, false);
        grid.setItemsPerLine(3);
        grid.setItemListener(&items, true);
        grid.layoutIfNeeded();
    }

    GridControl grid{1};
    TestGridItems items{30};
};

TEST_F(GridControlRecyclingTest, AOneLineScrollReusesTheLeavingLineForTheEnteringOne) {
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}), TestGridItems::shownIndices(grid));
    EXPECT_EQ(9, items.created);
    grid.setScrollOffset(Vector(0.0f, 100.0f), false, true);
    EXPECT_EQ((std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}), TestGridItems::shownIndices(grid));
    EXPECT_EQ(9, items.created);
    EXPECT_EQ(3, items.reused);
    EXPECT_EQ(0, items.removed);
    EXPECT_EQ(Vector(0.0f, 300.0f), grid.getItemComponent(9)->getPosition());
    EXPECT_EQ((std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11}), TestGridItems::shownValues(grid));
    // A part line counts: an offset of 150 shows rows 1 to 4.
    grid.setScrollOffset(Vector(0.0f, 150.0f), false, true);
    EXPECT_EQ(12u, TestGridItems::shownIndices(grid).size());
}

TEST_F(GridControlRecyclingTest, ADragKeepsOneMoreLineEachSideAndTheDraggedIndex) {
    grid.setScrollOffset(Vector(0.0f, 300.0f), false, true);
    grid.beginDrag(grid.getItemComponent(10), Vector(150.0f, 50.0f));
    ASSERT_EQ(10, grid.getDragIndex());
    grid.refreshItems();
    // Rows 3 to 5 visible, widened to 2 to 6.
    EXPECT_EQ(15u, TestGridItems::shownIndices(grid).size());
    EXPECT_EQ(6, TestGridItems::shownIndices(grid).front());
    grid.setScrollOffset(Vector(0.0f, 600.0f), false, true);
    const std::vector<int> shown = TestGridItems::shownIndices(grid);
    // The retained index 10's placeholder, then rows 5 to 9.
    ASSERT_EQ(16u, shown.size());
    EXPECT_EQ(10, shown[0]);
    EXPECT_EQ(15, shown[1]);
    grid.cancelDrag();
    EXPECT_EQ(nullptr, grid.getDraggedItem());
}

TEST_F(GridControlRecyclingTest, AHiddenGridReleasesAllItsControls) {
    grid.setVisible(false, true);
    grid.layoutIfNeeded();
    EXPECT_TRUE(TestGridItems::shownIndices(grid).empty());
    EXPECT_EQ(9, items.removed);
    grid.setVisible(true, true);
    grid.layoutIfNeeded();
    EXPECT_EQ(9u, TestGridItems::shownIndices(grid).size());
}

TEST_F(GridControlRecyclingTest, AReloadAsksAgainOfferingEachCurrentControl) {
    std::vector<Component*> before;
    for (int i = 0; i < 9; ++i) {
        before.push_back(grid.getItemComponent(i));
    }
    items.values[4] = 99;
    grid.reloadItems();
    grid.layoutIfNeeded();
    EXPECT_EQ(9, items.reused);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(before[static_cast<size_t>(i)], grid.getItemComponent(i));
    }
    EXPECT_EQ(99, grid.getItemComponent(4)->getTag());
    // With no items left, every control goes back.
    items.values.clear();
    items.sizes.clear();
    grid.reloadItems();
    grid.layoutIfNeeded();
    EXPECT_EQ(9, items.removed);
    EXPECT_EQ(Vector(300.0f, 0.0f), grid.getScrollContentSize());
}

TEST_F(GridControlRecyclingTest, ACellWhosePlaceholderIsRefusedIsSkippedWhenPlacedAndDrawn) {
    items.givePlaceholders = false;
    Component* item = grid.getItemComponent(4);
    grid.beginDrag(item, Vector(150.0f, 150.0f));
    ASSERT_EQ(item, grid.getDraggedItem());
    EXPECT_EQ(nullptr, grid.getItemComponent(4));
    // Placing and moving the dragged item onto another cell leave the empty cell alone.
    grid.placeVisibleItems();
    grid.moveDraggedItemTo(7);
    EXPECT_EQ(nullptr, grid.findItemComponent(7));
    grid.refreshItems();
    grid.finishDrag();
    EXPECT_EQ(nullptr, grid.getDraggedItem());
}

}  // namespace
}  // namespace brelo::test
