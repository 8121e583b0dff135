#pragma once

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Label;
class NumericField;
class NumericFieldListener;

// A field for typing a number at the right end of a row with its title on the left, or
// across the row without a title; never selected. The field reports to its listener.
class NumericFieldTableItem : public TableItem {
public:
    NumericFieldTableItem(int32_t id, const String& title, float fontSize, float fieldWidth, float fieldHeight,
                          float width, float height, Weak<NumericFieldListener> listener);

    virtual void setLabelText(const String& text);

    Label* getLabel() const { return label; }
    NumericField* getField() const { return field; }

    void setVisible(bool visible, bool notify) override;
    void setIsEnabled(bool value) override;
    void layoutSubComponents() override;
    void clearEventListeners() override;

private:
    Label* label = nullptr;
    NumericField* field = nullptr;
};

}  // namespace brelo
