#include "brelo/ui/table/ButtonTableItem.h"

#include <algorithm>
#include <cmath>

#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/table/TableRow.h"

namespace brelo {

ButtonTableItem::ButtonTableItem(int32_t id, const String& title, float fontSize, float width, float height)
    : TableItem(id, 0.0f, 0.0f, width, height) {
    auto made = std::make_unique<Label>(title, fontSize);
    made->setVerticalAlignment(1);
    made->setSize(width, height, true);
    made->setPosition(0.0f, 0.0f, true);
    titleLabel = made.get();
    addChild(std::move(made));
    setBackgroundColor(Color(0, 0, 0, 0));
    setIsSelectable(false);
}

ButtonTableItem::ButtonTableItem(int32_t id, float width, float height) : TableItem(id, 0.0f, 0.0f, width, height) {
    setBackgroundColor(Color(0, 0, 0, 0));
    setIsSelectable(false);
}

Button* ButtonTableItem::addButton(std::unique_ptr<Button> button, ButtonBaseEventListener* listener) {
    if (!button) {
        return nullptr;
    }
    if (button->getWidth() == 0.0f) {
        button->setWidth(1.0f, true);
    }
    if (button->getHeight() == 0.0f) {
        button->setHeight(1.0f, true);
    }
    button->setEventListener(listener);
    Button* added = button.get();
    addChild(std::move(button));
    buttons.push_back(added);
    const float needed = added->getHeight() + 2.0f * verticalMargin;
    if (getContentHeight() < needed) {
        const float height = getBorderWidth(0) + added->getHeight() + getBorderWidth(2) + getPadding(0) +
                             getPadding(2) + 2.0f * verticalMargin;
        setHeight(height, true);
        if (Component* parent = getParent(); parent != nullptr) {
            parent->setHeight(height, true);
        }
    }
    setNeedsLayout(true);
    return added;
}

void ButtonTableItem::addButtons(const ButtonSpec* specs, int count, float width, float height,
                                 int32_t pressedOverlaySpriteId, ButtonBaseEventListener* listener) {
    for (int i = 0; specs != nullptr && i < count; ++i) {
        auto button = std::make_unique<Button>(specs[i].id);
        button->setColorScheme(Button::kSchemeTheme);
        button->setImageSpriteId(specs[i].iconSpriteId);
        button->setSize(width, height, true);
        button->setButtonType(Button::kTypeImage);
        button->setPressedImageSpriteId(pressedOverlaySpriteId);
        button->setIsSelected(specs[i].isOn);
        button->setIsEnabled(true);
        button->setIsToggleMode(false);
        addButton(std::move(button), listener);
    }
}

Button* ButtonTableItem::getButton(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons.size())) {
        return nullptr;
    }
    return buttons[static_cast<size_t>(index)];
}

float ButtonTableItem::getAvailableButtonWidth() const { return getContentWidth() - 2.0f * horizontalMargin; }

void ButtonTableItem::layoutSubComponents() {
    TableItem::layoutSubComponents();
    const float width = getWidth();
    const float height = getHeight();
    float total = 0.0f;
    for (const Button* button : buttons) {
        total += button->getWidth();
    }
    if (buttons.size() >= 2) {
        total += static_cast<float>(buttons.size() - 1) * buttonSpacing;
    }
    float startX = 0.0f;
    switch (horizontalAlignment) {
        case 0:
            startX = getBorderWidth(3) + horizontalMargin;
            break;
        case 1:
            startX = std::floor((width - total) * 0.5f);
            break;
        case 2:
            startX = width - getBorderWidth(1) - horizontalMargin - total;
            break;
        default:
            break;
    }
    float x = startX;
    for (Button* button : buttons) {
        float y = 0.0f;
        switch (verticalAlignment) {
            case 0:
                y = getBorderWidth(0) + verticalMargin;
                break;
            case 1:
                y = std::floor((height - button->getHeight()) * 0.5f);
                break;
            case 2:
                y = height - getBorderWidth(2) - verticalMargin - button->getHeight();
                break;
            default:
                break;
        }
        button->setPosition(x, y, true);
        x += button->getWidth() + buttonSpacing;
    }
    if (titleLabel != nullptr) {
        titleLabel->setSize(std::max(1.0f, startX - getBorderWidth(3) - horizontalMargin - 2.0f), getContentHeight(),
                            true);
    }
}

}  // namespace brelo
