#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "brelo/engine/Weak.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class TableControl;
class TableItemEventListener;

// Fills a table with rows of standard items: each add operation wraps one item in a row of
// the item's size, sets the space below it and appends (or inserts) the row. It owns
// nothing; results are weak references that empty when their object goes.
class TableLayout {
public:
    static constexpr float kDefaultItemHeight = 35.0f;
    static constexpr float kSliderItemHeight = 51.0f;
    // Heights windows use in their own arithmetic: a table window's header block and the
    // bar of a settings sheet.
    static constexpr float kHeaderBlockHeight = 126.0f;
    static constexpr float kBarHeight = 49.0f;

    TableLayout(TableControl* table, float width, TableItemEventListener* listener);
    virtual ~TableLayout() = default;

    TableControl* getTable() const { return table; }
    TableItemEventListener* getListener() const { return listener; }
    float getWidth() const { return width; }
    // Affects only rows added later.
    void setWidth(float value) { width = value; }

    static float getDefaultItemHeight() { return kDefaultItemHeight; }
    static float getSliderItemHeight() { return kSliderItemHeight; }
    static float getHeaderBlockHeight() { return kHeaderBlockHeight; }
    static float getBarHeight() { return kBarHeight; }

    // A negative index appends; an index at or past the row count appends too.
    Weak<TableItem> addItemRow(std::unique_ptr<TableItem> item, int32_t rowId, int index, float spacing);
    // The row takes the item's id.
    Weak<TableItem> addItemRow(std::unique_ptr<TableItem> item, int index, float spacing);

    template <typename T>
    Weak<T> addItem(std::unique_ptr<T> item, int index, float spacing) {
        static_assert(std::is_base_of_v<TableItem, T>);
        return dynamicWeakCast<T>(addItemRow(std::unique_ptr<TableItem>(std::move(item)), index, spacing));
    }

    template <typename T>
    Weak<T> addItem(std::unique_ptr<T> item, int32_t rowId, int index, float spacing) {
        static_assert(std::is_base_of_v<TableItem, T>);
        return dynamicWeakCast<T>(addItemRow(std::unique_ptr<TableItem>(std::move(item)), rowId, index, spacing));
    }

    // An empty, unselectable, transparent row of the given height.
    Weak<TableItem> addSpace(float height);

private:
    TableControl* table;
    float width;
    TableItemEventListener* listener;
};

}  // namespace brelo
