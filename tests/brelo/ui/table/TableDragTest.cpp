#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Timer.h"
#include "tests/brelo/ui/table/TableTestSupport.h"

namespace brelo::test {
namespace {

// A row that counts the drops that did not move it.
class CountingRow : public TableRow {
public:
    using TableRow::TableRow;
    void onDropped() override { ++drops; }
    int drops = 0;
};

// An item that is its own drag handle, as the application's reorderable rows have one.
class HandleItem : public TableItem {
public:
    HandleItem(int32_t id, float width, float height) : TableItem(id, 0.0f, 0.0f, width, height) {
        setDragHandOffMode(kDragHandOffKeep);
    }
    void handleTouchPressed(const PointerPosition& p, double time, uint64_t count) override {
        TableItem::handleTouchPressed(p, time, count);
        if (!getIsDragging() && getCanDrag()) {
            beginDrag(this, p);
        }
    }
    void handleTouchMoved(const PointerPosition& p, double time) override {
        TableItem::handleTouchMoved(p, time);
        moveDrag(this, p);
    }
    void handleTouchReleased(const PointerPosition& p, double time, uint64_t count) override {
        TableItem::handleTouchReleased(p, time, count);
        endDrag(this, p);
    }
    void handleTouchCancelled(const PointerPosition& p, double time, uint64_t count) override {
        TableItem::handleTouchCancelled(p, time, count);
        cancelDrag(this, p);
    }
};

// Rows dragged through their first item as the drag handle, on a 200 x 100 table of rows
// 20 high, with animations stepped on the hand-run clock.
class TableDragTest : public TableOnScreenTest {
protected:
    void SetUp() override { table = makeTable(0.0f, 0.0f, 200.0f, 100.0f); }

    TableRow* add(int32_t id, int32_t level = 0, bool group = false) {
        auto row = std::make_unique<CountingRow>(id, 0.0f, 0.0f, 100.0f, 20.0f);
        row->addItem(std::make_unique<TableItem>(id, 0.0f, 0.0f, 100.0f, 20.0f));
        row->setIsLevelEditable(true);
        row->setLevel(level);
        row->setIsGroup(group);
        return table->addRow(std::move(row)).get();
    }

    static PointerPosition at(float x, float y) {
        PointerPosition p;
        p.position = Vector(x, y);
        return p;
    }

    // The handle is the item itself; the pointer is given in the item's coordinates as it
    // was at the press, plus the distance dragged.
    bool begin(TableRow* row) {
        table->layoutIfNeeded();
        return row->getItem(0)->beginDrag(row->getItem(0), at(10.0f, 10.0f));
    }
    void drag(TableRow* row, float dx, float dy) {
        TableItem* item = row->getItem(0);
        const Vector moved = item->getDragPoint();
        Vector origin;
        item->getAbsolutePosition(origin, nullptr);
        item->moveDrag(item, at(moved.x - origin.x + dx, moved.y - origin.y + dy));
    }
    void release(TableRow* row) { row->getItem(0)->endDrag(row->getItem(0), at(10.0f, 10.0f)); }

    std::vector<float> ys() const {
        std::vector<float> result;
        for (TableRow* row : table->getRows()) {
            result.push_back(row->getY());
        }
        return result;
    }

    double t = 100.0;
    TableControl* table = nullptr;
};

TEST_F(TableDragTest, RowsMakeRoomAndTheDroppedRowSettlesAboveTheRowBelow) {
    for (int i = 1; i <= 5; ++i) {
        add(i);
    }
    TableRow* dragged = table->getRow(1);
    ASSERT_TRUE(begin(dragged));
    EXPECT_TRUE(dragged->getIsLifted());
    EXPECT_FALSE(table->getCanDragRow());
    EXPECT_FALSE(table->getRow(0)->isAcceptingEvents());
    EXPECT_TRUE(dragged->isAcceptingEvents());
    drag(dragged, 0.0f, 25.0f);
    EXPECT_FLOAT_EQ(45.0f, dragged->getY());
    frames(t += 1.0);
    EXPECT_EQ((std::vector<float>{0, 45, 20, 60, 80}), ys());
    release(dragged);
    EXPECT_EQ(TableRow::kDragDropping, dragged->getDragState());
    EXPECT_EQ(TableRow::kDragDropTarget, table->getRow(3)->getDragState());
    frames(t += 1.0);
    EXPECT_FLOAT_EQ(40.0f, dragged->getY());
    EXPECT_EQ((TableLog{"dragBegan", "dragEnded", "moved:r2>r4"}), log);
    EXPECT_EQ(TableRow::kDragNone, dragged->getDragState());
    EXPECT_EQ(TableRow::kDragNone, table->getRow(3)->getDragState());
    EXPECT_FALSE(dragged->getIsLifted());
    EXPECT_TRUE(table->getCanDragRow());
}

TEST_F(TableDragTest, APointerOnAHandleDragsItsRowThroughTheScreenView) {
    for (int i = 1; i <= 4; ++i) {
        auto row = std::make_unique<TableRow>(i, 0.0f, 0.0f, 100.0f, 20.0f);
        row->addItem(std::make_unique<HandleItem>(i, 100.0f, 20.0f));
        table->addRow(std::move(row));
    }
    table->layoutIfNeeded();
    TableRow* dragged = table->getRow(0);
    timers.advanceTo(t);
    screen.beginPointers(batch({{1, 50, 10}}, t), t);
    EXPECT_TRUE(dragged->getIsDragging());
    for (float y : {20.0f, 30.0f, 38.0f}) {
        t += 0.05;
        timers.advanceTo(t);
        screen.movePointers(batch({{1, 50, y}}, t), t);
        frames(t);
    }
    EXPECT_FLOAT_EQ(28.0f, dragged->getY());
    EXPECT_EQ((std::vector<float>{28, 0, 40, 60}), ys());
    t += 0.05;
    timers.advanceTo(t);
    screen.endPointers(batch({{1, 50, 38, 0}}, t), t);
    frames(t += 1.0);
    EXPECT_EQ((TableLog{"dragBegan", "dragEnded", "moved:r1>r3"}), log);
    EXPECT_FLOAT_EQ(20.0f, dragged->getY());
}

TEST_F(TableDragTest, AShortReleasePutsTheRowBackAndACancelTellsNobody) {
    for (int i = 1; i <= 4; ++i) {
        add(i);
    }
    auto* dragged = static_cast<CountingRow*>(table->getRow(2));
    ASSERT_TRUE(begin(dragged));
    ASSERT_TRUE(begin(dragged));
    drag(dragged, 0.0f, -9.0f);
    release(dragged);
    EXPECT_EQ((TableLog{"dragBegan", "dragEnded"}), log);
    EXPECT_EQ(1, dragged->drops);
    EXPECT_FLOAT_EQ(40.0f, dragged->getY());
    EXPECT_FALSE(dragged->getIsLifted());
    EXPECT_TRUE(table->getCanDragRow());

    log.clear();
    ASSERT_TRUE(begin(dragged));
    drag(dragged, 0.0f, -30.0f);
    frames(t += 1.0);
    EXPECT_FLOAT_EQ(40.0f, table->getRow(1)->getY());
    dragged->getItem(0)->cancelDrag(dragged->getItem(0), at(0.0f, 0.0f));
    EXPECT_EQ((TableLog{"dragBegan"}), log);
    EXPECT_EQ((std::vector<float>{0, 20, 40, 60}), ys());
    EXPECT_EQ(1, dragged->drops);
    EXPECT_EQ(TableRow::kDragNone, dragged->getDragState());
}

TEST_F(TableDragTest, HorizontalDragStepsTheLevelWithinTheRowsAround) {
    struct Case {
        const char* name;
        int32_t aboveLevel;
        std::vector<float> steps;
        int32_t level;
    };
    const Case cases[] = {
        {"eight units", 0, {8.0f}, 1},
        {"then 7.9 more", 0, {8.0f, 7.9f}, 1},
        {"just under eight", 0, {7.9f}, 0},
        {"24 at once", 1, {24.0f}, 2},
        {"bounded by the row above", 1, {40.0f}, 2},
        {"left below zero", 1, {-24.0f}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table->removeAllRows();
        add(1, 0, true);
        add(2, c.aboveLevel, true);
        TableRow* dragged = add(3, 0);
        add(4, 0);
        ASSERT_TRUE(begin(dragged));
        for (float dx : c.steps) {
            drag(dragged, dx, 0.0f);
        }
        EXPECT_EQ(c.level, dragged->getLevel());
        dragged->cancelDrag();
        frames(t += 1.0);
    }
}

TEST_F(TableDragTest, HeldAtAnEdgeTheTableScrollsOneStepATick) {
    // The platform's own device group, as a running program sets it up.
    DeviceInformation::initialize();
    ASSERT_NE(0u, DeviceInformation::getDeviceTypeGroup() & 0xFF);
    const float step = 16.0f;
    for (int i = 1; i <= 10; ++i) {
        add(i);
    }
    TableRow* dragged = table->getRow(3);
    ASSERT_TRUE(begin(dragged));
    drag(dragged, 0.0f, 30.0f);
    EXPECT_TRUE(dragged->getIsAutoScrollingDown());
    EXPECT_FLOAT_EQ(80.0f, dragged->getY());
    ASSERT_NE(nullptr, dragged->getAutoScrollTimer());
    timers.advanceTo(viewTestNow + 0.016);
    EXPECT_FLOAT_EQ(step, table->getScrollOffsetY());
    EXPECT_FLOAT_EQ(80.0f + step, dragged->getY());
    timers.advanceTo(viewTestNow + 0.016 * 20);
    // Never past the end of the content.
    EXPECT_FLOAT_EQ(100.0f, table->getScrollOffsetY());
    EXPECT_FLOAT_EQ(180.0f, dragged->getY());
    // Outside the handle while held at the edge, the row stays where it is.
    drag(dragged, 0.0f, -150.0f);
    EXPECT_FLOAT_EQ(180.0f, dragged->getY());
    release(dragged);
    EXPECT_EQ(nullptr, dragged->getAutoScrollTimer());
    frames(t += 1.0);
    EXPECT_EQ((TableLog{"dragBegan", "dragEnded", "moved:r4>none"}), log);

    dragged = table->getRow(6);
    ASSERT_TRUE(begin(dragged));
    drag(dragged, 0.0f, -25.0f);
    EXPECT_TRUE(dragged->getIsAutoScrollingUp());
    EXPECT_FLOAT_EQ(100.0f, dragged->getY());
    timers.advanceTo(viewTestNow + 0.016);
    EXPECT_FLOAT_EQ(100.0f - step, table->getScrollOffsetY());
    EXPECT_FLOAT_EQ(100.0f - step, dragged->getY());
    timers.advanceTo(viewTestNow + 0.016 * 10);
    EXPECT_FLOAT_EQ(0.0f, table->getScrollOffsetY());
    dragged->cancelDrag();
    EXPECT_EQ(nullptr, dragged->getAutoScrollTimer());
}

TEST_F(TableDragTest, ADropDeeperThanACollapsedGroupFoldsIntoIt) {
    for (int filler : {0, 30}) {
        SCOPED_TRACE(filler);
        table->removeAllRows();
        log.clear();
        TableRow* group = add(1, 0, true);
        TableRow* member = add(2, 1);
        table->collapseGroupRow(group, false, false, TableControl::kFoldKindGroup);
        TableRow* below = add(3, 0);
        TableRow* dragged = add(4, 1);
        for (int i = 0; i < filler; ++i) {
            add(100 + i, 0);
        }
        ASSERT_TRUE(begin(dragged));
        drag(dragged, 0.0f, -25.0f);
        EXPECT_EQ(0, dragged->getLevel());
        // The row below has made room before the pointer moves on.
        frames(t += 1.0);
        drag(dragged, 8.0f, 0.0f);
        EXPECT_EQ(1, dragged->getLevel());
        release(dragged);
        // More than 30 rows involved: hidden at once, and the instant animation still ends the drop.
        EXPECT_EQ(filler == 0, dragged->isVisible());
        frames(t += 1.0);
        EXPECT_EQ((TableLog{"dragBegan", "dragEnded", "moved:r4>r3"}), log);
        EXPECT_FALSE(dragged->isVisible());
        EXPECT_EQ((std::vector<TableRow*>{member, dragged}), group->getFoldedRows());
        EXPECT_EQ(-1, table->getRowIndex(dragged));
        EXPECT_EQ(1, table->getRowIndex(below));
        EXPECT_TRUE(table->getCanDragRow());
    }
}

TEST_F(TableDragTest, DraggingAGroupFoldsItUntilTheDragIsCancelled) {
    TableRow* group = add(1, 0, true);
    TableRow* member = add(2, 1);
    add(3, 1);
    TableRow* after = add(4, 0);
    ASSERT_TRUE(begin(group));
    EXPECT_EQ(TableRow::kGroupCollapsedForDrag, group->getGroupState());
    EXPECT_EQ(2, table->getRowCount());
    EXPECT_TRUE(table->isAnimatingRows());
    // The other rows wait for the fold before they make room.
    drag(group, 0.0f, 15.0f);
    EXPECT_FLOAT_EQ(60.0f, after->getY());
    frames(t += 1.0);
    EXPECT_FALSE(table->isAnimatingRows());
    EXPECT_FALSE(member->isVisible());
    // The fold over, the row after the group makes room for the group row dragged below it.
    frames(t += 1.0);
    EXPECT_FLOAT_EQ(0.0f, after->getY());
    group->cancelDrag();
    EXPECT_EQ(TableRow::kGroupExpanded, group->getGroupState());
    EXPECT_EQ(4, table->getRowCount());
    EXPECT_TRUE(member->isVisible());
    table->layoutIfNeeded();
    EXPECT_EQ((std::vector<float>{0, 20, 40, 60}), ys());
    EXPECT_FLOAT_EQ(0.0f, table->getReservedHeight());
    EXPECT_EQ((TableLog{"dragBegan"}), log);
}

TEST_F(TableDragTest, FoldingAnimatesUpToThirtyRowsAndHidesMoreAtOnce) {
    for (int following : {20, 21}) {
        SCOPED_TRACE(following);
        table->removeAllRows();
        TableRow* group = add(1, 0, true);
        std::vector<TableRow*> members;
        for (int i = 0; i < 10; ++i) {
            members.push_back(add(10 + i, 1));
        }
        for (int i = 0; i < following; ++i) {
            add(100 + i, 0);
        }
        table->layoutIfNeeded();
        table->collapseGroupRow(group, true, false, TableControl::kFoldKindGroup);
        EXPECT_EQ(1 + following, table->getRowCount());
        const bool animated = following == 20;
        EXPECT_EQ(animated, members[0]->isVisible());
        EXPECT_EQ(animated, table->isAnimatingRows());
        EXPECT_EQ(!animated, table->needsLayout());
        frames(t += 1.0);
        EXPECT_FALSE(members[9]->isVisible());
        table->layoutIfNeeded();
        EXPECT_FLOAT_EQ(20.0f, table->getRow(1)->getY());
        table->expandGroupRow(group);
        EXPECT_EQ(11 + following, table->getRowCount());
        EXPECT_TRUE(members[0]->isVisible());
        EXPECT_EQ(1, table->getRowIndex(members[0]));
    }
}

TEST_F(TableDragTest, AFoldCutShortHidesItsRows) {
    TableRow* group = add(1, 0, true);
    TableRow* member = add(2, 1);
    add(3, 0);
    table->layoutIfNeeded();
    table->collapseGroupRow(group, true, false, TableControl::kFoldKindGroup);
    EXPECT_TRUE(member->isVisible());
    table->finishAnimations();
    EXPECT_FALSE(member->isVisible());
    EXPECT_FALSE(table->isAnimatingRows());
}

TEST_F(TableDragTest, ADropIntoAGroupCutShortStillSettlesAndFreesTheTable) {
    TableRow* group = add(1, 0, true);
    add(2, 1);
    table->collapseGroupRow(group, false, false, TableControl::kFoldKindGroup);
    add(3, 0);
    TableRow* dragged = add(4, 1);
    ASSERT_TRUE(begin(dragged));
    drag(dragged, 0.0f, -25.0f);
    frames(t += 1.0);
    drag(dragged, 8.0f, 0.0f);
    release(dragged);
    ASSERT_EQ(dragged, table->getDroppedRow());
    table->finishAnimations();
    EXPECT_FALSE(dragged->isVisible());
    EXPECT_EQ(nullptr, table->getDroppedRow());
    EXPECT_EQ(TableRow::kDragNone, dragged->getDragState());
    EXPECT_TRUE(table->getCanDragRow());
    EXPECT_EQ((TableLog{"dragBegan", "dragEnded", "moved:r4>r3"}), log);
    frames(t += 1.0);
    EXPECT_EQ(3u, log.size());
}

TEST_F(TableDragTest, RemovingAllRowsDuringASettlingDropForgetsItsRows) {
    for (int i = 1; i <= 4; ++i) {
        add(i);
    }
    TableRow* dragged = table->getRow(0);
    ASSERT_TRUE(begin(dragged));
    drag(dragged, 0.0f, 30.0f);
    release(dragged);
    EXPECT_NE(nullptr, table->getDroppedRow());
    table->removeAllRows();
    EXPECT_EQ(nullptr, table->getDroppedRow());
    EXPECT_EQ(nullptr, table->getDropTargetRow());
    EXPECT_TRUE(table->getCanDragRow());
    frames(t += 1.0);
    EXPECT_EQ((TableLog{"dragBegan", "dragEnded"}), log);
    TableRow* fresh = add(9);
    EXPECT_TRUE(begin(fresh));
}

TEST_F(TableDragTest, RemovingTheDraggedRowCancelsTheDrag) {
    for (int i = 1; i <= 3; ++i) {
        add(i);
    }
    TableRow* dragged = table->getRow(1);
    ASSERT_TRUE(begin(dragged));
    drag(dragged, 0.0f, 25.0f);
    std::unique_ptr<TableRow> removed = table->removeRow(dragged, true);
    ASSERT_TRUE(removed);
    EXPECT_EQ(TableRow::kDragNone, removed->getDragState());
    EXPECT_EQ(nullptr, table->getDraggedRow());
    EXPECT_TRUE(table->getCanDragRow());
    EXPECT_FLOAT_EQ(40.0f, table->getRow(1)->getY());
}

}  // namespace
}  // namespace brelo::test
