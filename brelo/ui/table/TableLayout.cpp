#include "brelo/ui/table/TableLayout.h"

#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableRow.h"

namespace brelo {

TableLayout::TableLayout(TableControl* table, float width, TableItemEventListener* listener)
    : table(table), width(width), listener(listener) {}

Weak<TableItem> TableLayout::addItemRow(std::unique_ptr<TableItem> item, int32_t rowId, int index, float spacing) {
    if (!item || table == nullptr) {
        return {};
    }
    auto row = std::make_unique<TableRow>(rowId, 0.0f, 0.0f, item->getWidth(), item->getHeight());
    row->setSpacing(spacing);
    Weak<TableItem> added = row->addItem(std::move(item));
    if (index < 0) {
        table->addRow(std::move(row));
    } else {
        table->insertRow(index, std::move(row));
    }
    return added;
}

Weak<TableItem> TableLayout::addItemRow(std::unique_ptr<TableItem> item, int index, float spacing) {
    const int32_t rowId = item ? item->getTag() : 0;
    return addItemRow(std::move(item), rowId, index, spacing);
}

Weak<TableItem> TableLayout::addSpace(float height) {
    auto item = std::make_unique<TableItem>(0.0f, 0.0f, width, height);
    item->setIsSpacer(true);
    item->setBackgroundColor(Color(0, 0, 0, 0));
    item->setIsSelectable(false);
    return addItemRow(std::move(item), 0, -1, 0.0f);
}

}  // namespace brelo
