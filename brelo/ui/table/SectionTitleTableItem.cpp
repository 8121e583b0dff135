#include "brelo/ui/table/SectionTitleTableItem.h"

#include <memory>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/table/TableControl.h"
#include "brelo/ui/table/TableRow.h"

namespace brelo {

SectionTitleTableItem::SectionTitleTableItem(int32_t id, const String& title, float width, float height)
    : TableItem(id, 0.0f, 0.0f, width, height) {
    auto made = std::make_unique<Label>(title);
    Color textColor;
    ThemeValueTable::getInstance()->getColor(textColor, kThemeTextColor);
    made->setTextColor(textColor);
    made->setFontName(TextControlBase::getDefaultBoldFontName());
    made->setSize(width, kFontSize + 2.0f, true);
    made->setFontSize(kFontSize);
    label = dynamicWeakCast<Label>(addChild(std::move(made)));
    setIsSelectable(false);
    setBackgroundColor(Color(0, 0, 0, 0));
    setBorderWidth(0, 1.0f);
    setNeedsLayout(true);
}

Label* SectionTitleTableItem::getLabel() const { return label.get(); }

void SectionTitleTableItem::layoutSubComponents() {
    bool first = false;
    if (TableRow* row = getTableRow(); row != nullptr) {
        if (TableControl* table = row->getTableControl(); table != nullptr) {
            first = table->getRowIndex(row) == 0;
        }
    }
    Color hairline(0, 0, 0, 0);
    if (!first) {
        ThemeValueTable::getInstance()->getColor(hairline, kThemeHairlineColor);
    }
    setBorderColor(hairline);
    if (Label* shown = label.get(); shown != nullptr) {
        shown->setPosition(0.0f, getHeight() - shown->getHeight(), true);
    }
    TableItem::layoutSubComponents();
}

}  // namespace brelo
