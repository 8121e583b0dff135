#pragma once

namespace brelo {

class ComponentView;

// What a panel needs of the window it is the content of. The window classes implement it
// and hand the panel a weak reference to this part of themselves.
class PanelWindow {
public:
    // Layout types a window answers; the base window knows only the first.
    static constexpr int kLayoutTypeNone = 0;
    static constexpr int kLayoutTypeCompact = 1;
    static constexpr int kLayoutTypeWide = 2;

    virtual ~PanelWindow() = default;

    // The layout the window chooses for the size of the view's safe area.
    virtual int getLayoutType(ComponentView* view) = 0;
    // The view the window is shown on; null while it is on none.
    virtual ComponentView* getWindowView() const = 0;
};

}  // namespace brelo
