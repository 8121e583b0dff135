#pragma once

#include <cstdint>

namespace veskpaint {

// The bars of the editing screen (the bottom toolbars, the paint toolbars with the tool's
// option bars, the docked tool panel and the upper menu) as the screen's hide and show rules
// move them. The bars themselves are built elsewhere.
class CanvasBars {
public:
    virtual ~CanvasBars() = default;
    // No popup of the selection, stabilization, ruler or material tools covers the bars.
    virtual bool canShowBars() const = 0;
    // The paint toolbars and the bottom bars slide out.
    virtual void hideBars(bool animated) = 0;
    // The paint toolbars and the bars of the live toolbar position slide in.
    virtual void showBars(bool animated) = 0;
    // The bars of the other position slide out, those of this one in.
    virtual void switchBarsToPosition(int32_t position) = 0;
    // The bars of that position slide out for the upper menu.
    virtual void hideBarsForUpperMenu(int32_t position) = 0;
    virtual void updateFloatingWindows(bool animated) = 0;
    // The current tool and the layer marker re-place themselves.
    virtual void onBarsLayoutChanged() = 0;
};

}  // namespace veskpaint
