#include "brelo/ui/control/DropDownButton.h"

#include <cmath>
#include <utility>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/TextControlBase.h"

namespace brelo {

namespace {

constexpr Color kDropDownArrowColor(128, 128, 128, 255);
constexpr Color kDropDownFrameColor(255, 255, 255, 255);

float dropDownMargin() { return ThemeValueTable::getInstance()->getFloat(DropDownButton::kThemeMargin); }

// Label texture modes by text mode 0..5; two-line fitting starts from shrinking.
constexpr int kDropDownLabelModes[] = {
    TextControlBase::kLabelTypeSmall,         TextControlBase::kLabelTypeNormal,
    TextControlBase::kLabelTypeTruncateHead,  TextControlBase::kLabelTypeTruncateMiddle,
    TextControlBase::kLabelTypeTruncateTail,  TextControlBase::kLabelTypeSmall,
};

}  // namespace

DropDownButton::DropDownButton() { initializeDropDownButton(); }

DropDownButton::DropDownButton(int32_t id) : ButtonBase(id) { initializeDropDownButton(); }

DropDownButton::DropDownButton(int32_t id, float x, float y, float width, float height)
    : ButtonBase(id, x, y, width, height) {
    initializeDropDownButton();
}

DropDownButton::~DropDownButton() = default;

void DropDownButton::initializeDropDownButton() {
    pressedImage.reset();
    pressedImageScale = 1.0f;
    arrow = std::make_unique<Sprite>(kArrowSpriteId);
    arrow->setColor(kDropDownArrowColor);
    label = createTextLabel();
    fontSize = label->getFontSize();
    lineSpacing = label->getLineSpacing();
    buildBackground();
    setNeedsLayout(true);
}

std::unique_ptr<Label> DropDownButton::createTextLabel() const {
    auto created = std::make_unique<Label>();
    Color color;
    ThemeValueTable::getInstance()->getColor(color, kThemeTextColor);
    created->setTextColor(color);
    created->setPadding(kSideLeft, dropDownMargin());
    created->setView(getView());
    return created;
}

void DropDownButton::buildBackground() {
    background = std::make_unique<NinePatchControl>(largeCorners ? kLargeCornerSpriteId : kSmallCornerSpriteId,
                                                    largeCorners ? kLargeCornerSize : kSmallCornerSize);
    background->setView(getView());
    background->setAlpha(getAlpha());
    if (!isEnabled()) {
        background->setColor(getDisabledColors()[0]);
    }
}

void DropDownButton::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    ButtonBase::setView(view);
    for (Component* part : {static_cast<Component*>(background.get()), static_cast<Component*>(arrow.get()),
                            static_cast<Component*>(label.get()), static_cast<Component*>(subLabel.get()),
                            static_cast<Component*>(pressedImage.get()), static_cast<Component*>(icon.get())}) {
        if (part != nullptr) {
            part->setView(view);
        }
    }
}

void DropDownButton::setAlpha(float value) {
    ButtonBase::setAlpha(value);
    const float alpha = getAlpha();
    for (Component* part : {static_cast<Component*>(background.get()), static_cast<Component*>(arrow.get()),
                            static_cast<Component*>(label.get()), static_cast<Component*>(subLabel.get()),
                            static_cast<Component*>(icon.get())}) {
        if (part != nullptr) {
            part->setAlpha(alpha);
        }
    }
}

void DropDownButton::setIsEnabled(bool value) {
    ButtonBase::setIsEnabled(value);
    background->setColor(value ? kDropDownFrameColor : getDisabledColors()[0]);
}

void DropDownButton::setText(String value) {
    ButtonBase::setText(std::move(value));
    label->setText(getText());
    setNeedsLayout(true);
}

float DropDownButton::getFontSize() const { return label->getFontSize(); }

void DropDownButton::setFontSize(float size) {
    label->setFontSize(size);
    fontSize = size;
}

void DropDownButton::setTextMode(int mode) {
    if (mode == textMode) {
        return;
    }
    textMode = mode;
    setNeedsLayout(true);
}

void DropDownButton::setPressedImageSpriteId(int32_t spriteId) {
    if (spriteId == -1) {
        pressedImage.reset();
    } else {
        pressedImage = std::make_unique<Sprite>(spriteId);
        pressedImage->setView(getView());
        pressedImage->setSize(getSize() * pressedImageScale, true);
    }
    setNeedsLayout(true);
}

void DropDownButton::setSubText(const String& text, float subFontSize) {
    if (!subLabel) {
        subLabel = createTextLabel();
        subLabel->setAlpha(getAlpha());
    }
    subLabel->setText(text);
    subLabel->setFontSize(subFontSize);
    subLabel->setVisible(true, true);
    setNeedsLayout(true);
}

void DropDownButton::setIsSubTextVisible(bool visible) {
    if (!subLabel || subLabel->isVisible() == visible) {
        return;
    }
    subLabel->setVisible(visible, true);
    setNeedsLayout(true);
}

void DropDownButton::setHasLargeCorners(bool value) {
    if (value == largeCorners) {
        return;
    }
    largeCorners = value;
    buildBackground();
    setNeedsLayout(true);
}

void DropDownButton::setIconSpriteId(int32_t spriteId) {
    if (spriteId == -1) {
        icon.reset();
    } else {
        icon = std::make_unique<Sprite>(spriteId);
        icon->setView(getView());
        icon->setAlpha(getAlpha());
    }
    setNeedsLayout(true);
}

// Drawing and layout.

void DropDownButton::drawContent() {
    background->drawWithCache();
    label->drawWithCache();
    if (subLabel && subLabel->isVisible()) {
        subLabel->drawWithCache();
    }
    if (icon) {
        icon->drawWithCache();
    }
    arrow->drawWithCache();
    if (isPressed() && pressedImage) {
        pressedImage->drawWithCache();
    }
}

void DropDownButton::layoutSubComponents() {
    ButtonBase::layoutSubComponents();
    const float m = dropDownMargin();
    const float width = getWidth();
    const float height = getHeight();
    background->setPosition(0.0f, 0.0f, true);
    background->setSize(width, height, true);
    arrow->setPosition(width - m - arrow->getWidth(), (height - arrow->getHeight()) * 0.5f, true);
    float textWidth = width - m - arrow->getWidth() - 2.0f * m;
    if (icon) {
        textWidth -= icon->getWidth() + m;
    }
    label->setFontSize(fontSize);
    label->setLineSpacing(lineSpacing);
    if (!subLabel || !subLabel->isVisible()) {
        label->setSize(textWidth, height, true);
        label->setPosition(m, 0.0f, true);
        label->setVerticalAlignment(TextControlBase::kVerticalAlignmentMiddle);
    } else {
        float h1 = label->getFontSize() + kTextLineExtra;
        float h2 = subLabel->getFontSize() + kTextLineExtra;
        const float contentHeight = getContentHeight();
        while (contentHeight < h1 + h2) {
            if (h2 <= kTextLineExtra) {
                h1 = contentHeight - h2;
                break;
            }
            h2 -= kTextLineExtra;
        }
        const float top = std::floor((height - (h1 + h2)) * 0.5f);
        label->setSize(textWidth, h1, true);
        label->setPosition(m, top, true);
        label->setVerticalAlignment(TextControlBase::kVerticalAlignmentBottom);
        subLabel->setSize(textWidth, h2, true);
        subLabel->setPosition(m, top + h1, true);
        subLabel->setVerticalAlignment(TextControlBase::kVerticalAlignmentTop);
    }
    applyTextMode();
    if (pressedImage) {
        pressedImage->setSize(getSize() * pressedImageScale, true);
    }
    if (icon) {
        icon->setPosition(arrow->getX() - m - icon->getWidth(), (height - icon->getHeight()) * 0.5f, true);
    }
}

void DropDownButton::applyTextMode() {
    if (textMode < 0 || textMode >= static_cast<int>(std::size(kDropDownLabelModes))) {
        return;
    }
    label->setLabelType(kDropDownLabelModes[textMode]);
    if (textMode != kTextModeTwoLines) {
        return;
    }
    const float spacing = label->getLineSpacing();
    const float available = std::floor((label->getHeight() - 2.0f * spacing) * 0.5f);
    if (label->getTextHeight() >= available) {
        return;
    }
    const float twoLineSize = label->getFontSizeForLines(2, label->getHeight(), kSmallestTwoLineFontSize);
    label->setLabelType(TextControlBase::kLabelTypeLineBreak);
    if (!label->shrinkFontToFit(twoLineSize, label->getWidth(), label->getHeight(), kSmallestTwoLineFontSize)) {
        label->setVerticalAlignment(TextControlBase::kVerticalAlignmentTop);
        label->setLineSpacing(1.0f);
    }
}

}  // namespace brelo
