#include "brelo/ui/table/TableControl.h"

#include <algorithm>
#include <cmath>

#include "brelo/component/Animation.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/ui/table/TableControlEventListener.h"
#include "brelo/ui/table/TableItem.h"
#include "brelo/ui/table/TableRow.h"

namespace brelo {

TableControl::TableControl() {
    initializeTable();
}

TableControl::TableControl(int32_t id) : ScrollableControl(id) {
    initializeTable();
}

TableControl::TableControl(int32_t id, float x, float y, float width, float height)
    : ScrollableControl(id, std::floor(x), std::floor(y), std::floor(width), std::floor(height)) {
    initializeTable();
}

TableControl::TableControl(float x, float y, float width, float height)
    : ScrollableControl(std::floor(x), std::floor(y), std::floor(width), std::floor(height)) {
    initializeTable();
}

void TableControl::initializeTable() {
    ThemeValueTable::getInstance()->getColor(bottomLineColor, kThemeBottomLineColor);
    ScrollableControl::setIsLooping(false);
}

TableControl::~TableControl() {
    detachAnimationListeners();
    for (TableRow* row : getAllRows()) {
        row->setTableControl(nullptr);
    }
    rows.clear();
    onScreenRows.clear();
}

void TableControl::detachAnimationListeners() {
    // The screen's manager may outlive the table: none of its animations may call back.
    for (AnimationSet* set : {&dragCollapseAnimations, &dropAnimations, &groupAnimations}) {
        for (Animation* animation : *set) {
            animation->setListener(nullptr);
        }
        set->clear();
    }
    for (TableRow* row : getAllRows()) {
        if (Animation* animation = row->getAnimation(); animation != nullptr && animation->getListener() == this) {
            animation->setListener(nullptr);
        }
    }
}

// Configuration.

void TableControl::setSeparatorWidth(float width) {
    if (width == separatorWidth || !(width >= 0.0f)) {
        return;
    }
    separatorWidth = width;
    setNeedsLayout(true);
}

// Rows.

int TableControl::movableBegin() const {
    return std::max(fixedHeadRowCount, 0);
}

int TableControl::movableEnd() const {
    return std::min(getRowCount() - fixedTailRowCount, getRowCount());
}

Weak<TableRow> TableControl::addRow(std::unique_ptr<TableRow> row) {
    if (!row) {
        return {};
    }
    TableRow* raw = row.get();
    raw->setTableControl(this);
    Weak<Component> added = addChild(std::move(row));
    rows.push_back(raw);
    setNeedsLayout(true);
    return dynamicWeakCast<TableRow>(added);
}

Weak<TableRow> TableControl::insertRow(int index, std::unique_ptr<TableRow> row) {
    if (!row) {
        return {};
    }
    if (index < 0 || index >= getRowCount()) {
        return addRow(std::move(row));
    }
    TableRow* raw = row.get();
    raw->setTableControl(this);
    Weak<Component> added = insertChild(index, std::move(row));
    rows.insert(rows.begin() + index, raw);
    setNeedsLayout(true);
    return dynamicWeakCast<TableRow>(added);
}

std::unique_ptr<TableRow> TableControl::removeRow(int index, bool removeItems) {
    if (index < 0 || index >= getRowCount()) {
        return nullptr;
    }
    return removeRow(rows[static_cast<size_t>(index)], removeItems);
}

void TableControl::forgetRow(TableRow* row) {
    rows.erase(std::remove(rows.begin(), rows.end(), row), rows.end());
    onScreenRows.erase(std::remove_if(onScreenRows.begin(), onScreenRows.end(),
                                      [row](const Weak<TableRow>& weak) { return weak.get() == row; }),
                       onScreenRows.end());
    if (droppedRow == row) {
        droppedRow = nullptr;
    }
    if (dropTargetRow == row) {
        dropTargetRow = nullptr;
    }
}

std::unique_ptr<TableRow> TableControl::removeRow(TableRow* row, bool removeItems) {
    if (row != nullptr && row == draggedRow) {
        cancelRowDrag(row);
    }
    if (row == nullptr || std::find(rows.begin(), rows.end(), row) == rows.end()) {
        return nullptr;
    }
    if (removeItems) {
        row->removeAllItems();
    } else if (selectedItem != nullptr && selectedItem->getTableRow() == row) {
        // The selected item leaves with its row: the selection must not name it afterwards.
        deselectItem(selectedItem);
    }
    // A collapsed group takes its folded rows with it, instead of leaving them as hidden
    // children that no row list reaches.
    std::vector<TableRow*> folded;
    row->appendFoldedRows(folded);
    for (TableRow* inner : folded) {
        if (selectedItem != nullptr && selectedItem->getTableRow() == inner) {
            deselectItem(selectedItem);
        }
    }
    row->setTableControl(nullptr);
    forgetRow(row);
    if (row->getAnimation() != nullptr && row->getAnimation()->getListener() == this) {
        row->getAnimation()->setListener(nullptr);
    }
    std::unique_ptr<Component> child = removeChild(static_cast<Component*>(row));
    std::unique_ptr<TableRow> result;
    if (auto* cast = dynamic_cast<TableRow*>(child.get())) {
        child.release();
        result.reset(cast);
    }
    for (TableRow* inner : folded) {
        inner->setTableControl(nullptr);
        forgetRow(inner);
        std::unique_ptr<Component> gone = removeChild(static_cast<Component*>(inner));
    }
    if (result) {
        // The removed group keeps no pointers to the rows destroyed with it.
        std::vector<TableRow*> taken = result->takeFoldedRows();
    }
    setNeedsLayout(true);
    return result;
}

std::unique_ptr<TableRow> TableControl::removeRowByItemId(int32_t id) {
    for (TableRow* row : rows) {
        if (row->findItemById(id) != nullptr) {
            return removeRow(row, true);
        }
    }
    return nullptr;
}

void TableControl::removeAllRows() {
    if (draggedRow != nullptr) {
        cancelRowDrag(draggedRow);
    }
    for (TableRow* row : getAllRows()) {
        if (Animation* animation = row->getAnimation(); animation != nullptr && animation->getId() == kAnimationDrop) {
            animation->setListener(nullptr);
            animation->stop();
        }
        row->removeAllItems();
        row->setTableControl(nullptr);
        std::unique_ptr<Component> gone = removeChild(static_cast<Component*>(row));
    }
    selectedItem = nullptr;
    rows.clear();
    onScreenRows.clear();
    // The settling drop's rows are destroyed: its end must not reach them.
    droppedRow = nullptr;
    dropTargetRow = nullptr;
    setNeedsLayout(true);
}

TableRow* TableControl::getRow(int index) const {
    return index >= 0 && index < getRowCount() ? rows[static_cast<size_t>(index)] : nullptr;
}

int TableControl::getRowIndex(const TableRow* row) const {
    if (row == nullptr) {
        return -1;
    }
    auto found = std::find(rows.begin(), rows.end(), row);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

int TableControl::getRowIndexOfItem(const TableItem* item) const {
    return item == nullptr ? -1 : getRowIndex(item->getTableRow());
}

TableItem* TableControl::getItem(int itemIndex, int rowIndex) const {
    TableRow* row = getRow(rowIndex);
    return row != nullptr ? row->getItem(itemIndex) : nullptr;
}

TableItem* TableControl::findItemById(int32_t id) const {
    for (TableRow* row : rows) {
        if (TableItem* item = row->findItemById(id)) {
            return item;
        }
    }
    return nullptr;
}

TableRow* TableControl::findRowByDragState(int32_t state) const {
    for (TableRow* row : rows) {
        if (row->getDragState() == state) {
            return row;
        }
    }
    return nullptr;
}

TableRow* TableControl::findRowBelow(TableRow* row) const {
    if (row == nullptr) {
        return nullptr;
    }
    for (int i = movableBegin(); i < movableEnd(); ++i) {
        TableRow* candidate = rows[static_cast<size_t>(i)];
        if (candidate != row && candidate->getY() > row->getY()) {
            return candidate;
        }
    }
    return nullptr;
}

TableRow* TableControl::findRowAbove(TableRow* row) const {
    if (row == nullptr) {
        return nullptr;
    }
    for (int i = movableEnd() - 1; i >= movableBegin(); --i) {
        TableRow* candidate = rows[static_cast<size_t>(i)];
        if (candidate != row && candidate->getY() < row->getY()) {
            return candidate;
        }
    }
    return nullptr;
}

int TableControl::getVisibleRowCount() const {
    return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](TableRow* r) { return r->isVisible(); }));
}

std::vector<TableRow*> TableControl::getAllRows() const {
    std::vector<TableRow*> all;
    all.reserve(rows.size());
    for (TableRow* row : rows) {
        all.push_back(row);
        row->appendFoldedRows(all);
    }
    return all;
}

bool TableControl::hasOnlySpacerRows() const {
    for (TableRow* row : rows) {
        if (row->getItemCount() == 0 || !row->getItem(0)->getIsSpacer()) {
            return false;
        }
    }
    return true;
}

std::vector<TableRow*> TableControl::getOnScreenRows() const {
    std::vector<TableRow*> result;
    for (const Weak<TableRow>& weak : onScreenRows) {
        if (TableRow* row = weak.get()) {
            result.push_back(row);
        }
    }
    return result;
}

// Selection.

void TableControl::setSelectedItem(TableItem* item, bool scroll, bool notify) {
    if (item != nullptr && !item->isEnabled()) {
        return;
    }
    TableItem* old = selectedItem;
    if (item == old && !scroll) {
        return;
    }
    if (item != old && notify && eventListener != nullptr) {
        eventListener->onTableControlSelectionChanging(this, item, old);
    }
    TableItem* current = selectedItem;
    if (item != current && (item == nullptr || item->getIsSelectable())) {
        if (current != nullptr) {
            current->setIsSelected(false);
        }
        selectedItem = item;
        if (item != nullptr) {
            item->setIsSelected(true);
            if (scroll) {
                scrollToItem(item, false);
            }
        }
    } else if (item != nullptr && scroll) {
        scrollToItem(item, false);
    }
    if (selectedItem != current && notify && eventListener != nullptr) {
        eventListener->onTableControlSelectionChanged(this, selectedItem, current);
    }
}

TableItem* TableControl::selectItemAt(int itemIndex, int rowIndex, bool scroll, bool notify) {
    TableItem* item = getItem(itemIndex, rowIndex);
    setSelectedItem(item, scroll, notify);
    return item;
}

void TableControl::onItemTap(TableItem* item, const Vector& position) {
    setSelectedItem(item, true, true);
}

void TableControl::deselectItem(TableItem* item) {
    if (item == nullptr || item != selectedItem) {
        return;
    }
    if (eventListener != nullptr) {
        eventListener->onTableControlSelectionChanging(this, nullptr, item);
    }
    if (selectedItem != nullptr) {
        selectedItem->setIsSelected(false);
        selectedItem = nullptr;
        if (eventListener != nullptr) {
            eventListener->onTableControlSelectionChanged(this, nullptr, item);
        }
    }
}

// Scrolling to items.

void TableControl::layoutNow() {
    if (needsLayout()) {
        layoutSubComponents();
        setNeedsLayout(false);
    }
}

void TableControl::scrollToItem(TableItem* item, bool animated) {
    if (item == nullptr) {
        return;
    }
    layoutNow();
    Rectangle frame;
    item->getFrame(frame);
    if (frame.width < 0.0f) {
        frame.x += frame.width;
        frame.width = -frame.width;
    }
    if (frame.height < 0.0f) {
        frame.y += frame.height;
        frame.height = -frame.height;
    }
    if (TableRow* row = item->getTableRow()) {
        frame.x += row->getX();
        frame.y += row->getY();
    }
    scrollToShow(frame, animated);
}

void TableControl::scrollToCenterItem(TableItem* item, bool animated) {
    if (item == nullptr) {
        return;
    }
    layoutNow();
    Vector position = item->getPosition();
    if (TableRow* row = item->getTableRow()) {
        position = position + row->getPosition();
    }
    setScrollOffset(position.x - (getContentWidth() - item->getWidth()) * 0.5f,
                    position.y - (getContentHeight() - item->getHeight()) * 0.5f, animated, true);
}

void TableControl::scrollToSelectedItem(bool animated) {
    scrollToCenterItem(selectedItem, animated);
}

bool TableControl::isItemFullyVisible(TableItem* item) const {
    if (item == nullptr) {
        return true;
    }
    float top = item->getY();
    if (TableRow* row = item->getTableRow()) {
        top += row->getY();
    }
    const float bottom = top + item->getHeight();
    return top >= getScrollOffsetY() && bottom <= getScrollOffsetY() + getContentHeight();
}

// Heights.

float TableControl::getRowsHeight(const std::vector<TableRow*>& list) const {
    float total = 0.0f;
    for (TableRow* row : list) {
        float tallest = 0.0f;
        for (TableItem* item : row->getItems()) {
            tallest = std::max(tallest, item->getHeight());
        }
        total += tallest + separatorWidth;
    }
    return total;
}

float TableControl::getFoldedRowsHeight(TableRow* row) const {
    return row == nullptr ? 0.0f : getRowsHeight(row->getFoldedRows());
}

float TableControl::getHeadRowsHeight() {
    if (fixedHeadRowCount <= 0) {
        return 0.0f;
    }
    layoutNow();
    float total = 0.0f;
    const int count = std::min(fixedHeadRowCount, getRowCount());
    for (int i = 0; i < count; ++i) {
        total += rows[static_cast<size_t>(i)]->getHeight();
    }
    return total;
}

float TableControl::getTailRowsHeight() {
    if (fixedTailRowCount <= 0) {
        return reservedHeight;
    }
    layoutNow();
    float total = 0.0f;
    const int count = std::min(fixedTailRowCount, getRowCount());
    for (int i = getRowCount() - count; i < getRowCount(); ++i) {
        total += rows[static_cast<size_t>(i)]->getHeight() + rows[static_cast<size_t>(i)]->getSpacing();
    }
    return total + reservedHeight;
}

// Whole-unit geometry.

void TableControl::setX(float x, bool notify) {
    ScrollableControl::setX(std::floor(x), notify);
}

void TableControl::setY(float y, bool notify) {
    ScrollableControl::setY(std::floor(y), notify);
}

void TableControl::setPosition(const Vector& value, bool notify) {
    ScrollableControl::setPosition(Vector(std::floor(value.x), std::floor(value.y)), notify);
}

void TableControl::setPosition(float x, float y, bool notify) {
    ScrollableControl::setPosition(std::floor(x), std::floor(y), notify);
}

void TableControl::setWidth(float width, bool notify) {
    const float previous = getWidth();
    ScrollableControl::setWidth(std::floor(width), notify);
    if (getWidth() != previous) {
        distributeColumnWidths();
    }
}

void TableControl::setHeight(float height, bool notify) {
    ScrollableControl::setHeight(std::floor(height), notify);
}

void TableControl::setSize(const Vector& value, bool notify) {
    const float previous = getWidth();
    ScrollableControl::setSize(Vector(std::floor(value.x), std::floor(value.y)), notify);
    if (getWidth() != previous) {
        distributeColumnWidths();
    }
}

void TableControl::setSize(float width, float height, bool notify) {
    const float previous = getWidth();
    ScrollableControl::setSize(std::floor(width), std::floor(height), notify);
    if (getWidth() != previous) {
        distributeColumnWidths();
    }
}

void TableControl::onComponentVisibilityChanged(Component* component, bool visible) {
    setNeedsLayout(true);
    ComponentListener::onComponentVisibilityChanged(component, visible);
}

}  // namespace brelo
