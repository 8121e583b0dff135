#pragma once

namespace brelo {

class TitleBarEventListener;

// What the screen asks of its title bar: whether it goes back, and going back. The title
// bar control implements it; the screen keeps the bar as one of its children.
class ViewTitleBar {
public:
    virtual ~ViewTitleBar() = default;
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;
    // The screen that makes the bar becomes its listener; not owned.
    virtual void setTitleBarEventListener(TitleBarEventListener* listener) = 0;
};

}  // namespace brelo
