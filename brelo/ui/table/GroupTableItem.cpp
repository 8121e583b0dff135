#include "brelo/ui/table/GroupTableItem.h"

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/ui/control/Label.h"

namespace brelo {

GroupTableItem::GroupTableItem(const String& text, float fontSize, const Vector& labelPosition, const Vector& labelSize,
                               float width, float height)
    : LabelTableItem(text, fontSize, labelPosition, labelSize, width, height) {
    label->setVerticalAlignment(1);
    Color textColor;
    ThemeValueTable::getInstance()->getColor(textColor, kThemeTextColor);
    label->setTextColor(textColor);
    label->setDisabledTextColor(textColor);
    setIsSelectable(false);
    Color background;
    ThemeValueTable::getInstance()->getColor(background, kThemeBackgroundColor);
    setBackgroundColor(background);
}

}  // namespace brelo
