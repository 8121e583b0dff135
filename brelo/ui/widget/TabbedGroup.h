#pragma once

#include <cstdint>
#include <memory>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/Control.h"
#include "brelo/ui/layout/TabBarEventListener.h"

namespace brelo {

class TabBar;

// A panel with a tab bar on one side and one content control filling the rest. The owner
// adds the tabs, swaps the content when the selection changes and hears the tab bar's
// selection through the group. Main thread only.
class TabbedGroup : public Control, public TabBarEventListener {
public:
    static constexpr int32_t kSideTop = 0;
    static constexpr int32_t kSideRight = 1;
    static constexpr int32_t kSideBottom = 2;
    static constexpr int32_t kSideLeft = 3;
    static constexpr float kBarHeight = 48.0f;
    static constexpr float kBarWidth = 64.0f;
    static constexpr float kImageSide = 24.0f;
    static constexpr float kTabTextSize = 10.0f;
    static constexpr int32_t kThemeBackground = 200025;
    static constexpr int32_t kThemeBarBackground = 200027;
    static constexpr int32_t kThemeSelectedTab = 200010;
    static constexpr int32_t kThemeTab = 200001;

    // A side of 4 or more is the top. A tab bar style other than 0 pages its tabs.
    TabbedGroup(int32_t side, int32_t tabBarStyle);
    ~TabbedGroup() override;

    // Kind 0 a tab (its image drawn 24 points on its larger side unless imageSize says
    // otherwise; value is the tab's pressed overlay sprite), 1 a fixed space, 2 a flexible one.
    void addTabBarItem(int32_t kind, const String& title, int32_t spriteId, int32_t value, float imageSize);
    Weak<Control> setContent(std::unique_ptr<Control> content);
    void setIsTabBarVisible(bool value);
    // The room for the content beside the tab bar: 48 points less in height for a bar above
    // or below, 64 less in width for one at a side.
    Vector getContentSize() const override;
    void setTabBarEventListener(const Weak<TabBarEventListener>& value) { listener = value; }

    TabBar* getTabBar() const;
    Control* getContent() const;
    int32_t getSide() const { return side; }

    void onTabBarSelectionChanged(TabBar* bar, int previousIndex, int newIndex) override;
    void layoutSubComponents() override;

private:
    Weak<Component> tabBar;
    Weak<Component> content;
    int32_t side = kSideTop;
    Weak<TabBarEventListener> listener;
};

}  // namespace brelo
