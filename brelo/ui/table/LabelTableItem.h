#pragma once

#include "brelo/engine/String.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Label;

// A line of text in a row, never selected; the label stretches to the content's right and
// bottom edges from where it was placed.
class LabelTableItem : public TableItem {
public:
    static constexpr int kThemeDisabledTextColor = 200007;

    LabelTableItem(const String& text, float fontSize, const Vector& labelPosition, const Vector& labelSize, float width,
                   float height);

    virtual Label* getLabel() const { return label; }
    virtual void setLabelText(const String& text);

    void layoutSubComponents() override;

protected:
    Label* label = nullptr;
};

}  // namespace brelo
