#include <gtest/gtest.h>

#include <memory>

#include "brelo/ui/table/TableLayout.h"
#include "tests/brelo/ui/table/TableTestSupport.h"

namespace brelo::test {
namespace {

class MarkedItem : public TableItem {
public:
    using TableItem::TableItem;
};

class TableLayoutTest : public TableOnScreenTest {
protected:
    void SetUp() override { table = makeTable(0.0f, 0.0f, 300.0f, 200.0f); }

    TableControl* table = nullptr;
};

TEST_F(TableLayoutTest, ItemRowsTakeTheItemsSizeIdAndSpacingAtTheirIndex) {
    TableLayout builder(table, 300.0f, &listener);
    EXPECT_FLOAT_EQ(35.0f, TableLayout::getDefaultItemHeight());
    EXPECT_FLOAT_EQ(51.0f, TableLayout::getSliderItemHeight());
    Weak<TableItem> first = builder.addItemRow(std::make_unique<TableItem>(7, 0.0f, 0.0f, 250.0f, 35.0f), -1, 12.0f);
    ASSERT_NE(nullptr, first.get());
    TableRow* row = first.get()->getTableRow();
    ASSERT_NE(nullptr, row);
    EXPECT_EQ(7, row->getTag());
    EXPECT_FLOAT_EQ(250.0f, row->getWidth());
    EXPECT_FLOAT_EQ(35.0f, row->getHeight());
    EXPECT_FLOAT_EQ(12.0f, row->getSpacing());
    EXPECT_EQ(table, row->getTableControl());

    builder.addItemRow(std::make_unique<TableItem>(8, 0.0f, 0.0f, 300.0f, 20.0f), 42, -1, 0.0f);
    EXPECT_EQ(42, table->getRow(1)->getTag());
    struct Case {
        int index;
        int32_t id;
        int expectedIndex;
    };
    const Case cases[] = {{0, 9, 0}, {3, 10, 3}, {99, 11, 4}, {-1, 12, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Weak<MarkedItem> added =
            builder.addItem(std::make_unique<MarkedItem>(c.id, 0.0f, 0.0f, 300.0f, 35.0f), c.index, 0.0f);
        ASSERT_NE(nullptr, added.get());
        EXPECT_EQ(c.expectedIndex, table->getRowIndexOfItem(added.get()));
    }
    EXPECT_EQ(6, table->getRowCount());
    EXPECT_FALSE(builder.addItemRow(nullptr, -1, 0.0f).get());
    EXPECT_EQ(6, table->getRowCount());
}

TEST_F(TableLayoutTest, SpaceRowsAreTransparentUnselectableSpacers) {
    TableLayout builder(table, 280.0f, &listener);
    Weak<TableItem> space = builder.addSpace(16.0f);
    ASSERT_NE(nullptr, space.get());
    EXPECT_TRUE(space.get()->getIsSpacer());
    EXPECT_FALSE(space.get()->getIsSelectable());
    EXPECT_EQ(0, space.get()->getBackgroundColor().a);
    EXPECT_EQ(nullptr, space.get()->getEventListener());
    EXPECT_FLOAT_EQ(280.0f, space.get()->getWidth());
    EXPECT_FLOAT_EQ(16.0f, space.get()->getHeight());
    EXPECT_EQ(0, table->getRow(0)->getTag());
    EXPECT_FLOAT_EQ(0.0f, table->getRow(0)->getSpacing());
    EXPECT_TRUE(table->hasOnlySpacerRows());
    table->setSelectedItem(space.get(), false, true);
    EXPECT_EQ(nullptr, table->getSelectedItem());
    // A new width applies to rows added afterwards only.
    builder.setWidth(100.0f);
    builder.addSpace(4.0f);
    EXPECT_FLOAT_EQ(280.0f, space.get()->getWidth());
    EXPECT_FLOAT_EQ(100.0f, table->getItem(0, 1)->getWidth());
    builder.addItemRow(std::make_unique<TableItem>(1, 0.0f, 0.0f, 100.0f, 35.0f), -1, 0.0f);
    EXPECT_FALSE(table->hasOnlySpacerRows());
}

}  // namespace
}  // namespace brelo::test
