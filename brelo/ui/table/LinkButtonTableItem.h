#pragma once

#include "brelo/engine/String.h"
#include "brelo/ui/table/TableItem.h"

namespace brelo {

class Button;
class ButtonBaseEventListener;

// A text link across the row, never selected; taps reach the link's own listener. The link
// comes from the installed control factory: without one the row holds no link.
class LinkButtonTableItem : public TableItem {
public:
    LinkButtonTableItem(int32_t id, const String& text, float buttonWidth, float buttonHeight, float width, float height,
                        ButtonBaseEventListener* listener);

    // Null when no control factory was installed.
    Button* getButton() const { return button; }

    void layoutSubComponents() override;
    void clearEventListeners() override;

private:
    Button* button = nullptr;
};

}  // namespace brelo
