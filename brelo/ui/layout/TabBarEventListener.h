#pragma once

namespace brelo {

class TabBar;

// Told of every change of a tab bar's selection; -1 stands for no tab. Held as a plain
// pointer that the bar does not own.
class TabBarEventListener {
public:
    virtual ~TabBarEventListener() = default;
    virtual void onTabBarSelectionChanged(TabBar* bar, int previousIndex, int newIndex) = 0;
};

}  // namespace brelo
