#pragma once

#include <memory>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Label;
class NinePatchControl;
class TableControl;
class TableLayout;

// A group box: a title line over an inner table drawn on a rounded frame. The owner fills
// the inner table through the item's own builder; the item then follows its content's
// height and has the table around it lay out again. It never folds.
class GroupingTableItem : public TableItem {
public:
    static constexpr int kThemePadding = 100009;
    static constexpr int kThemeTitleGap = 100010;
    static constexpr int kThemeFrameSprite = 17;
    static constexpr float kFrameCornerSize = 8.0f;
    static constexpr float kTitleHeight = 23.0f;

    GroupingTableItem(const String& title, float width, Weak<TableControl> ownerTable, TableItemEventListener* listener);
    ~GroupingTableItem() override;

    void setTitle(const String& title);
    Label* getTitleLabel() const;
    NinePatchControl* getFrameControl() const;
    TableControl* getTable() const;
    TableLayout* getTableLayout() const { return tableLayout.get(); }

    void setWidth(float width, bool notify) override;
    void layoutSubComponents() override;

private:
    Weak<Label> titleLabel;
    Weak<TableControl> table;
    std::unique_ptr<TableLayout> tableLayout;
    Weak<NinePatchControl> frame;
    Weak<TableControl> ownerTable;
};

}  // namespace brelo
