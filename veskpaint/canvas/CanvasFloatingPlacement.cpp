#include "veskpaint/canvas/CanvasFloatingPlacement.h"

#include <algorithm>
#include <cmath>

namespace veskpaint {

namespace {

float finiteOr(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

}  // namespace

CanvasFloatingPlacement::Setting CanvasFloatingPlacement::getSettingFromRect(const brelo::Rectangle& rect,
                                                                             const brelo::Rectangle& area) {
    float cx = std::round(rect.x - area.x + rect.width / 2.0f);
    float cy = std::round(rect.y - area.y + rect.height / 2.0f);
    const bool left = cx <= area.width / 2.0f;
    const bool top = cy <= area.height / 2.0f;
    if (!left) {
        cx -= area.width;
    }
    if (!top) {
        cy -= area.height;
    }
    Setting setting;
    setting.anchor = kAnchorBottomRight - (left ? 1 : 0) - (top ? 2 : 0);
    setting.x = cx;
    setting.y = cy;
    setting.width = rect.width;
    setting.height = rect.height;
    return setting;
}

brelo::Rectangle CanvasFloatingPlacement::getRectFromSetting(const Setting& setting, const brelo::Rectangle& area,
                                                             float minWidth, float minHeight, bool clamp) {
    const bool relative = setting.anchor >= kAnchorTopLeft && setting.anchor <= kAnchorBottomRight;
    float width = finiteOr(setting.width, minWidth);
    float height = finiteOr(setting.height, minHeight);
    float x = finiteOr(setting.x, relative ? area.width / 2.0f : area.x);
    float y = finiteOr(setting.y, relative ? area.height / 2.0f : area.y);
    if (width < 0.0f) {
        x += width;
        width = -width;
    }
    if (height < 0.0f) {
        y += height;
        height = -height;
    }
    width = std::max(width, minWidth);
    height = std::max(height, minHeight);
    if (setting.anchor == kAnchorTopRight || setting.anchor == kAnchorBottomRight) {
        x += area.width;
    }
    if (setting.anchor == kAnchorBottomLeft || setting.anchor == kAnchorBottomRight) {
        y += area.height;
    }
    if (relative) {
        x = std::round(x - width / 2.0f + area.x);
        y = std::round(y - height / 2.0f + area.y);
    }
    if (clamp) {
        width = std::min(width, std::max(area.width, 0.0f));
        height = std::min(height, std::max(area.height, 0.0f));
        x = std::clamp(x, area.x, area.x + std::max(area.width, 0.0f) - width);
        y = std::clamp(y, area.y, area.y + std::max(area.height, 0.0f) - height);
    }
    return brelo::Rectangle(x, y, width, height);
}

}  // namespace veskpaint
