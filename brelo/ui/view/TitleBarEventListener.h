#pragma once

#include "brelo/engine/String.h"

namespace brelo {

class TitleBar;

// What a screen hears from its title bar. Screens implement it; the bar holds a plain
// pointer that it forgets when it is discarded.
class TitleBarEventListener {
public:
    virtual ~TitleBarEventListener() = default;
    virtual void onTitleBarLeftButtonTap(TitleBar* bar) {}
    virtual void onTitleBarRightButtonTap(TitleBar* bar) {}
    virtual void onTitleBarTitleLongPress(TitleBar* bar) {}
    virtual void onTitleBarTitleEdited(TitleBar* bar, String newTitle) {}
};

}  // namespace brelo
