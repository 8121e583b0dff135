#pragma once

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Label;

// The title of a section of a settings list: bold text on the bottom edge under a hairline,
// which the first row of a table leaves out.
class SectionTitleTableItem : public TableItem {
public:
    static constexpr int kThemeTextColor = 200030;
    static constexpr int kThemeHairlineColor = 200026;
    static constexpr float kFontSize = 14.0f;

    SectionTitleTableItem(int32_t id, const String& title, float width, float height);

    Label* getLabel() const;

    void layoutSubComponents() override;

private:
    Weak<Label> label;
};

}  // namespace brelo
