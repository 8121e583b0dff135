#pragma once

#include "brelo/engine/Weak.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Sprite;

// A list row that can mark its selection with a check mark instead of the selection
// colour; where the check mark sits is the derived row's layout.
class DisplaySelectedIconTableItem : public TableItem {
public:
    static constexpr int32_t kCheckMarkSprite = 951;
    static constexpr Color kCheckMarkColor{57, 107, 172, 255};

    DisplaySelectedIconTableItem(int32_t id, float x, float y, float width, float height);
    ~DisplaySelectedIconTableItem() override;

    void setIsDisplaySelectedIcon(bool value);
    bool getIsDisplaySelectedIcon() const { return isDisplaySelectedIcon; }
    Sprite* getSelectedIcon() const;

    void drawOverBackground() override;

protected:
    Weak<Sprite> selectedIcon;
    bool isDisplaySelectedIcon = false;
};

}  // namespace brelo
