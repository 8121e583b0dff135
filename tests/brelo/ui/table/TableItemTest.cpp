#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/engine/Timer.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "tests/brelo/ui/table/TableTestSupport.h"

namespace brelo::test {
namespace {

Color theme(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

TEST(TableItemTest, ANewItemHasTheThemeColoursAndNoTag) {
    TableItem item(5, 0.0f, 0.0f, 40.0f, 20.0f);
    EXPECT_TRUE(theme(TableItem::kThemeBackgroundColor) == item.getBackgroundColor());
    EXPECT_TRUE(theme(TableItem::kThemeSelectionColor) == item.getSelectionColor());
    EXPECT_TRUE(Color::fromRgba(0xD5E2F5FF) == item.getSelectionColor());
    EXPECT_TRUE(item.isCullingOffscreen());
    EXPECT_TRUE(item.getIsSelectable());
    EXPECT_EQ(nullptr, item.getTagData());
    item.setTagData(std::make_unique<std::string>("0123456789abcdef"));
    item.setTagData(std::make_unique<std::string>("next"));
    ASSERT_NE(nullptr, item.getTagData());
    EXPECT_EQ("next", *item.getTagData());
    EXPECT_FLOAT_EQ(12.0f, item.getRowSpacing());
}

TEST(TableItemTest, OnlyASelectableItemKeepsItsSelection) {
    TableItem item;
    item.setIsSelectable(false);
    item.setIsSelected(true);
    EXPECT_FALSE(item.getIsSelected());
    item.setIsSelectable(true);
    item.setIsSelected(true);
    item.setIsSelectable(false);
    EXPECT_TRUE(item.getIsSelected());
}

TEST(TableItemTest, DragOperationsWithoutARowDoNothing) {
    TableItem item(1, 0.0f, 0.0f, 40.0f, 20.0f);
    Control handle;
    PointerPosition pointer;
    pointer.position = Vector(3.0f, 4.0f);
    EXPECT_FALSE(item.beginDrag(&handle, pointer));
    EXPECT_FALSE(item.beginDrag(nullptr, pointer));
    item.moveDrag(&handle, pointer);
    item.endDrag(&handle, pointer);
    item.cancelDrag(&handle, pointer);
    EXPECT_FLOAT_EQ(0.0f, item.getDragPoint().x);
    EXPECT_FLOAT_EQ(0.0f, item.getDragPoint().y);
    EXPECT_FALSE(item.getIsDragging());
    EXPECT_FALSE(item.getCanDrag());
}

TEST(TableItemTest, ATapWithoutARowStillReachesTheListenerTwice) {
    TableLog log;
    RecordingTableListener listener(&log);
    TableItem item(3, 0.0f, 0.0f, 40.0f, 20.0f);
    item.setEventListener(&listener);
    item.onTap(PointerPosition(), 1.0);
    EXPECT_EQ((TableLog{"beforeSelect:3", "tap:3"}), log);
    log.clear();
    listener.clearOnBeforeSelect = true;
    item.onTap(PointerPosition(), 2.0);
    EXPECT_EQ((TableLog{"beforeSelect:3"}), log);
    // An owner going away first clears the listener.
    item.setEventListener(&listener);
    item.clearEventListeners();
    EXPECT_EQ(nullptr, item.getEventListener());
}

// Taps, double taps and long presses delivered by the screen view to items in a table.
class TableItemPointerTest : public TableOnScreenTest {
protected:
    void SetUp() override {
        table = makeTable(0.0f, 0.0f, 200.0f, 200.0f);
        for (int i = 1; i <= 4; ++i) {
            addRow(table, i, 20.0f)->getItem(0)->setEventListener(&listener);
        }
        table->layoutIfNeeded();
    }

    TableControl* table = nullptr;
};

TEST_F(TableItemPointerTest, TapsSelectInOrderAndSkipDisabledAndUnselectableItems) {
    table->findItemById(3)->setIsEnabled(false);
    table->findItemById(4)->setIsSelectable(false);
    struct Case {
        float y;
        TableLog expected;
        int selected;
    };
    const Case cases[] = {
        {10, {"beforeSelect:1", "changing:1<none", "changed:1<none", "tap:1"}, 1},
        {30, {"beforeSelect:2", "changing:2<1", "changed:2<1", "tap:2"}, 2},
        {50, {}, 2},
        {70, {"beforeSelect:4", "changing:4<2", "tap:4"}, 2},
    };
    double t = 100.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        log.clear();
        tap(50.0f, c.y, t, t + 0.05);
        t += 2.0;
        EXPECT_EQ(c.expected, log);
        ASSERT_NE(nullptr, table->getSelectedItem());
        EXPECT_EQ(c.selected, table->getSelectedItem()->getTag());
    }
}

TEST_F(TableItemPointerTest, DoubleTapsAndLongPressesReachTheListener) {
    tap(50.0f, 30.0f, 100.0, 100.05);
    log.clear();
    tap(50.0f, 30.0f, 100.2, 100.3);
    EXPECT_EQ((TableLog{"beforeSelect:2", "tap:2", "doubleTap:2"}), log);

    log.clear();
    table->findItemById(1)->setHoldTime(0.5);
    timers.advanceTo(110.0);
    screen.beginPointers(batch({{1, 50, 10}}, 110.0), 110.0);
    timers.advanceTo(110.6);
    screen.endPointers(batch({{1, 50, 10, 0}}, 110.6), 110.6);
    EXPECT_EQ((TableLog{"longPress:1"}), log);
}

TEST(TableRowTest, ItemsAreAdoptedRemovedAndDeselectedThroughTheirRow) {
    TableLog log;
    RecordingTableListener listener(&log);
    TableControl table(0.0f, 0.0f, 100.0f, 100.0f);
    table.setEventListener(&listener);
    auto made = std::make_unique<TableRow>(1, 0.0f, 0.0f, 100.0f, 20.0f);
    std::vector<Weak<TableItem>> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(made->addItem(std::make_unique<TableItem>(10 + i, 0.0f, 0.0f, 20.0f, 20.0f)));
    }
    TableRow* row = table.addRow(std::move(made)).get();
    EXPECT_EQ(row, items[2].get()->getTableRow());
    EXPECT_EQ(items[1].get(), row->findItemById(11));
    EXPECT_EQ(nullptr, row->findItemById(99));
    table.setSelectedItem(items[2].get(), false, false);
    table.layoutIfNeeded();
    std::unique_ptr<TableItem> taken = row->removeItem(items[3].get());
    ASSERT_TRUE(taken);
    EXPECT_EQ(nullptr, taken->getTableRow());
    EXPECT_TRUE(table.needsLayout());
    row->removeAllItems();
    EXPECT_EQ(0, row->getItemCount());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(nullptr, items[static_cast<size_t>(i)].get());
    }
    EXPECT_EQ((TableLog{"changing:none<12", "changed:none<12"}), log);
    EXPECT_FALSE(row->removeItem(0));
    EXPECT_FALSE(row->removeItem(-1));
}

TEST(TableRowTest, LevelsMoveFoldedRowsAlongOnlyWhenEditable) {
    struct Case {
        bool editable;
        int32_t levels[3];
    };
    const Case cases[] = {{true, {3, 4, 5}}, {false, {1, 2, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editable);
        TableRow group;
        TableRow a;
        TableRow b;
        for (TableRow* row : {&group, &a, &b}) {
            row->setIsLevelEditable(true);
        }
        group.setLevel(1);
        a.setLevel(2);
        b.setLevel(3);
        group.setIsGroup(true);
        group.foldRows({&a, &b}, TableRow::kGroupCollapsed);
        group.setIsLevelEditable(c.editable);
        group.setLevel(3);
        EXPECT_EQ(c.levels[0], group.getLevel());
        EXPECT_EQ(c.levels[1], a.getLevel());
        EXPECT_EQ(c.levels[2], b.getLevel());
        EXPECT_TRUE(group.getIsCollapsed());
        EXPECT_EQ(2u, group.takeFoldedRows().size());
        EXPECT_FALSE(group.getIsCollapsed());
    }
}

TEST(TableRowTest, TheAccessoryItemIsPlacedByItsOwnAlignment) {
    struct Case {
        int32_t horizontal;
        int32_t vertical;
        float x;
        float y;
    };
    const Case cases[] = {{2, 0, 276, 0}, {0, 1, 4, 10}, {1, 2, 140, 20}, {5, 5, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.horizontal << "/" << c.vertical);
        TableRow row(1, 0.0f, 0.0f, 300.0f, 40.0f);
        auto accessory = std::make_unique<TableItem>(2, 0.0f, 0.0f, 20.0f, 20.0f);
        accessory->setHorizontalAlignment(c.horizontal);
        accessory->setVerticalAlignment(c.vertical);
        accessory->setInset(4.0f);
        Weak<TableItem> placed = row.setAccessoryItem(std::move(accessory));
        row.layoutIfNeeded();
        ASSERT_NE(nullptr, placed.get());
        EXPECT_FLOAT_EQ(c.x, placed.get()->getX());
        EXPECT_FLOAT_EQ(c.y, placed.get()->getY());
        EXPECT_EQ(0, row.getItemCount());
        row.setAccessoryItem(nullptr);
        EXPECT_EQ(nullptr, placed.get());
        EXPECT_EQ(nullptr, row.getAccessoryItem());
    }
}

TEST(TableRowTest, LiftingKeepsOneShadowAndAutoScrollKeepsOneTimer) {
    ClockTimerService timers;
    TableRow row(1, 0.0f, 0.0f, 100.0f, 20.0f);
    row.setIsLifted(true);
    NinePatchControl* shadow = row.getShadow();
    ASSERT_NE(nullptr, shadow);
    row.setIsLifted(true);
    EXPECT_EQ(shadow, row.getShadow());
    row.setIsLifted(false);
    EXPECT_FALSE(row.getIsLifted());
    row.startAutoScroll();
    Timer* timer = row.getAutoScrollTimer();
    ASSERT_NE(nullptr, timer);
    EXPECT_TRUE(timer->isRunning());
    EXPECT_EQ(TableRow::kAutoScrollTimerId, timer->getId());
    row.startAutoScroll();
    EXPECT_EQ(timer, row.getAutoScrollTimer());
    row.stopAutoScroll();
    EXPECT_EQ(nullptr, row.getAutoScrollTimer());
}

TEST(TableRowTest, DragStateRecordsTheRowAboveOnlyWhenADragBegins) {
    TableControl table(0.0f, 0.0f, 100.0f, 100.0f);
    TableRow* first = table.addRow(itemRow(1, 50.0f, 20.0f)).get();
    TableRow* second = table.addRow(itemRow(2, 50.0f, 20.0f)).get();
    second->setDragState(TableRow::kDragDropping);
    second->setDragState(TableRow::kDragDragging);
    EXPECT_EQ(nullptr, second->getRowAboveDrop());
    second->setDragState(TableRow::kDragNone);
    second->setDragState(TableRow::kDragDragging);
    EXPECT_EQ(first, second->getRowAboveDrop());
    second->setDragState(TableRow::kDragNone);
    EXPECT_EQ(nullptr, second->getRowAboveDrop());
}

}  // namespace
}  // namespace brelo::test
