#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "brelo/engine/ThemeValueTable.h"
#include "tests/brelo/ui/table/TableTestSupport.h"

namespace brelo::test {
namespace {

// Layout, selection and row removal on a table laid out without drawing.
class TableControlTest : public TableOnScreenTest {
protected:
    void SetUp() override { table = makeTable(0.0f, 0.0f, 200.0f, 100.0f); }

    void layout() {
        table->setNeedsLayout(true);
        table->layoutIfNeeded();
    }

    TableControl* table = nullptr;
};

TEST_F(TableControlTest, RowsStackWithSeparatorsAndTheLastSpacingIsNeverCounted) {
    struct Case {
        const char* name;
        float spacing[3];
        bool bottomLine;
        float y[3];
        float contentHeight;
    };
    const Case cases[] = {
        {"no spacing", {0, 0, 0}, false, {0, 21, 52}, 62},
        {"spacing below each row", {4, 5, 7}, false, {0, 25, 61}, 71},
        {"bottom line", {0, 0, 0}, true, {0, 21, 52}, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->removeAllRows();
        table->setSeparatorWidth(1.0f);
        table->setIsBottomLineVisible(c.bottomLine);
        const float heights[3] = {20.0f, 30.0f, 10.0f};
        for (int i = 0; i < 3; ++i) {
            table->addRow(itemRow(i + 1, 50.0f, heights[i], c.spacing[i]));
        }
        layout();
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(c.y[i], table->getRow(i)->getY());
            EXPECT_FLOAT_EQ(200.0f, table->getRow(i)->getWidth());
            EXPECT_FLOAT_EQ(heights[i], table->getRow(i)->getHeight());
        }
        EXPECT_FLOAT_EQ(c.contentHeight, table->getScrollContentHeight());
        EXPECT_EQ((std::vector<int32_t>{20, 30, 10}), table->getRowHeights());
        // The line lies under the last row.
        EXPECT_FLOAT_EQ(c.y[2] + 10.0f, table->getBottomLine().getStartPoint().y);
        EXPECT_FLOAT_EQ(201.0f, table->getBottomLine().getEndPoint().x);
    }
}

TEST_F(TableControlTest, AnEmptyTableAndHiddenRowsTakeNoPlace) {
    table->setSeparatorWidth(1.0f);
    layout();
    EXPECT_EQ(0, table->getColumnCount());
    EXPECT_TRUE(table->getRowHeights().empty());
    EXPECT_FLOAT_EQ(0.0f, table->getScrollContentHeight());
    EXPECT_FLOAT_EQ(0.0f, table->getBottomLine().getEndPoint().x);

    table->addRow(itemRow(1, 50.0f, 20.0f, 3.0f));
    TableRow* hidden = table->addRow(itemRow(2, 50.0f, 30.0f, 3.0f)).get();
    hidden->addItem(std::make_unique<TableItem>(9, 0.0f, 0.0f, 10.0f, 10.0f));
    table->addRow(itemRow(3, 50.0f, 10.0f, 3.0f));
    hidden->setVisible(false, true);
    EXPECT_TRUE(table->needsLayout());
    table->layoutIfNeeded();
    EXPECT_EQ(1, table->getColumnCount());
    EXPECT_EQ((std::vector<int32_t>{20, 10}), table->getRowHeights());
    EXPECT_FLOAT_EQ(24.0f, table->getRow(2)->getY());
    EXPECT_FLOAT_EQ(34.0f, table->getScrollContentHeight());
    EXPECT_EQ(2, table->getVisibleRowCount());
}

TEST_F(TableControlTest, ColumnsTakeTheirWidestItemAndItemsAlignInThem) {
    table->setIsEqualColumnWidths(false);
    auto first = std::make_unique<TableRow>();
    first->addItem(std::make_unique<TableItem>(1, 0.0f, 0.0f, 100.7f, 20.0f));
    TableItem* narrow = first->addItem(std::make_unique<TableItem>(2, 0.0f, 0.0f, 30.0f, 10.0f)).get();
    table->addRow(std::move(first));
    auto second = std::make_unique<TableRow>();
    TableItem* left = second->addItem(std::make_unique<TableItem>(3, 0.0f, 0.0f, 80.2f, 20.0f)).get();
    TableItem* wide = second->addItem(std::make_unique<TableItem>(4, 0.0f, 0.0f, 60.0f, 40.0f)).get();
    table->addRow(std::move(second));
    auto third = std::make_unique<TableRow>();
    TableItem* spanning = third->addItem(std::make_unique<TableItem>(5, 0.0f, 0.0f, 190.0f, 10.0f)).get();
    spanning->setIsSpansRow(true);
    spanning->setHorizontalAlignment(TableItem::kAlignRight);
    table->addRow(std::move(third));
    table->setSeparatorWidth(1.0f);
    layout();
    // The spanning item alone in its row widens no column and sits at x 0.
    EXPECT_EQ((std::vector<int32_t>{100, 60}), table->getColumnWidths());
    EXPECT_FLOAT_EQ(0.0f, spanning->getX());
    EXPECT_FLOAT_EQ(161.0f, table->getScrollContentWidth());

    struct Case {
        int32_t horizontal;
        int32_t vertical;
        float x;
        float y;
    };
    // Column 1 starts at 101 and is 60 wide; row 0 is 20 high, the item 30 x 10, inset 4.
    const Case cases[] = {
        {0, 0, 105, 0}, {1, 1, 116, 5}, {2, 2, 127, 10}, {7, 7, 101, 0}, {-1, 3, 101, 0},
    };
    narrow->setInset(4.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << "/" << c.vertical);
        narrow->setHorizontalAlignment(c.horizontal);
        narrow->setVerticalAlignment(c.vertical);
        layout();
        EXPECT_FLOAT_EQ(c.x, narrow->getX());
        EXPECT_FLOAT_EQ(c.y, narrow->getY());
    }
    EXPECT_FLOAT_EQ(0.0f, left->getX());
    EXPECT_FLOAT_EQ(101.0f, wide->getX());
}

TEST_F(TableControlTest, EqualColumnWidthsShareTheInnerWidthOnlyWhenItChanges) {
    for (int r = 0; r < 2; ++r) {
        auto row = std::make_unique<TableRow>();
        for (int j = 0; j < 3 - r; ++j) {
            row->addItem(std::make_unique<TableItem>(10 * r + j, 0.0f, 0.0f, 10.0f, 10.0f));
        }
        table->addRow(std::move(row));
    }
    table->setSeparatorWidth(1.0f);
    table->setPadding(0.0f, 50.0f, 0.0f, 50.0f);
    table->setWidth(200.6f, true);
    EXPECT_FLOAT_EQ(10.0f, table->getItem(0, 0)->getWidth());
    table->setWidth(250.6f, true);
    EXPECT_FLOAT_EQ(250.0f, table->getWidth());
    // Inner width 150: e = 148, f = 49, g = 50; a row with fewer items gives all of them f.
    EXPECT_FLOAT_EQ(49.0f, table->getItem(0, 0)->getWidth());
    EXPECT_FLOAT_EQ(49.0f, table->getItem(1, 0)->getWidth());
    EXPECT_FLOAT_EQ(50.0f, table->getItem(2, 0)->getWidth());
    EXPECT_FLOAT_EQ(49.0f, table->getItem(1, 1)->getWidth());
    table->setPadding(0.0f, 50.0f, 0.0f, 0.0f);
    table->setSize(150.2f, 80.9f, true);
    // Inner width 100: e = 98, f = 32, g = 34.
    EXPECT_FLOAT_EQ(32.0f, table->getItem(0, 0)->getWidth());
    EXPECT_FLOAT_EQ(32.0f, table->getItem(1, 0)->getWidth());
    EXPECT_FLOAT_EQ(34.0f, table->getItem(2, 0)->getWidth());
    EXPECT_FLOAT_EQ(80.0f, table->getHeight());
    table->setPosition(3.7f, 4.2f, true);
    EXPECT_FLOAT_EQ(3.0f, table->getX());
    EXPECT_FLOAT_EQ(4.0f, table->getY());
}

TEST_F(TableControlTest, EqualColumnWidthsOverRowsWithoutItemsChangeNothing) {
    table->addRow(std::make_unique<TableRow>(1, 0.0f, 0.0f, 40.0f, 10.0f));
    table->addRow(std::make_unique<TableRow>(2, 0.0f, 0.0f, 40.0f, 10.0f));
    table->setWidth(120.0f, true);
    EXPECT_FLOAT_EQ(40.0f, table->getRow(0)->getWidth());
    layout();
    EXPECT_EQ(0, table->getColumnCount());
    EXPECT_FALSE(std::isnan(table->getScrollContentWidth()));
}

TEST_F(TableControlTest, SelectionNotifiesAroundTheChangeAndRefusesWhatCannotBeSelected) {
    for (int i = 1; i <= 4; ++i) {
        addRow(table, i, 20.0f);
    }
    TableItem* first = table->getItem(0, 0);
    TableItem* disabled = table->getItem(0, 2);
    TableItem* unselectable = table->getItem(0, 3);
    disabled->setIsEnabled(false);
    unselectable->setIsSelectable(false);

    table->setSelectedItem(first, false, true);
    table->setSelectedItem(first, false, true);
    table->setSelectedItem(disabled, false, true);
    EXPECT_EQ(first, table->getSelectedItem());
    table->setSelectedItem(unselectable, true, true);
    EXPECT_EQ(first, table->getSelectedItem());
    EXPECT_FALSE(unselectable->getIsSelected());
    EXPECT_EQ(nullptr, table->selectItemAt(0, 9, false, true));
    EXPECT_EQ(nullptr, table->getSelectedItem());
    EXPECT_FALSE(first->getIsSelected());
    EXPECT_EQ((TableLog{"changing:1<none", "changed:1<none", "changing:4<1", "changing:none<1", "changed:none<1"}),
              log);
    log.clear();
    EXPECT_EQ(table->getItem(0, 1), table->selectItemAt(0, 1, false, false));
    EXPECT_TRUE(table->getItem(0, 1)->getIsSelected());
    EXPECT_TRUE(log.empty());
}

TEST_F(TableControlTest, RemovingTheSelectedItemsRowClearsTheSelectionWithOrWithoutItsItems) {
    for (bool removeItems : {true, false}) {
        SCOPED_TRACE(removeItems);
        table->removeAllRows();
        addRow(table, 1, 20.0f);
        TableRow* second = addRow(table, 2, 20.0f);
        table->setSelectedItem(second->getItem(0), false, false);
        log.clear();
        std::unique_ptr<TableRow> removed = table->removeRow(second, removeItems);
        ASSERT_TRUE(removed);
        EXPECT_EQ(nullptr, table->getSelectedItem());
        EXPECT_EQ((TableLog{"changing:none<2", "changed:none<2"}), log);
        EXPECT_EQ(removeItems ? 0 : 1, removed->getItemCount());
        if (!removeItems) {
            EXPECT_FALSE(removed->getItem(0)->getIsSelected());
        }
        EXPECT_EQ(nullptr, removed->getTableControl());
        EXPECT_EQ(1, table->getRowCount());
    }
}

TEST_F(TableControlTest, RowsAreFoundAndRemovedByIndexRowAndItemId) {
    for (int i = 1; i <= 3; ++i) {
        addRow(table, i, 20.0f);
    }
    const int children = table->getChildCount();
    EXPECT_FALSE(table->removeRowByItemId(42));
    EXPECT_FALSE(table->removeRow(5, true));
    EXPECT_FALSE(table->removeRow(-1, true));
    EXPECT_EQ(children, table->getChildCount());
    EXPECT_EQ(1, table->getRowIndexOfItem(table->findItemById(2)));
    std::unique_ptr<TableRow> removed = table->removeRowByItemId(2);
    ASSERT_TRUE(removed);
    EXPECT_EQ(2, removed->getTag());
    EXPECT_EQ(-1, table->getRowIndex(removed.get()));
    EXPECT_EQ(nullptr, table->findItemById(2));
    EXPECT_EQ(children - 1, table->getChildCount());
    auto inserted = table->insertRow(0, itemRow(7, 10.0f, 10.0f));
    EXPECT_EQ(0, table->getRowIndex(inserted.get()));
    table->insertRow(99, itemRow(8, 10.0f, 10.0f));
    EXPECT_EQ(3, table->getRowIndex(table->findItemById(8)->getTableRow()));
}

TEST_F(TableControlTest, RemovingACollapsedGroupRowTakesItsFoldedRowsOutOfTheTable) {
    const int emptyChildren = table->getChildCount();
    TableRow* group = addRow(table, 1, 20.0f);
    group->setIsGroup(true);
    std::vector<Weak<TableRow>> members;
    for (int i = 2; i <= 4; ++i) {
        TableRow* member = addRow(table, i, 20.0f);
        member->setIsLevelEditable(true);
        member->setLevel(1);
        members.push_back(member->getWeak<TableRow>());
    }
    addRow(table, 5, 20.0f);
    table->setSelectedItem(table->findItemById(3), false, false);
    table->collapseGroupRow(group, false, false, TableControl::kFoldKindGroup);
    EXPECT_EQ(2, table->getRowCount());
    EXPECT_EQ(3u, group->getFoldedRows().size());
    log.clear();

    std::unique_ptr<TableRow> removed = table->removeRow(group, false);
    ASSERT_TRUE(removed);
    // No hidden child stays behind, and nothing points at the destroyed rows.
    EXPECT_EQ(emptyChildren + 1, table->getChildCount());
    for (const Weak<TableRow>& member : members) {
        EXPECT_EQ(nullptr, member.get());
    }
    EXPECT_TRUE(removed->getFoldedRows().empty());
    EXPECT_EQ(nullptr, table->getSelectedItem());
    EXPECT_EQ((TableLog{"changing:none<3", "changed:none<3"}), log);
    EXPECT_EQ(1u, table->getAllRows().size());
}

TEST_F(TableControlTest, HeightsOfRowsHeadAndTail) {
    table->setSeparatorWidth(2.0f);
    for (int i = 1; i <= 4; ++i) {
        table->addRow(itemRow(i, 50.0f, 10.0f * i, 3.0f));
    }
    table->getRow(1)->addItem(std::make_unique<TableItem>(9, 0.0f, 0.0f, 5.0f, 35.5f));
    EXPECT_FLOAT_EQ(10.0f + 2.0f + 35.5f + 2.0f, table->getRowsHeight({table->getRow(0), table->getRow(1)}));
    EXPECT_FLOAT_EQ(0.0f, table->getHeadRowsHeight());
    table->setFixedHeadRowCount(2);
    table->setFixedTailRowCount(9);
    EXPECT_FLOAT_EQ(45.0f, table->getHeadRowsHeight());
    // Height plus spacing of every row, the last one's spacing included.
    EXPECT_FLOAT_EQ(10.0f + 35.0f + 30.0f + 40.0f + 12.0f, table->getTailRowsHeight());
}

TEST_F(TableControlTest, OnlySpacerRows) {
    EXPECT_TRUE(table->hasOnlySpacerRows());
    TableRow* spacer = addRow(table, 1, 10.0f);
    spacer->getItem(0)->setIsSpacer(true);
    EXPECT_TRUE(table->hasOnlySpacerRows());
    table->addRow(std::make_unique<TableRow>());
    EXPECT_FALSE(table->hasOnlySpacerRows());
}

TEST_F(TableControlTest, ScrollingToItemsMovesTheLeastOrCentres) {
    for (int i = 1; i <= 10; ++i) {
        addRow(table, i, 30.0f);
    }
    TableItem* seventh = table->findItemById(7);
    table->layoutIfNeeded();
    EXPECT_FALSE(table->isItemFullyVisible(seventh));
    table->scrollToItem(seventh, false);
    EXPECT_FLOAT_EQ(110.0f, table->getScrollOffsetY());
    EXPECT_TRUE(table->isItemFullyVisible(seventh));
    table->scrollToCenterItem(table->findItemById(5), false);
    EXPECT_FLOAT_EQ(85.0f, table->getScrollOffsetY());
    table->scrollToCenterItem(table->findItemById(10), false);
    EXPECT_FLOAT_EQ(200.0f, table->getScrollOffsetY());
    EXPECT_TRUE(table->isItemFullyVisible(nullptr));
}

TEST_F(TableControlTest, ATableNeverRepeatsItsContent) {
    table->setIsLooping(true);
    EXPECT_FALSE(table->isLooping());
}

}  // namespace
}  // namespace brelo::test
