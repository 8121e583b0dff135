#include "brelo/ui/table/MenuTableItem.h"

#include <algorithm>
#include <cmath>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/GradationData.h"
#include "brelo/sprite/GradationDrawer.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"

namespace brelo {

namespace {

Color menuThemeColor(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

}  // namespace

MenuTableItem::MenuTableItem(int32_t id, const String& text, float fontSize, const Vector& labelPosition,
                             const Vector& labelSize, float width, float height, int32_t iconSpriteId, bool isTintIcon,
                             bool isDisplaySelectedIcon)
    : DisplaySelectedIconTableItem(id, 0.0f, 0.0f, width, height),
      labelPosition(labelPosition),
      labelSize(labelSize),
      isTintIcon(isTintIcon) {
    auto made = std::make_unique<Label>(text, fontSize);
    made->setPosition(labelPosition, true);
    made->setSize(labelSize, true);
    made->setTextColor(menuThemeColor(kThemeTextColor));
    made->setDisabledTextColor(menuThemeColor(kThemeDisabledTextColor));
    made->setLabelType(TextControlBase::kLabelTypeSmall);
    label = made.get();
    setIsDisplaySelectedIcon(isDisplaySelectedIcon);
    setBorderColor(menuThemeColor(kThemeBorderColor));
    setBorderWidth(0.0f);
    addChild(std::move(made));
    if (iconSpriteId != -1) {
        setIcon(makeSpriteIcon(iconSpriteId));
    }
}

MenuTableItem::~MenuTableItem() { gradationDrawer.reset(); }

std::unique_ptr<Sprite> MenuTableItem::makeSpriteIcon(int32_t spriteId) const {
    auto sprite = std::make_unique<Sprite>(spriteId);
    if (isTintIcon) {
        sprite->setColor(menuThemeColor(kThemeTextColor));
    }
    sprite->setIsIgnoringHits(true);
    return sprite;
}

void MenuTableItem::setLabelText(const String& text) {
    label->setText(text);
    if (gradationDrawer) {
        label->setLabelType(TextControlBase::kLabelTypeNormal);
    }
    if (text.empty()) {
        label->setVisible(false, true);
    } else {
        label->setVisible(true, true);
        setNeedsLayout(true);
    }
}

void MenuTableItem::addDetailLabel(const String& text, float fontSize) {
    if (detailLabel != nullptr) {
        return;
    }
    auto made = std::make_unique<Label>(text, fontSize);
    made->setTextColor(menuThemeColor(kThemeTextColor));
    made->setDisabledTextColor(menuThemeColor(kThemeDisabledTextColor));
    made->setLabelType(TextControlBase::kLabelTypeSmall);
    made->setSize(made->getTextSize(), true);
    detailLabel = made.get();
    addChild(std::move(made));
    setNeedsLayout(true);
}

void MenuTableItem::setDetailText(const String& text) {
    if (detailLabel != nullptr) {
        detailLabel->setText(text);
        setNeedsLayout(true);
    }
}

Weak<Component> MenuTableItem::setIcon(std::unique_ptr<Component> value) {
    if (icon != nullptr) {
        removeChild(icon);
        icon = nullptr;
        setNeedsLayout(true);
    }
    if (!value) {
        return {};
    }
    icon = value.get();
    Weak<Component> added = addChild(std::move(value));
    setNeedsLayout(true);
    return added;
}

Weak<Sprite> MenuTableItem::setIconSpriteId(int32_t spriteId) {
    if (spriteId == -1) {
        setIcon(nullptr);
        return {};
    }
    return dynamicWeakCast<Sprite>(setIcon(makeSpriteIcon(spriteId)));
}

Weak<Button> MenuTableItem::addAccessoryButton(int32_t id, int32_t imageSpriteId, const Color& imageColor,
                                               ButtonBaseEventListener* listener) {
    if (accessoryButton != nullptr) {
        return {};
    }
    const float side = getContentHeight();
    auto button = std::make_unique<Button>(id);
    button->setSize(side, side, true);
    button->setButtonType(Button::kTypeImage);
    button->setContentPosition(Button::kPositionCenter);
    button->setImage(imageSpriteId, imageColor);
    button->setPressedImageSpriteId(kAccessoryPressedOverlaySprite);
    button->setEventListener(listener);
    accessoryButton = button.get();
    Weak<Button> added = dynamicWeakCast<Button>(addChild(std::move(button)));
    setNeedsLayout(true);
    return added;
}

void MenuTableItem::removeAccessoryButton() {
    if (accessoryButton != nullptr) {
        removeChild(accessoryButton);
        accessoryButton = nullptr;
        setNeedsLayout(true);
    }
}

void MenuTableItem::createGradationDrawer() {
    if (gradationDrawer) {
        return;
    }
    gradationDrawer = std::make_unique<GradationDrawer>();
    label->setTextColor(Color(0, 0, 0, 255));
    label->setBackgroundColor(kGradationLabelBackground);
    if (label->getText().empty()) {
        label->setVisible(false, true);
    }
    setBackgroundColor(Color(0, 0, 0, 0));
    setBorderWidth(0.0f);
    label->setLabelType(TextControlBase::kLabelTypeNormal);
    setNeedsLayout(true);
}

int MenuTableItem::addGradationNode(const GradationNode& node) {
    return gradationDrawer ? gradationDrawer->addNode(node) : -1;
}

void MenuTableItem::setGradationType(int16_t type) {
    if (gradationDrawer) {
        gradationDrawer->setFunctionType(type);
    }
}

void MenuTableItem::setIsEnabled(bool value) {
    DisplaySelectedIconTableItem::setIsEnabled(value);
    label->setIsEnabled(value);
    if (auto* control = dynamic_cast<Control*>(icon); control != nullptr) {
        control->setIsEnabled(value);
    } else if (auto* sprite = dynamic_cast<Sprite*>(icon); sprite != nullptr) {
        if (!value) {
            sprite->setColor(Color(128, 128, 128, 255));
        } else if (isTintIcon) {
            sprite->setColor(menuThemeColor(kThemeTextColor));
        } else {
            sprite->setVertexColors(nullptr);
        }
    }
}

void MenuTableItem::drawOverBackground() {
    if (!gradationDrawer) {
        DisplaySelectedIconTableItem::drawOverBackground();
        return;
    }
    label->setBackgroundColor(getIsSelected() ? menuThemeColor(kThemeSelectionColor) : kGradationLabelBackground);
    gradationDrawer->draw(getAlpha() * getAlpha());
}

void MenuTableItem::layoutSubComponents() {
    DisplaySelectedIconTableItem::layoutSubComponents();
    const float width = getWidth();
    const float height = getHeight();
    const Vector content = getContentSize();
    float reserve = 0.0f;
    Sprite* check = selectedIcon.get();
    if (isDisplaySelectedIcon && check != nullptr) {
        reserve = check->getWidth();
        check->setPosition(width - reserve, (height - check->getHeight()) * 0.5f, true);
    }
    if (icon != nullptr) {
        icon->setPosition(5.0f, (content.y - icon->getHeight()) * 0.5f, true);
    }
    if (accessoryButton != nullptr) {
        const float side = content.y;
        accessoryButton->setSize(side, side, true);
        accessoryButton->setPosition(width - side - 5.0f, (height - side) * 0.5f, true);
    }
    if (gradationDrawer) {
        label->setFontSize(kGradationLabelFontSize);
        label->setSize(label->getTextWidth(), label->getTextHeight(), true);
        label->setPosition(1.0f, height - label->getHeight() - 1.0f, true);
        Rectangle area(0.0f, 0.0f, width, height);
        if (area.width < 0.0f) {
            area.x += area.width;
            area.width = -area.width;
        }
        if (area.height < 0.0f) {
            area.y += area.height;
            area.height = -area.height;
        }
        gradationDrawer->area = area;
    } else if (icon == nullptr && accessoryButton == nullptr) {
        label->setSize(labelSize.x - reserve, labelSize.y, true);
        label->setPosition(labelPosition, true);
    } else {
        const float left = icon != nullptr ? icon->getX() + icon->getWidth() + 5.0f : labelPosition.x;
        const float right = accessoryButton != nullptr ? accessoryButton->getX() - 5.0f : labelPosition.x + labelSize.x;
        label->setSize(std::max(right - left - reserve, 0.0f), label->getTextHeight(), true);
        label->setPosition(left, (content.y - label->getHeight()) * 0.5f, true);
    }
    if (detailLabel != nullptr) {
        const Vector text = detailLabel->getTextSize();
        detailLabel->setSize(text, true);
        detailLabel->setPosition(width - text.x - labelPosition.x, (height - text.y) * 0.5f, true);
        setIsDisplaySelectedIcon(false);
    }
}

}  // namespace brelo
