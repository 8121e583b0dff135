#pragma once

#include "brelo/engine/String.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Label;
class Sprite;
class SwitchControl;
class SwitchControlEventListener;

// An on/off switch at the right end of a row with its title on the left and an optional
// small icon between them; never selected. The switch reports to its listener directly.
class SwitchTableItem : public TableItem {
public:
    SwitchTableItem(int32_t id, const String& title, float fontSize, float width, float height,
                    SwitchControlEventListener* listener);

    // -1 removes the picture.
    void setIconSpriteId(int32_t spriteId);
    void setLabelIndent(float indent);
    void setLabelText(const String& text);

    Label* getLabel() const { return label; }
    SwitchControl* getSwitchControl() const { return switchControl; }
    Sprite* getIcon() const { return icon; }
    float getLabelIndent() const { return labelIndent; }

    void layoutSubComponents() override;
    void setIsEnabled(bool value) override;
    void setAcceptsEventsWhenDisabled(bool value) override;

private:
    Label* label = nullptr;
    SwitchControl* switchControl = nullptr;
    float labelIndent = 0.0f;
    Sprite* icon = nullptr;
};

}  // namespace brelo
