#pragma once

#include <cstdint>

#include "brelo/engine/String.h"
#include "brelo/ui/table/TextEntryTableItem.h"

namespace brelo {

class EditField;
class EditableTextEventListener;

// The text-entry row over an edit field.
class EditFieldTableItem : public TextEntryTableItem {
public:
    EditFieldTableItem(int32_t id, const String& label, float fontSize, float controlWidth, float controlHeight,
                    float itemWidth, float itemHeight, EditableTextEventListener* listener);

    EditField* getEditField() const;

    // No relayout: the label shows the new text at the next layout something else asks for.
    void setLabelText(const String& text) override;
    // The label hides and shows with the row.
    void setVisible(bool visible, bool notify) override;
};

}  // namespace brelo
