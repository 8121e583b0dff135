#include "brelo/ui/table/ImageBoxTableItem.h"

#include <cmath>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/ImageBox.h"
#include "brelo/ui/control/Label.h"

namespace brelo {

namespace {

constexpr Color kBorderGrey{192, 192, 192, 255};
constexpr Color kDisabledGrey{172, 172, 172, 255};

}  // namespace

ImageBoxTableItem::ImageBoxTableItem(int32_t imagePosition, bool isSelectable, int32_t id,
                                     TextureEventListener* imageListener, Texture* texture, const Vector& imageSize,
                                     bool hasBackground, const String& text, int32_t textMode, float fontSize,
                                     float width, float height, float margin)
    : DisplaySelectedIconTableItem(id, 0.0f, 0.0f, width, height),
      imagePosition(imagePosition),
      margin(margin),
      hasBackground(hasBackground) {
    setIsSelectable(isSelectable);
    if (hasBackground) {
        setBorderColor(kBorderGrey);
        setBorderWidth(0.0f);
    } else {
        setBackgroundColor(Color(0, 0, 0, 0));
    }
    std::unique_ptr<ImageBox> box = imageListener != nullptr
                                        ? std::make_unique<ImageBox>(id, imageSize, imageListener)
                                        : std::make_unique<ImageBox>(texture, false);
    box->setIsIgnoringHits(true);
    if (!isSelectable) {
        box->setIsEnabled(true);
        box->imageColor = Color(0, 0, 0, 255);
        box->setBackgroundColor(Color(255, 255, 255, 255));
        box->setPressedOverlaySprite(kPressedOverlaySprite);
    }
    box->setSize(imageSize, true);
    imageBox = box.get();
    addChild(std::move(box));
    setText(text, textMode, fontSize);
}

ImageBoxTableItem::ImageBoxTableItem(int32_t imagePosition, bool isSelectable, int32_t id,
                                     std::unique_ptr<ImageBoxTableItem> inner, bool hasBackground, const String& text,
                                     int32_t textMode, float fontSize, float width, float height)
    : DisplaySelectedIconTableItem(id, 0.0f, 0.0f, width, height),
      imagePosition(imagePosition),
      isImageOwner(false),
      hasBackground(hasBackground) {
    setIsSelectable(isSelectable);
    if (hasBackground) {
        setBorderColor(kBorderGrey);
        setBorderWidth(0.0f);
    } else {
        setBackgroundColor(Color(0, 0, 0, 0));
    }
    if (inner) {
        imageBox = inner->getImageBox();
        innerItem = inner.get();
        addChild(std::move(inner));
        if (imageBox != nullptr) {
            imageBox->setIsIgnoringHits(true);
        }
    }
    setText(text, textMode, fontSize);
}

Component* ImageBoxTableItem::picture() const {
    return isImageOwner ? static_cast<Component*>(imageBox) : static_cast<Component*>(innerItem);
}

void ImageBoxTableItem::setImageTextureValue(int32_t value) {
    if (imageBox != nullptr) {
        imageBox->setTextureValue(value);
    }
}

ImageBoxTableItem* ImageBoxTableItem::getInnerImageItem() const { return isImageOwner ? nullptr : innerItem; }

void ImageBoxTableItem::styleLabel(Label& target) const {
    if (hasBackground) {
        target.setTextColor(Color(0, 0, 0, 255));
        target.setDisabledTextColor(kDisabledGrey);
        return;
    }
    ThemeValueTable* theme = ThemeValueTable::getInstance();
    Color color;
    target.setTextColor(theme->getColor(color, kThemeTextColor));
    target.setDisabledTextColor(theme->getColor(color, kThemeDisabledTextColor));
}

void ImageBoxTableItem::setText(const String& text, int32_t textMode_, float fontSize_) {
    if (label == nullptr) {
        auto made = std::make_unique<Label>();
        label = made.get();
        addChild(std::move(made));
    }
    textMode = textMode_;
    fontSize = fontSize_;
    lineSpacing = label->getLineSpacing();
    label->setText(text);
    label->setFontSize(fontSize_);
    styleLabel(*label);
    setNeedsLayout(true);
}

void ImageBoxTableItem::setSubText(const String& text, float subFontSize) {
    if (subLabel == nullptr) {
        auto made = std::make_unique<Label>();
        subLabel = made.get();
        addChild(std::move(made));
    }
    subLabel->setText(text);
    subLabel->setFontSize(subFontSize);
    subLabel->setVisible(true, true);
    styleLabel(*subLabel);
    setNeedsLayout(true);
}

void ImageBoxTableItem::setIsSubTextVisible(bool visible) {
    if (subLabel != nullptr && subLabel->isVisible() != visible) {
        subLabel->setVisible(visible, true);
        setNeedsLayout(true);
    }
}

void ImageBoxTableItem::setIsEnabled(bool value) {
    DisplaySelectedIconTableItem::setIsEnabled(value);
    if (isImageOwner) {
        if (imageBox != nullptr) {
            imageBox->setIsEnabled(value);
        }
    } else if (innerItem != nullptr) {
        innerItem->setIsEnabled(value);
    }
    if (label != nullptr) {
        label->setIsEnabled(value);
    }
    if (subLabel != nullptr) {
        subLabel->setIsEnabled(value);
    }
}

void ImageBoxTableItem::layoutSubComponents() {
    DisplaySelectedIconTableItem::layoutSubComponents();
    Component* shown = picture();
    const Vector content = getContentSize();
    const float width = getWidth();
    const float height = getHeight();
    const float m = isImageOwner ? margin : 0.0f;
    const float pictureBlock = (shown != nullptr ? shown->getWidth() : 0.0f) + 2.0f * m;
    float reserve = 0.0f;
    Sprite* check = selectedIcon.get();
    if (isDisplaySelectedIcon && check != nullptr) {
        reserve = check->getWidth();
        check->setPosition(width - reserve, (height - check->getHeight()) * 0.5f, true);
    }
    float textWidth = content.x - pictureBlock - reserve;
    if (imagePosition == kImageLeft && textMode == kTextPlain) {
        textWidth -= 4.0f;
    }
    label->setFontSize(fontSize);
    label->setLineSpacing(lineSpacing);
    float top = 0.0f;
    const bool twoLines = subLabel != nullptr && subLabel->isVisible();
    if (twoLines) {
        float titleHeight = label->getFontSize() + 2.0f;
        float subHeight = subLabel->getFontSize() + 2.0f;
        while (titleHeight + subHeight > content.y) {
            if (subHeight > 2.0f) {
                subHeight -= 2.0f;
            } else {
                titleHeight = content.y - subHeight;
                break;
            }
        }
        top = std::floor((content.y - (titleHeight + subHeight)) * 0.5f);
        label->setSize(textWidth, titleHeight, true);
        label->setVerticalAlignment(2);
        subLabel->setSize(textWidth, subHeight, true);
        subLabel->setVerticalAlignment(0);
    } else {
        label->setSize(textWidth, content.y, true);
        label->setVerticalAlignment(1);
    }
    bool twoLineFitting = textMode == kTextTwoLines;
    switch (textMode) {
        case kTextShrink:
            label->setLabelType(TextControlBase::kLabelTypeSmall);
            break;
        case kTextPlain:
            label->setLabelType(TextControlBase::kLabelTypeNormal);
            break;
        case kTextOneOrTwoLines:
            label->setLabelType(TextControlBase::kLabelTypeSmall);
            twoLineFitting =
                std::floor((label->getHeight() - 2.0f * label->getLineSpacing()) * 0.5f) > label->getTextHeight();
            break;
        default:
            break;
    }
    if (twoLineFitting) {
        const float size = label->getFontSizeForLines(2, label->getHeight(), kMinimumFontSize);
        label->setLabelType(TextControlBase::kLabelTypeLineBreak);
        if (!label->shrinkFontToFit(size, label->getWidth(), label->getHeight(), kMinimumFontSize)) {
            label->setVerticalAlignment(0);
            label->setLineSpacing(1.0f);
        }
    }
    float pictureX = m;
    float textX = 0.0f;
    if (imagePosition == kImageLeft) {
        textX = pictureBlock;
    } else if (imagePosition == kImageRight) {
        pictureX = content.x - pictureBlock;
    }
    if (shown != nullptr) {
        shown->setPosition(pictureX, std::floor((content.y - shown->getHeight()) * 0.5f), true);
    }
    label->setPosition(textX, top, true);
    if (twoLines) {
        subLabel->setPosition(textX, top + label->getHeight(), true);
    }
}

}  // namespace brelo
