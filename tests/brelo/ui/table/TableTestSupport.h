#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "brelo/component/AnimationManager.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableControlEventListener.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableItemEventListener.h"
#include "brelo/ui/table/TableRow.h"
#include "tests/brelo/ui/view/ViewTestSupport.h"

namespace brelo::test {

using TableLog = std::vector<std::string>;

inline std::string itemName(const TableItem* item) {
    return item == nullptr ? "none" : std::to_string(item->getTag());
}

inline std::string rowName(const TableRow* row) {
    return row == nullptr ? "none" : "r" + std::to_string(row->getTag());
}

// Writes every table and item notification it hears, in order, as "event:arguments".
class RecordingTableListener : public TableControlEventListener, public TableItemEventListener {
public:
    explicit RecordingTableListener(TableLog* log) : log(log) {}

    void onTableControlSelectionChanging(TableControl* table, TableItem* newItem, TableItem* oldItem) override {
        log->push_back("changing:" + itemName(newItem) + "<" + itemName(oldItem));
    }
    void onTableControlSelectionChanged(TableControl* table, TableItem* newItem, TableItem* oldItem) override {
        log->push_back("changed:" + itemName(newItem) + "<" + itemName(oldItem));
    }
    void onTableControlRowDragBegan(TableControl* table) override { log->push_back("dragBegan"); }
    void onTableControlRowDragEnded(TableControl* table) override { log->push_back("dragEnded"); }
    void onTableControlRowMoved(TableControl* table, TableRow* row, TableRow* rowBelow) override {
        log->push_back("moved:" + rowName(row) + ">" + rowName(rowBelow));
    }
    void onTableControlRowShown(TableControl* table, TableRow* row) override { log->push_back("shown:" + rowName(row)); }
    void onTableControlRowHidden(TableControl* table, TableRow* row) override {
        log->push_back("hidden:" + rowName(row));
    }
    void onTableItemTapBeforeSelect(TableItem* item, const Vector& position) override {
        log->push_back("beforeSelect:" + itemName(item));
        if (clearOnBeforeSelect) {
            item->setEventListener(nullptr);
        }
    }
    void onTableItemTap(TableItem* item, const Vector& position) override { log->push_back("tap:" + itemName(item)); }
    void onTableItemDoubleTap(TableItem* item, const Vector& position) override {
        log->push_back("doubleTap:" + itemName(item));
    }
    void onTableItemLongPress(TableItem* item, const Vector& position) override {
        log->push_back("longPress:" + itemName(item));
    }

    TableLog* log;
    bool clearOnBeforeSelect = false;
};

// A row of one item of the given size; the row's id is the item's id.
inline std::unique_ptr<TableRow> itemRow(int32_t id, float width, float height, float spacing = 0.0f) {
    auto row = std::make_unique<TableRow>(id, 0.0f, 0.0f, width, height);
    row->addItem(std::make_unique<TableItem>(id, 0.0f, 0.0f, width, height));
    row->setSpacing(spacing);
    return row;
}

// A table on a real screen view, with the hand-run clock driving timers and animations.
class TableOnScreenTest : public ::testing::Test {
protected:
    TableControl* makeTable(float x, float y, float width, float height) {
        auto made = std::make_unique<TableControl>(1, x, y, width, height);
        TableControl* raw = made.get();
        screen.addChild(std::move(made));
        raw->setEventListener(&listener);
        return raw;
    }

    TableRow* addRow(TableControl* table, int32_t id, float height, float width = 100.0f) {
        Weak<TableRow> row = table->addRow(itemRow(id, width, height));
        return row.get();
    }

    // Two animation steps at t, so that every animation started before reaches its end.
    void frames(double t) {
        timers.advanceTo(t);
        screen.getAnimationManager()->executeAnimations(t);
        screen.getAnimationManager()->executeAnimations(t + 0.001);
    }

    void tap(float x, float y, double down, double up) {
        timers.advanceTo(down);
        screen.beginPointers(batch({{1, x, y}}, down), down);
        timers.advanceTo(up);
        screen.endPointers(batch({{1, x, y, 0}}, up), up);
    }

    // Declared first, so that they outlive the screen and the table on it.
    TableLog log;
    RecordingTableListener listener{&log};
    ClockTimerService timers;
    TestScreen screen;
};

}  // namespace brelo::test
