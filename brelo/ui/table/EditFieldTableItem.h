#pragma once

#include "brelo/engine/String.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class EditField;
class EditableTextEventListener;
class Label;

// A text-entry control in a row: the label on the left and the control at the right end,
// or the control across the row while the label is empty. The control edits and reports to
// its listener directly; the item passes visibility, enabling and listener clearing on.
class EditFieldTableItem : public TableItem {
public:
    EditFieldTableItem(int32_t id, const String& label, float fontSize, float controlWidth, float controlHeight,
                    float itemWidth, float itemHeight, EditableTextEventListener* listener);

    virtual void setLabelText(const String& text);

    Label* getTitleLabel() const { return titleLabel; }
    EditField* getEditField() const { return textControl; }

    void layoutSubComponents() override;
    void setIsEnabled(bool value) override;
    void clearEventListeners() override;
    void endEditing() override;
    void setText(String value) override;

    void setVisible(bool visible, bool notify) override;

private:
    Label* titleLabel = nullptr;
    EditField* textControl = nullptr;
};

}  // namespace brelo
