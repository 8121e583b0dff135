#include "brelo/ui/widget/CategoryBar.h"

#include <memory>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/image/Color.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/widget/CategoryBarListener.h"

namespace brelo {

namespace {

constexpr int kTextOnly = Button::kTypeText;
constexpr int kImageAndText = Button::kTypeImageAndText;
constexpr int kImageBesideText = 1;
constexpr int kImageCentred = 4;
constexpr int kPlainTextLayout = 0;

Color themeColor(int32_t key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

}  // namespace

CategoryBar::CategoryBar() : ScrollableControl() {
    setBackgroundColor(themeColor(kThemeBackground));
    applyScrollbarThemeColor();
}

CategoryBar::~CategoryBar() {
    for (CategoryBarButtonInfo& info : buttons) {
        info.button->setEventListener(nullptr);
    }
}

void CategoryBar::addCategory(const String& title, int32_t categoryId, int32_t spriteId) {
    auto button = std::make_unique<Button>();
    button->setText(title);
    if (spriteId == -1) {
        button->setButtonType(kTextOnly);
    } else {
        button->setButtonType(kImageAndText);
        if (Label* label = button->getLabel()) {
            label->setIsAutoMirroring(false);
        }
        button->setImageSpriteId(spriteId);
        button->setPressedImageSpriteId(spriteId);
        button->setPressedImageColor(themeColor(kThemeSelected));
    }
    button->setColorScheme(Button::kSchemeCustom);
    button->setTextColor(themeColor(kThemeNormal));
    button->setFontSize(kFontSize);
    button->setTextLayoutMode(kPlainTextLayout);
    button->setEventListener(this);
    CategoryBarButtonInfo info;
    info.button = button.get();
    info.categoryId = categoryId;
    buttons.push_back(info);
    addChild(std::move(button));
    if (buttons.size() == 1) {
        selectButton(buttons.front().button);
    }
    setNeedsLayout(true);
}

void CategoryBar::selectButton(Button* button) {
    for (CategoryBarButtonInfo& info : buttons) {
        info.isSelected = info.button == button;
        const Color color = themeColor(info.isSelected ? kThemeSelected : kThemeNormal);
        info.button->setTextColor(color);
        info.button->setImageColor(color);
    }
}

void CategoryBar::selectCategory(int32_t categoryId) {
    for (CategoryBarButtonInfo& info : buttons) {
        if (info.categoryId == categoryId) {
            selectButton(info.button);
            return;
        }
    }
}

void CategoryBar::scrollToSelected(bool animated) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i].isSelected) {
            scrollToButton(static_cast<int>(i), animated);
            return;
        }
    }
    scrollToButton(0, animated);
}

void CategoryBar::scrollToButton(int index, bool animated) {
    if (index < 0 || static_cast<size_t>(index) >= buttons.size()) {
        return;
    }
    layoutIfNeeded();
    auto frameOf = [this](size_t i) {
        const Button* button = buttons[i].button;
        return Rectangle(button->getX(), button->getY(), button->getWidth(), button->getHeight());
    };
    const size_t i = static_cast<size_t>(index);
    Rectangle shown = frameOf(i);
    if (i > 0) {
        shown.unionWith(frameOf(i - 1));
    }
    if (i + 1 < buttons.size()) {
        shown.unionWith(frameOf(i + 1));
    }
    scrollToShow(shown, animated);
}

void CategoryBar::layoutSubComponents() {
    if (buttons.empty()) {
        ScrollableControl::layoutSubComponents();
        return;
    }
    const float left = getInset(kSideLeft);
    const float top = getInset(kSideTop);
    const float innerHeight = getHeight() - getInset(kSideTop) - getInset(kSideBottom);
    float x = left;
    for (CategoryBarButtonInfo& info : buttons) {
        Button* button = info.button;
        const String title = button->getText();
        const float textWidth = TextControlBase::getTextDrawingSize(title, button->getFontName(), kFontSize, 0.0f).x;
        const bool hasImage = button->getButtonType() == kImageAndText;
        button->setContentPosition(hasImage ? kImageBesideText : kImageCentred);
        if (hasImage) {
            button->setIsStretchImage(false);
        }
        button->setPosition(x, top, true);
        button->setSize(textWidth + kTextRoom, innerHeight, true);
        x += button->getWidth();
    }
    setScrollContentSize(x + getInset(kSideRight), innerHeight);
    ScrollableControl::layoutSubComponents();
}

void CategoryBar::onButtonTap(ButtonBase* tapped, const PointerPosition& position) {
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (static_cast<ButtonBase*>(buttons[i].button) != tapped) {
            continue;
        }
        // The entry may move if the listener adds categories: keep what is needed.
        Button* button = buttons[i].button;
        const int32_t categoryId = buttons[i].categoryId;
        scrollToButton(static_cast<int>(i), true);
        if (listener != nullptr) {
            listener->onCategoryBarButtonTap(this, categoryId);
        }
        selectButton(button);
        return;
    }
    ScrollableControl::onButtonTap(tapped, position);
}

}  // namespace brelo
