#pragma once

#include "brelo/ui/table/LabelTableItem.h"

namespace brelo {

// A group's title row: light text on a dark band, never selected.
class GroupTableItem : public LabelTableItem {
public:
    static constexpr int kThemeTextColor = 200007;
    static constexpr int kThemeBackgroundColor = 200019;

    GroupTableItem(const String& text, float fontSize, const Vector& labelPosition, const Vector& labelSize, float width,
                   float height);
};

}  // namespace brelo
