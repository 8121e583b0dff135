#pragma once

#include <cstdint>

#include "brelo/geometry/Rectangle.h"

namespace veskpaint {

// Where a floating window of the editing screen is remembered: its centre relative to the
// nearest corner of its area, so that it stays in that corner when the screen changes size.
class CanvasFloatingPlacement {
public:
    // x and y absolute; or the centre from the top-left, top-right, bottom-left, bottom-right
    // corner (x from the right edge and y from the bottom edge are negative inside).
    static constexpr int32_t kAnchorAbsolute = 1;
    static constexpr int32_t kAnchorTopLeft = 5;
    static constexpr int32_t kAnchorTopRight = 6;
    static constexpr int32_t kAnchorBottomLeft = 7;
    static constexpr int32_t kAnchorBottomRight = 8;

    struct Setting {
        int32_t anchor = kAnchorAbsolute;
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    static Setting getSettingFromRect(const brelo::Rectangle& rect, const brelo::Rectangle& area);
    // The window's rectangle in an area, at least the minimum size; clamped, it is made to fit
    // the area and moved inside it. Values that are not finite (the setting can come from a
    // settings file of anywhere) count as the area's centre and the minimum size.
    static brelo::Rectangle getRectFromSetting(const Setting& setting, const brelo::Rectangle& area, float minWidth,
                                               float minHeight, bool clamp);
};

}  // namespace veskpaint
