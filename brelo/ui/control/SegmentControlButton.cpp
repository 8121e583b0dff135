#include "brelo/ui/control/SegmentControlButton.h"

#include <cmath>
#include <utility>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/NinePatchControl.h"
#include "brelo/ui/control/TextControlBase.h"

namespace brelo {

namespace {

// Grid cells: which edges of the grid a cell lies on.
bool segmentCellLeft(int cell) { return cell == 3 || cell == 5 || cell == 7; }
bool segmentCellRight(int cell) { return cell == 1 || cell == 6 || cell == 8; }
bool segmentCellTop(int cell) { return cell == 0 || cell == 5 || cell == 6; }
bool segmentCellBottom(int cell) { return cell == 2 || cell == 7 || cell == 8; }

}  // namespace

SegmentControlButton::SegmentControlButton(int32_t id)
    : ButtonBase(id),
      normalFrame(std::make_unique<NinePatchControl>(frameSpriteIds(kNormalFrameBase, kStyleSingle, 0).data(),
                                                     kFrameCornerSize)),
      selectedFrame(std::make_unique<NinePatchControl>(frameSpriteIds(kSelectedFrameBase, kStyleSingle, 0).data(),
                                                       kFrameCornerSize)),
      normalLabel(std::make_unique<Label>(getText())),
      selectedLabel(std::make_unique<Label>(getText())) {
    for (Label* label : {normalLabel.get(), selectedLabel.get()}) {
        label->setHorizontalAlignment(TextControlBase::kHorizontalAlignmentCenter);
    }
    setNeedsLayout(true);
}

SegmentControlButton::~SegmentControlButton() = default;

std::array<int32_t, 9> SegmentControlButton::frameSpriteIds(int32_t b, int style, int cell) {
    if (style == kStyleGridCell) {
        std::array<int32_t, 9> ids;
        ids.fill(b + 10);
        if (segmentCellLeft(cell)) {
            ids[0] = ids[3] = ids[6] = b + 1;
        }
        if (segmentCellRight(cell)) {
            ids[2] = ids[5] = ids[8] = b + 13;
        }
        if (segmentCellTop(cell)) {
            ids[0] = ids[1] = ids[2] = b + 9;
            if (cell == 5) {
                ids[0] = b + 0;
            } else if (cell == 6) {
                ids[2] = b + 12;
            }
        }
        if (segmentCellBottom(cell)) {
            ids[6] = ids[7] = ids[8] = b + 11;
            if (cell == 7) {
                ids[6] = b + 2;
            } else if (cell == 8) {
                ids[8] = b + 14;
            }
        }
        return ids;
    }
    // Left column: curved for single and first, square otherwise; right column likewise.
    const int32_t left = (style == kStyleSingle || style == kStyleFirst) ? b + 0 : b + 6;
    const int32_t right = (style == kStyleSingle || style == kStyleLast) ? b + 12 : b + 3;
    return {left, b + 9, right, left + 1, b + 10, right + 1, left + 2, b + 11, right + 2};
}

void SegmentControlButton::applyFrameSprites() {
    const int32_t normalBase = alternativeAppearance ? kAlternativeNormalFrameBase : kNormalFrameBase;
    const int32_t selectedBase = alternativeAppearance ? kAlternativeSelectedFrameBase : kSelectedFrameBase;
    normalFrame->setSpriteIds(frameSpriteIds(normalBase, positionStyle, gridCell).data(),
                              NinePatchControl::kKeepCornerSize);
    selectedFrame->setSpriteIds(frameSpriteIds(selectedBase, positionStyle, gridCell).data(),
                                NinePatchControl::kKeepCornerSize);
    applyColors();
}

void SegmentControlButton::setPositionStyle(int style) {
    if (style == positionStyle) {
        return;
    }
    positionStyle = style;
    applyFrameSprites();
}

void SegmentControlButton::setGridCell(int cell) {
    if (cell == gridCell) {
        return;
    }
    gridCell = cell;
    applyFrameSprites();
}

void SegmentControlButton::setAlternativeAppearance(bool value) {
    if (value == alternativeAppearance) {
        return;
    }
    alternativeAppearance = value;
    applyFrameSprites();
    setNeedsLayout(true);
}

void SegmentControlButton::setSelected(bool value) {
    selected = value;
    applyColors();
}

void SegmentControlButton::setIcon(int32_t spriteId) {
    if (spriteId == -1) {
        icon.reset();
    } else if (icon) {
        icon->setSpriteId(spriteId);
    } else {
        icon = std::make_unique<Sprite>(spriteId);
        icon->setView(getView());
        icon->setAlpha(getAlpha());
        applyIconColor();
    }
    setNeedsLayout(true);
}

void SegmentControlButton::setSelectedColors(const Color& text, const Color& background) {
    if (text == selectedTextColor && background == selectedBackgroundColor) {
        return;
    }
    selectedTextColor = text;
    selectedBackgroundColor = background;
    applyColors();
}

void SegmentControlButton::setNormalColors(const Color& text, const Color& background) {
    if (text == normalTextColor && background == normalBackgroundColor) {
        return;
    }
    normalTextColor = text;
    normalBackgroundColor = background;
    applyColors();
}

void SegmentControlButton::setTextSize(float size) {
    normalLabel->setFontSize(size);
    selectedLabel->setFontSize(size);
}

void SegmentControlButton::applyColors() {
    selectedLabel->setTextColor(selectedTextColor);
    normalLabel->setTextColor(normalTextColor);
    selectedFrame->setColor(selectedBackgroundColor);
    normalFrame->setColor(normalBackgroundColor);
    applyIconColor();
}

bool SegmentControlButton::showsSelectedLook() const { return selected || (isEnabled() && isPressed()); }

Color SegmentControlButton::computeIconColor() const {
    const bool selectedLook = showsSelectedLook();
    if (isEnabled()) {
        return selectedLook ? selectedTextColor : normalBackgroundColor;
    }
    if (!selectedLook) {
        return getDisabledColors()[0];
    }
    Color blend;
    ThemeValueTable::getInstance()->getColor(blend, kThemeDisabledSelectedBlend);
    auto mix = [&blend](uint8_t theme, uint8_t own) {
        return static_cast<uint8_t>((theme * blend.a + own * (255 - blend.a)) / 255);
    };
    const Color c = selectedTextColor;
    return Color(mix(blend.r, c.r), mix(blend.g, c.g), mix(blend.b, c.b), c.a);
}

void SegmentControlButton::applyIconColor() {
    if (icon) {
        icon->setColor(computeIconColor());
    }
}

// Control operations.

void SegmentControlButton::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    ButtonBase::setView(view);
    for (Component* part : {static_cast<Component*>(normalFrame.get()), static_cast<Component*>(selectedFrame.get()),
                            static_cast<Component*>(normalLabel.get()), static_cast<Component*>(selectedLabel.get()),
                            static_cast<Component*>(icon.get())}) {
        if (part != nullptr) {
            part->setView(view);
        }
    }
}

void SegmentControlButton::setAlpha(float value) {
    if (value == getAlpha()) {
        return;
    }
    ButtonBase::setAlpha(value);
    const float alpha = getAlpha();
    for (Component* part : {static_cast<Component*>(normalFrame.get()), static_cast<Component*>(selectedFrame.get()),
                            static_cast<Component*>(normalLabel.get()), static_cast<Component*>(selectedLabel.get()),
                            static_cast<Component*>(icon.get())}) {
        if (part != nullptr) {
            part->setAlpha(alpha);
        }
    }
}

void SegmentControlButton::onPressedChanged(bool pressed) { applyIconColor(); }

void SegmentControlButton::setText(String value) {
    if (value == getText()) {
        return;
    }
    ButtonBase::setText(std::move(value));
    normalLabel->setText(getText());
    selectedLabel->setText(getText());
    setNeedsLayout(true);
}

void SegmentControlButton::setIsEnabled(bool value) {
    if (value == isEnabled()) {
        return;
    }
    ButtonBase::setIsEnabled(value);
    normalLabel->setIsEnabled(value);
    selectedLabel->setIsEnabled(value);
    normalFrame->setIsEnabled(value);
    selectedFrame->setIsEnabled(value);
    if (value) {
        applyColors();
    } else {
        applyIconColor();
    }
}

void SegmentControlButton::drawContent() {
    const bool selectedLook = showsSelectedLook();
    (selectedLook ? selectedFrame : normalFrame)->drawWithCache();
    if (icon) {
        icon->drawWithCache();
    } else {
        (selectedLook ? selectedLabel : normalLabel)->drawWithCache();
    }
}

void SegmentControlButton::layoutSubComponents() {
    ButtonBase::layoutSubComponents();
    const Vector content = getContentSize();
    normalFrame->setSize(content, true);
    selectedFrame->setSize(content, true);
    if (content.x > 0.0f && content.y > 0.0f) {
        for (Label* label : {normalLabel.get(), selectedLabel.get()}) {
            label->setSize(content, true);
            label->setPosition(std::floor((content.x - label->getWidth()) / 2.0f),
                               std::floor((content.y - label->getHeight()) / 2.0f), true);
        }
    }
    if (icon) {
        icon->setPosition((content.x - icon->getWidth()) / 2.0f, (content.y - icon->getHeight()) / 2.0f, true);
    }
}

}  // namespace brelo
