#include "brelo/ui/table/EditFieldTableItem.h"

#include <memory>

#include "brelo/ui/control/EditField.h"
#include "brelo/ui/control/Label.h"

namespace brelo {

EditFieldTableItem::EditFieldTableItem(int32_t id, const String& label, float fontSize, float controlWidth,
                                       float controlHeight, float itemWidth, float itemHeight,
                                       EditableTextEventListener* listener)
    : TextEntryTableItem(id, std::make_unique<EditField>(id), label, fontSize, controlWidth, controlHeight, itemWidth,
                         itemHeight, listener) {}

EditField* EditFieldTableItem::getEditField() const { return static_cast<EditField*>(textControl); }

void EditFieldTableItem::setLabelText(const String& text) { getTitleLabel()->setText(text); }

void EditFieldTableItem::setVisible(bool visible, bool notify) {
    TextEntryTableItem::setVisible(visible, notify);
    getTitleLabel()->setVisible(visible, notify);
}

}  // namespace brelo
