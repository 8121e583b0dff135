#include <gtest/gtest.h>

#include <memory>

#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/ScrollableControl.h"
#include "brelo/ui/window/GridPopupWindow.h"
#include "tests/brelo/ui/window/WindowTestSupport.h"

namespace brelo::test {
namespace {

// Grids of 40 x 40 cells on the 320 x 480 screen; margins 8, arrow margin 3, arrow 12.
class GridPopupWindowTest : public WindowTest {
protected:
    GridPopupWindow* open(int cells, int columns, Vector anchor, int direction, Vector cell = Vector(40, 40)) {
        auto popup = std::make_unique<GridPopupWindow>(screen.get(), columns, anchor, direction);
        for (int i = 0; i < cells; ++i) {
            popup->addTextCell(i + 1, -1, nullptr, String(U"x"), cell, 1);
        }
        GridPopupWindow* opened = popup.get();
        screen->openWindow(std::move(popup), 0);
        return opened;
    }

    static void layout(GridPopupWindow* popup) {
        popup->updateLayout();
        popup->layoutSubComponents();
    }
};

TEST_F(GridPopupWindowTest, ColumnsGrowUntilTheGridFitsAboveTheAnchor) {
    struct Case {
        const char* name;
        float anchorY;
        int columns;
        float rows;
        Vector size;
        Vector position;
        float shift;
    };
    const Case cases[] = {
        {"room for four rows", 200.0f, 3, 4.0f, {142, 194}, {29, 6}, 0.0f},
        {"room for two rows", 120.0f, 6, 2.0f, {262, 114}, {0, 6}, 31.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridPopupWindow* popup = open(12, 3, Vector(100, c.anchorY), 1);
        layout(popup);
        EXPECT_EQ(popup->getCurrentArrowDirection(), 1);
        EXPECT_EQ(popup->getShownColumns(), c.columns);
        EXPECT_FLOAT_EQ(popup->getShownRows(), c.rows);
        EXPECT_EQ(popup->getSize(), c.size);
        EXPECT_EQ(popup->getPosition(), c.position);
        EXPECT_FLOAT_EQ(popup->getArrowShift(), c.shift);
        std::unique_ptr<ViewWindow> closed = popup->close(false);
    }
}

TEST_F(GridPopupWindowTest, FixedColumnsShowHalfARowToHintAtScrolling) {
    GridPopupWindow* popup = open(10, 2, Vector(100, 162), 1);
    popup->isFixedColumns = true;
    layout(popup);
    EXPECT_EQ(popup->getShownColumns(), 2);
    EXPECT_FLOAT_EQ(popup->getShownRows(), 2.5f);
    EXPECT_EQ(popup->getHeldRows(), 5);
    EXPECT_FLOAT_EQ(popup->getHeight(), 2.5f * 40.0f + 34.0f);
    EXPECT_FLOAT_EQ(popup->getScrollContainer()->getScrollContentHeight(), 200.0f);
    EXPECT_FLOAT_EQ(popup->getScrollContainer()->getHeight(), 100.0f);
}

TEST_F(GridPopupWindowTest, AGridThatDoesNotFitAboveFlipsBelow) {
    GridPopupWindow* popup = open(12, 3, Vector(100, 30), 1);
    layout(popup);
    EXPECT_EQ(popup->getCurrentArrowDirection(), 2);
    EXPECT_EQ(popup->getShownColumns(), 3);
    EXPECT_FLOAT_EQ(popup->getY(), 30.0f);

    // Fitting on neither side it stays, its columns limited by the width.
    GridPopupWindow* big = open(40, 3, Vector(100, 240), 1);
    layout(big);
    EXPECT_EQ(big->getCurrentArrowDirection(), 1);
    EXPECT_EQ(big->getShownColumns(), 8);
    EXPECT_EQ(big->getHeldRows(), 5);
}

TEST_F(GridPopupWindowTest, DegenerateGridsUseOneColumnSizedToTheMargins) {
    struct Case {
        const char* name;
        int cells;
        int columns;
        Vector cell;
        Vector size;
    };
    const Case cases[] = {
        {"no cells", 0, 3, {40, 40}, {22, 34}},
        {"no columns", 2, 0, {40, 40}, {62, 114}},
        {"negative columns", 2, -4, {40, 40}, {62, 114}},
        {"cells of no width", 2, 3, {0, 40}, {22, 114}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GridPopupWindow* popup = open(c.cells, c.columns, Vector(100, 300), 1, c.cell);
        layout(popup);
        EXPECT_EQ(popup->getShownColumns(), 1);
        EXPECT_EQ(popup->getSize(), c.size);
        std::unique_ptr<ViewWindow> closed = popup->close(false);
    }
}

TEST_F(GridPopupWindowTest, SmallerCellsAreCentredInTheirCells) {
    GridPopupWindow* popup = open(3, 3, Vector(160, 300), 1);
    Weak<Button> small = popup->addTextCell(9, -1, nullptr, String(U"s"), Vector(20, 10), 1);
    popup->cellSpacing = 4.0f;
    layout(popup);
    ASSERT_EQ(popup->getShownColumns(), 3);
    // Fourth cell: first column of the second row.
    EXPECT_EQ(small.get()->getPosition(), Vector(10.0f, 15.0f + 44.0f));
    EXPECT_EQ(popup->getCells()[1]->getPosition(), Vector(44.0f, 0.0f));
}

}  // namespace
}  // namespace brelo::test
