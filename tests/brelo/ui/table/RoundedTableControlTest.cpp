#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableRow.h"
#include "brelo/ui/table/RoundedTableControl.h"
#include "tests/brelo/ui/control/BasicControlTestSupport.h"

namespace brelo::test {
namespace {

using RoundedTableControlTest = BasicControlDrawTest;

TEST_F(RoundedTableControlTest, TheTableFollowsEverySizeAndSpreadsItsRows) {
    RoundedTableControl control(3, 4);
    TableControl* table = control.getTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getTag(), 4);
    EXPECT_TRUE(table->getIsEqualColumnWidths());
    EXPECT_TRUE(table->isCullingOffscreen());
    EXPECT_TRUE(control.isClippingChildren());
    EXPECT_TRUE(control.isClippingRounded());

    auto row = std::make_unique<TableRow>(1, 0.0f, 0.0f, 10.0f, 30.0f);
    std::vector<TableItem*> items;
    for (int i = 0; i < 2; ++i) {
        auto item = std::make_unique<TableItem>(i, 0.0f, 0.0f, 10.0f, 30.0f);
        items.push_back(item.get());
        row->addItem(std::move(item));
    }
    table->addRow(std::move(row));

    control.setSize(200.0f, 120.0f, true);
    EXPECT_FLOAT_EQ(table->getWidth(), 200.0f);
    EXPECT_FLOAT_EQ(table->getHeight(), 120.0f);
    EXPECT_FLOAT_EQ(items[0]->getWidth(), 100.0f);
    EXPECT_FLOAT_EQ(items[1]->getWidth(), 100.0f);
    control.setWidth(160.0f, true);
    EXPECT_FLOAT_EQ(table->getWidth(), 160.0f);
    EXPECT_FLOAT_EQ(items[1]->getWidth(), 80.0f);
    control.setHeight(90.0f, true);
    EXPECT_FLOAT_EQ(table->getHeight(), 90.0f);
    control.setSize(Vector(140.0f, 70.0f), true);
    EXPECT_FLOAT_EQ(table->getWidth(), 140.0f);
    EXPECT_FLOAT_EQ(table->getHeight(), 70.0f);

    // An overlay covers the whole control from the next layout.
    auto cover = std::make_unique<Control>();
    Control* overlay = cover.get();
    control.setOverlay(std::move(cover));
    control.layoutIfNeeded();
    EXPECT_FLOAT_EQ(overlay->getWidth(), 140.0f);
    EXPECT_FLOAT_EQ(overlay->getHeight(), 70.0f);
    EXPECT_EQ(control.getOverlay(), overlay);
    control.setOverlay(nullptr);
    EXPECT_EQ(control.getOverlay(), nullptr);
}

TEST_F(RoundedTableControlTest, TheCornersAreCutRound) {
    RoundedTableControl control(3, 4);
    control.setCornerRadius(12.0f);
    control.setSize(48.0f, 48.0f, true);
    control.getTable()->setBackgroundColor(Color(255, 0, 0, 255));
    control.layoutIfNeeded();
    control.drawWithCache();
    EXPECT_EQ(pixelAt(24, 24)[0], 255);
    EXPECT_EQ(pixelAt(24, 1)[0], 255);
    EXPECT_EQ(pixelAt(1, 1)[0], 0);
    EXPECT_EQ(pixelAt(46, 46)[0], 0);
    EXPECT_EQ(pixelAt(46, 24)[0], 255);
}

}  // namespace
}  // namespace brelo::test
