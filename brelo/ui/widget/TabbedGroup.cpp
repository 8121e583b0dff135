#include "brelo/ui/widget/TabbedGroup.h"

#include <algorithm>
#include <cmath>

#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/image/Color.h"
#include "brelo/ui/layout/TabBar.h"

namespace brelo {

namespace {

Color themeColor(int32_t key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

}  // namespace

TabbedGroup::TabbedGroup(int32_t sideValue, int32_t tabBarStyle) : Control() {
    setIsClippingChildren(true);
    setBackgroundColor(themeColor(kThemeBackground));
    side = sideValue >= 0 && sideValue < 4 ? sideValue : kSideTop;
    auto bar = std::make_unique<TabBar>(tabBarStyle != 0);
    bar->setBackgroundColor(themeColor(kThemeBarBackground));
    bar->applyScrollThemeMetric();
    bar->setTextSize(kTabTextSize);
    bar->setSelectedTextColor(themeColor(kThemeSelectedTab));
    bar->setTextColor(themeColor(kThemeTab));
    bar->setTabBarEventListener(this);
    bar->setIsVertical(side == kSideRight || side == kSideLeft);
    tabBar = addChild(std::move(bar));
    setNeedsLayout(true);
}

TabbedGroup::~TabbedGroup() {
    if (TabBar* bar = getTabBar()) {
        bar->setTabBarEventListener(nullptr);
    }
}

TabBar* TabbedGroup::getTabBar() const { return dynamic_cast<TabBar*>(tabBar.get()); }

Control* TabbedGroup::getContent() const { return dynamic_cast<Control*>(content.get()); }

void TabbedGroup::addTabBarItem(int32_t kind, const String& title, int32_t spriteId, int32_t value, float imageSize) {
    TabBar* bar = getTabBar();
    if (bar == nullptr) {
        return;
    }
    switch (kind) {
        case TabBar::kKindTab: {
            // An unknown sprite counts as none; a sprite without extent draws at its own size
            // instead of dividing by 0.
            const bool known = spriteId >= 0 && SpriteManager::getInstance()->getSpriteInfo(spriteId) != nullptr;
            float side = imageSize;
            if (side == 0.0f) {
                const Vector size = known ? SpriteManager::getSpriteSizeOf(spriteId) : Vector();
                side = known ? std::max(size.x, size.y) : kImageSide;
            }
            const float scale = side > 0.0f && std::isfinite(side) ? kImageSide / side : 1.0f;
            bar->addTab(title, known ? spriteId : -1, value, scale);
            break;
        }
        case TabBar::kKindSpace:
            bar->addSpace();
            break;
        case TabBar::kKindFlexibleSpace:
            bar->addFlexibleSpace();
            break;
        default:
            break;
    }
}

Weak<Control> TabbedGroup::setContent(std::unique_ptr<Control> value) {
    if (Component* old = content.get()) {
        removeChild(old);
    }
    content = Weak<Component>();
    Weak<Control> added;
    if (value) {
        Control* raw = value.get();
        content = addChild(std::move(value));
        added = raw->getWeak<Control>();
    }
    setNeedsLayout(true);
    return added;
}

void TabbedGroup::setIsTabBarVisible(bool value) {
    TabBar* bar = getTabBar();
    if (bar == nullptr || bar->isVisible() == value) {
        return;
    }
    bar->setVisible(value, true);
    setNeedsLayout(true);
}

Vector TabbedGroup::getContentSize() const {
    if (side == kSideTop || side == kSideBottom) {
        return Vector(getWidth(), getHeight() - kBarHeight);
    }
    return Vector(getWidth() - kBarWidth, getHeight());
}

void TabbedGroup::onTabBarSelectionChanged(TabBar* bar, int previousIndex, int newIndex) {
    if (TabBarEventListener* heard = listener.get()) {
        heard->onTabBarSelectionChanged(bar, previousIndex, newIndex);
    }
}

void TabbedGroup::layoutSubComponents() {
    setNeedsLayout(false);
    const float w = getWidth();
    const float h = getHeight();
    const bool horizontal = side == kSideTop || side == kSideBottom;
    float barWidth = 0.0f;
    float barHeight = 0.0f;
    TabBar* bar = getTabBar();
    if (bar != nullptr && bar->isVisible()) {
        if (horizontal) {
            bar->setSize(w, kBarHeight, true);
            bar->setPosition(0.0f, side == kSideTop ? 0.0f : h - kBarHeight, true);
        } else {
            bar->setSize(kBarWidth, h, true);
            bar->setPosition(side == kSideRight ? w - kBarWidth : 0.0f, 0.0f, true);
        }
        barWidth = bar->getWidth();
        barHeight = bar->getHeight();
    }
    if (Control* inner = getContent()) {
        if (horizontal) {
            inner->setSize(w, h - barHeight, true);
            inner->setPosition(0.0f, side == kSideTop ? barHeight : 0.0f, true);
        } else {
            inner->setSize(w - barWidth, h, true);
            inner->setPosition(side == kSideLeft ? barWidth : 0.0f, 0.0f, true);
        }
    }
}

}  // namespace brelo
