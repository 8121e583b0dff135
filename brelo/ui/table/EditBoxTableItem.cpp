#include "brelo/ui/table/EditBoxTableItem.h"

#include <memory>

#include "brelo/ui/control/EditBox.h"

namespace brelo {

EditBoxTableItem::EditBoxTableItem(int32_t id, const String& label, float fontSize, float controlWidth,
                                   float controlHeight, float itemWidth, float itemHeight,
                                   EditableTextEventListener* listener)
    : TextEntryTableItem(id, std::make_unique<EditBox>(id), label, fontSize, controlWidth, controlHeight, itemWidth,
                         itemHeight, listener) {}

EditBox* EditBoxTableItem::getEditBox() const { return static_cast<EditBox*>(textControl); }

String& EditBoxTableItem::getText() { return textControl->getText(); }

}  // namespace brelo
