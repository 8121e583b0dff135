#include "veskpaint/canvas/CanvasLayout.h"

#include <algorithm>

namespace veskpaint {

namespace {
constexpr int kTop = 0;
constexpr int kRight = 1;
constexpr int kBottom = 2;
constexpr int kLeft = 3;
}  // namespace

bool CanvasLayout::isTabletLayout() const {
    if (in.height >= in.width) {
        return in.width >= kTabletMinimumWidth;
    }
    return in.height >= kTabletMinimumHeight;
}

float CanvasLayout::getToolbarHeight() const {
    return !isTabletLayout() && in.width > in.height ? in.landscapeToolbarHeight : in.toolbarHeight;
}

float CanvasLayout::getToolbarHeightWithInset(bool withBottomInset) const {
    return getToolbarHeight() + (withBottomInset ? in.insets[kBottom] : 0.0f);
}

float CanvasLayout::getBottomBarsHeight() const {
    float height = getToolbarHeightWithInset(true);
    if (in.hasExtraToolbar && in.toolbarPosition != 1) {
        height += getToolbarHeightWithInset(false);
    }
    return height;
}

float CanvasLayout::getContentTop(float wantedHeight) const {
    float top = in.insets[kTop];
    if (isPhoneLandscape()) {
        const float available = std::max(0.0f, in.height - getBottomBarsHeight() - in.insets[kTop]);
        if (wantedHeight < available) {
            top += std::min(kLandscapeMargin, available - wantedHeight);
        }
    }
    return top;
}

float CanvasLayout::getContentHeight(float wantedHeight) const {
    return std::max(0.0f, in.height - getContentTop(wantedHeight) - getBottomBarsHeight());
}

float CanvasLayout::getSafeWidth() const {
    const float width = std::max(in.width - in.insets[kLeft] - in.insets[kRight], 0.0f);
    if (!isPhoneLandscape()) {
        return width;
    }
    return width - kLandscapeMargin > 0.0f ? width - kLandscapeMargin : 0.0f;
}

brelo::Rectangle CanvasLayout::getSafeContentRectangle() const {
    return brelo::Rectangle(in.insets[kLeft], getContentTop(400.0f), getSafeWidth(), getContentHeight(400.0f));
}

brelo::Rectangle CanvasLayout::getWindowRectangle(bool alignRight) const {
    brelo::Rectangle rect = getSafeContentRectangle();
    if (alignRight && isPhoneLandscape()) {
        rect.x = in.width - in.insets[kRight] - rect.width;
    }
    return rect;
}

float CanvasLayout::getMessageTipTop() const { return getSafeContentRectangle().y + getToolbarHeight() - 10.0f; }

bool CanvasLayout::isBarShown(BarKind kind) const {
    if (in.uiHidden || !in.setUp) {
        return false;
    }
    return kind == SideToolbar ? in.toolbarPosition == 1 : in.toolbarPosition == 0;
}

float CanvasLayout::getBarHeight(BarKind kind) const { return getToolbarHeightWithInset(kind != ExtraToolbar); }

float CanvasLayout::getBarTargetY(BarKind kind, float barHeight) const {
    if (!isBarShown(kind)) {
        return in.height;
    }
    // The extra toolbar stacks on the lower toolbar.
    const float stacked = kind == ExtraToolbar ? barHeight + getToolbarHeight() + in.insets[kBottom] : barHeight;
    return in.height - stacked;
}

void CanvasLayout::placeBar(CanvasBar& bar, BarKind kind) const {
    const float height = getBarHeight(kind);
    const float y = getBarTargetY(kind, height);
    if (bar.isSliding()) {
        bar.setSlideEnd(0.0f, y);
        return;
    }
    bar.placeBar(0.0f, y, in.width, height);
}

}  // namespace veskpaint
