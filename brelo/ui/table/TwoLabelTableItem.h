#pragma once

#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/engine/String.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Label;

// A name and a value in one row, side by side or stacked; the value is one label or a row
// of several (each in its own colour). Read-only facts: never selected.
class TwoLabelTableItem : public TableItem {
public:
    static constexpr int32_t kSideBySide = 0;
    static constexpr int32_t kStacked = 1;

    struct ValueText {
        String text;
        bool hasColor = false;
        Color color;
    };

    TwoLabelTableItem(int32_t id, const String& text, float titleFontSize, float valueFontSize, float width, float height,
                      int32_t layoutMode);

    virtual Label* getTitleLabel() const { return titleLabel; }
    // Null while several value labels are shown.
    virtual Label* getValueLabel() const { return valueLabel; }
    virtual void setTitleText(const String& text);
    virtual void setValueTexts(std::vector<ValueText> values);
    virtual void setValueText(const String& text);

    const std::vector<Label*>& getValueLabels() const { return valueLabels; }

    void layoutSubComponents() override;
    void setIsEnabled(bool value) override;

private:
    std::unique_ptr<Label> makeValueLabel(const String& text) const;
    void removeValueLabels();

    Label* titleLabel = nullptr;
    Label* valueLabel = nullptr;
    float valueFontSize = 16.0f;
    std::vector<Label*> valueLabels;
    int32_t layoutMode = kSideBySide;
};

}  // namespace brelo
