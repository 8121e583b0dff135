#include "brelo/ui/layout/TabBar.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/ui/control/Button.h"
#include "brelo/ui/control/ScrollableControl.h"
#include "brelo/ui/control/TextControlBase.h"
#include "brelo/ui/layout/TabBarEventListener.h"
#include "brelo/ui/toolbar/BarButton.h"
#include "brelo/ui/toolbar/BarItem.h"
#include "brelo/ui/toolbar/Toolbar.h"

namespace brelo {

namespace {

constexpr int kContentImageAboveText = 2;
constexpr int kContentCentred = 4;

Color tabThemeColor(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

}  // namespace

TabBar::TabBar(bool isPagingEnabled)
    : textSize(TextControlBase::getDefaultFontSize()),
      fontName(TextControlBase::getDefaultFontName()),
      textColor(tabThemeColor(kThemeTextColor)),
      selectedTextColor(tabThemeColor(kThemeSelectedTextColor)),
      highlightedTextColor(tabThemeColor(kThemeSelectedTextColor)) {
    const Vector size = getContentSize();
    auto scroll = std::make_unique<ScrollableControl>(0.0f, 0.0f, size.x, size.y);
    scroll->setIsPaging(isPagingEnabled);
    scrollControl = scroll.get();
    addChild(std::move(scroll));
    auto bar = std::make_unique<Toolbar>(0.0f, 0.0f, size.x, size.y);
    toolbar = bar.get();
    scrollControl->addChild(std::move(bar));
    scrollControl->setScrollContentSize(size);
}

TabBar::~TabBar() = default;

int TabBar::getItemCount() const {
    return toolbar->getBarItemCount();
}

BarItem* TabBar::getItem(int index) const {
    return index >= 0 && index < getItemCount() ? toolbar->getBarItem(index) : nullptr;
}

BarButton* TabBar::getTab(int index) const {
    return isTab(index) ? dynamic_cast<BarButton*>(getItem(index)) : nullptr;
}

int TabBar::getItemKind(int index) const {
    const BarItem* item = getItem(index);
    if (item == nullptr) {
        return kKindTab;
    }
    switch (item->getItemKind()) {
        case BarItemKind::FixedSpace:
            return kKindSpace;
        case BarItemKind::FlexibleSpace:
            return kKindFlexibleSpace;
        default:
            return kKindTab;
    }
}

Weak<BarButton> TabBar::addTab(const String& text, int32_t imageSpriteId, int32_t pressedOverlaySpriteId,
                               float imageScale) {
    const int n = getItemCount();
    auto tab = std::make_unique<BarButton>(n);
    Button* button = tab->getButton();
    if (!text.empty()) {
        button->setContentPosition(kContentImageAboveText);
        button->setFontSize(textSize);
        button->setFontName(fontName);
        button->setButtonType(Button::kTypeImageAndText);
        button->setText(text);
    } else {
        button->setContentPosition(kContentCentred);
        button->setButtonType(Button::kTypeImage);
    }
    // The tab draws no background of its own.
    button->setColorScheme(Button::kSchemeCustom);
    button->setBackgroundSpriteId(-1);
    button->setPressedBackgroundSpriteId(-1);
    button->setBackgroundCornerSize(0.0f);
    button->setTextColor(textColor);
    button->setPressedTextColor(highlightedTextColor);
    itemImageIds.push_back(imageSpriteId);
    button->setImage(imageSpriteId, textColor);
    button->setPressedImageSpriteId(pressedOverlaySpriteId);
    button->setImageScale(imageScale);
    itemSelectable.push_back(true);
    button->setEventListener(this);
    Weak<BarItem> added = toolbar->addBarItem(std::move(tab));
    setNeedsLayout(true);
    return dynamicWeakCast<BarButton>(added);
}

void TabBar::addSpacer(int kind) {
    auto item = std::make_unique<BarItem>(kind == kKindSpace ? BarItemKind::FixedSpace : BarItemKind::FlexibleSpace);
    item->setTag(getItemCount());
    itemImageIds.push_back(0);
    itemSelectable.push_back(true);
    toolbar->addBarItem(std::move(item));
    setNeedsLayout(true);
}

void TabBar::addSpace() {
    addSpacer(kKindSpace);
}

void TabBar::addFlexibleSpace() {
    addSpacer(kKindFlexibleSpace);
}

String TabBar::getTabText(int index) const {
    BarButton* tab = getTab(index);
    return tab != nullptr ? tab->getButton()->getText() : String();
}

void TabBar::setTabText(int index, const String& text) {
    if (BarButton* tab = getTab(index)) {
        tab->getButton()->setText(text);
    }
}

int32_t TabBar::getTabImageSpriteId(int index) const {
    BarButton* tab = getTab(index);
    return tab != nullptr ? tab->getButton()->getImageSpriteId() : 0;
}

void TabBar::setTabImageSpriteId(int index, int32_t spriteId) {
    if (BarButton* tab = getTab(index)) {
        tab->getButton()->setImageSpriteId(spriteId);
    }
}

int32_t TabBar::getTabPressedOverlaySprite(int index) const {
    BarButton* tab = getTab(index);
    return tab != nullptr ? tab->getButton()->getPressedImageSpriteId() : 0;
}

void TabBar::setTabPressedOverlaySprite(int index, int32_t spriteId) {
    if (BarButton* tab = getTab(index)) {
        tab->getButton()->setPressedImageSpriteId(spriteId);
    }
}

float TabBar::getTabImageScale(int index) const {
    BarButton* tab = getTab(index);
    return tab != nullptr ? tab->getButton()->getImageScale() : 0.0f;
}

void TabBar::setTabImageScale(int index, float scale) {
    if (BarButton* tab = getTab(index)) {
        tab->getButton()->setImageScale(scale);
    }
}

bool TabBar::getIsItemSelectable(int index) const {
    return index >= 0 && static_cast<size_t>(index) < itemSelectable.size() && itemSelectable[static_cast<size_t>(index)];
}

std::unique_ptr<BarItem> TabBar::removeItemAt(int index) {
    if (index < 0 || index >= getItemCount()) {
        return nullptr;
    }
    std::unique_ptr<BarItem> removed = toolbar->removeBarItemAt(index);
    itemImageIds.erase(itemImageIds.begin() + index);
    itemSelectable.erase(itemSelectable.begin() + index);
    for (int i = index; i < getItemCount(); ++i) {
        toolbar->getBarItem(i)->setTag(i);
    }
    setNeedsLayout(true);
    if (index == selectedIndex) {
        selectedIndex = -1;
        if (listener != nullptr) {
            listener->onTabBarSelectionChanged(this, index, -1);
        }
    } else if (index < selectedIndex) {
        // The items behind moved down one place: the selection follows its tab.
        --selectedIndex;
    }
    return removed;
}

void TabBar::removeAllItems() {
    toolbar->removeAllBarItems();
    itemImageIds.clear();
    itemSelectable.clear();
    setNeedsLayout(true);
    const int previous = selectedIndex;
    selectedIndex = -1;
    if (listener != nullptr) {
        listener->onTabBarSelectionChanged(this, previous, -1);
    }
}

void TabBar::setSelectedIndex(int index, bool animated, bool notify) {
    if (index == selectedIndex || index >= getItemCount() || index < -1) {
        return;
    }
    if (index >= 0 && (!isTab(index) || !getIsItemSelectable(index))) {
        return;
    }
    const int previous = selectedIndex;
    selectedIndex = index;
    if (BarButton* old = getTab(previous)) {
        old->getButton()->setTextColor(textColor);
        old->getButton()->setImage(itemImageIds[static_cast<size_t>(previous)], textColor);
    }
    if (BarButton* tab = getTab(index)) {
        tab->getButton()->setTextColor(selectedTextColor);
        tab->getButton()->setImageColor(selectedTextColor);
        scrollToSelectedTab(animated, false);
    }
    if (notify && listener != nullptr) {
        listener->onTabBarSelectionChanged(this, previous, index);
    }
}

void TabBar::scrollToSelectedTab(bool animated, bool centre) {
    if (needsLayout()) {
        layoutSubComponents();
        setNeedsLayout(false);
    }
    toolbar->layoutIfNeeded();
    BarButton* tab = getTab(selectedIndex);
    if (tab == nullptr) {
        return;
    }
    if (centre) {
        const Vector content = scrollControl->getContentSize();
        scrollControl->setScrollOffset((tab->getX() - (content.x - tab->getWidth()) * 0.5f),
                                       (tab->getY() - (content.y - tab->getHeight()) * 0.5f), false, true);
    } else {
        scrollControl->scrollToShow(Rectangle(tab->getPosition(), tab->getSize()), animated);
    }
}

void TabBar::setMaxVisibleTabCount(int count) {
    if (count < 1 || count == maxVisibleTabCount) {
        return;
    }
    maxVisibleTabCount = count;
    fixedTabWidth = 0.0f;
    setNeedsLayout(true);
}

void TabBar::setFixedTabWidth(float width) {
    if (!(width > 0.0f)) {
        return;
    }
    fixedTabWidth = width;
    maxVisibleTabCount = 0;
    setNeedsLayout(true);
}

void TabBar::setIsVertical(bool value) {
    if (value == isVertical) {
        return;
    }
    isVertical = value;
    toolbar->setIsVertical(value);
    setNeedsLayout(true);
}

void TabBar::setTextSize(float value) {
    if (value == textSize) {
        return;
    }
    textSize = value;
    for (int i = 0; i < getItemCount(); ++i) {
        if (BarButton* tab = getTab(i)) {
            tab->getButton()->setFontSize(value);
        }
    }
}

void TabBar::setFontName(const String& value) {
    if (value == fontName) {
        return;
    }
    fontName = value;
    for (int i = 0; i < getItemCount(); ++i) {
        if (BarButton* tab = getTab(i)) {
            tab->getButton()->setFontName(value);
        }
    }
}

void TabBar::setTextColor(const Color& value) {
    if (value == textColor) {
        return;
    }
    textColor = value;
    for (int i = 0; i < getItemCount(); ++i) {
        BarButton* tab = getTab(i);
        if (tab != nullptr && i != selectedIndex) {
            tab->getButton()->setTextColor(value);
            tab->getButton()->setImageColor(value);
        }
    }
}

void TabBar::setSelectedTextColor(const Color& value) {
    if (value == selectedTextColor) {
        return;
    }
    selectedTextColor = value;
    if (BarButton* tab = getTab(selectedIndex)) {
        tab->getButton()->setTextColor(value);
        tab->getButton()->setImageColor(value);
    }
}

void TabBar::setHighlightedTextColor(const Color& value) {
    if (value == highlightedTextColor) {
        return;
    }
    highlightedTextColor = value;
    for (int i = 0; i < getItemCount(); ++i) {
        if (BarButton* tab = getTab(i)) {
            tab->getButton()->setPressedTextColor(value);
        }
    }
}

void TabBar::applyScrollThemeMetric() {
    scrollControl->applyScrollbarThemeColor();
}

void TabBar::layoutSubComponents() {
    setNeedsLayout(false);
    const Vector content = getContentSize();
    const float along = isVertical ? content.y : content.x;
    const float across = isVertical ? content.x : content.y;
    scrollControl->setPosition(0.0f, 0.0f, true);
    scrollControl->setSize(content, true);
    const int n = getItemCount();
    int visible = maxVisibleTabCount;
    if (visible == 0) {
        visible = fixedTabWidth > 0.0f ? static_cast<int>(std::min(std::floor(along / fixedTabWidth), 1.0e6f)) : 1;
    }
    // A bar shorter than one fixed tab, or not yet sized, still shows one tab.
    visible = std::max(visible, 1);
    float tab = 0.0f;
    float offset = 0.0f;
    if (n > visible && !scrollControl->isPaging()) {
        tab = std::floor(along / (static_cast<float>(visible) + 0.5f));
    } else {
        tab = std::floor(along / static_cast<float>(visible));
        offset = (along - tab * static_cast<float>(visible)) * 0.5f;
    }
    int sized = 0;
    for (int i = 0; i < n; ++i) {
        BarItem* item = toolbar->getBarItem(i);
        if (item->getItemKind() == BarItemKind::FlexibleSpace) {
            continue;
        }
        if (isVertical) {
            item->setSize(across, tab, true);
        } else {
            item->setSize(tab, across, true);
        }
        ++sized;
    }
    const float length = scrollControl->isPaging()
                             ? std::ceil(static_cast<float>(sized) / static_cast<float>(visible)) * along
                             : static_cast<float>(sized) * tab;
    if (isVertical) {
        toolbar->setSize(across, length, true);
        toolbar->setPosition(0.0f, offset, true);
    } else {
        toolbar->setSize(length, across, true);
        toolbar->setPosition(offset, 0.0f, true);
    }
    scrollControl->setScrollContentSize(toolbar->getSize());
}

void TabBar::selectTappedTab(ButtonBase* button) {
    const int index = button != nullptr ? button->getTag() : -1;
    if (index >= 0 && index < getItemCount() && isTab(index)) {
        setSelectedIndex(index, false, true);
    }
}

void TabBar::onButtonTap(ButtonBase* button, const PointerPosition& position) {
    selectTappedTab(button);
}

void TabBar::onButtonLongPress(ButtonBase* button, const PointerPosition& position) {
    selectTappedTab(button);
}

}  // namespace brelo
