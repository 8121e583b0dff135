#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class EditableText;
class EditableTextEventListener;
class Label;

// A text-entry control in a row: the label on the left and the control at the right end,
// or the control across the row while the label is empty. The control edits and reports to
// its listener directly; the item passes visibility, enabling and listener clearing on.
class TextEntryTableItem : public TableItem {
public:
    virtual void setLabelText(const String& text);

    Label* getTitleLabel() const { return titleLabel; }

    void layoutSubComponents() override;
    void setIsEnabled(bool value) override;
    void clearEventListeners() override;
    void endEditing() override;
    void setText(String value) override;

    void setVisible(bool visible, bool notify) override;

protected:
    // The control is sized, coloured and given the listener here.
    TextEntryTableItem(int32_t id, std::unique_ptr<EditableText> control, const String& label, float fontSize,
                       float controlWidth, float controlHeight, float itemWidth, float itemHeight,
                       EditableTextEventListener* listener);

    EditableText* textControl = nullptr;

private:
    Label* titleLabel = nullptr;
};

}  // namespace brelo
