#pragma once

namespace brelo {

class TableControl;
class TableItem;
class TableRow;

// Told of a table's selection changes, row drags and rows scrolling into or out of view.
// Held as a plain pointer that the table does not own.
class TableControlEventListener {
public:
    virtual ~TableControlEventListener() = default;
    virtual void onTableControlSelectionChanging(TableControl* table, TableItem* newItem, TableItem* oldItem) {}
    virtual void onTableControlSelectionChanged(TableControl* table, TableItem* newItem, TableItem* oldItem) {}
    virtual void onTableControlRowDragBegan(TableControl* table) {}
    virtual void onTableControlRowDragEnded(TableControl* table) {}
    // A moved row has settled above rowBelow (null: at the end); the owner applies the move.
    virtual void onTableControlRowMoved(TableControl* table, TableRow* row, TableRow* rowBelow) {}
    virtual void onTableControlRowShown(TableControl* table, TableRow* row) {}
    virtual void onTableControlRowHidden(TableControl* table, TableRow* row) {}
};

}  // namespace brelo
