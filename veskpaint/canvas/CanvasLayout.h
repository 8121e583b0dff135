#pragma once

#include <cstdint>

#include "brelo/geometry/Rectangle.h"

namespace veskpaint {

// A bottom bar of the editing screen as its placement sees it: its height, and whether it is
// in the middle of a slide, in which case only the slide's end point moves.
class CanvasBar {
public:
    virtual ~CanvasBar() = default;
    virtual float getBarHeight() const = 0;
    virtual bool isSliding() const = 0;
    virtual void setSlideEnd(float x, float y) = 0;
    virtual void placeBar(float x, float y, float width, float height) = 0;
};

// The size classes of the editing screen and the rectangles it offers its bars and windows,
// computed from the view's size, safe-area insets and toolbar state.
class CanvasLayout {
public:
    // The phone landscape layout gives the content this much room above it, and takes it off
    // the safe width.
    static constexpr float kLandscapeMargin = 44.0f;
    static constexpr float kTabletMinimumWidth = 600.0f;
    static constexpr float kTabletMinimumHeight = 490.0f;

    enum BarKind { LowerToolbar, SideToolbar, ExtraToolbar };

    struct Input {
        float width = 0.0f;
        float height = 0.0f;
        // Top, right, bottom, left.
        float insets[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // The theme's toolbar heights: the usual one and a phone's in landscape.
        float toolbarHeight = 0.0f;
        float landscapeToolbarHeight = 0.0f;
        int32_t toolbarPosition = 0;
        bool hasExtraToolbar = false;
        bool uiHidden = false;
        bool setUp = true;
    };

    explicit CanvasLayout(const Input& input) : in(input) {}

    bool isTabletLayout() const;
    bool isPhoneLandscape() const { return !isTabletLayout() && in.width > in.height; }
    float getToolbarHeight() const;
    float getToolbarHeightWithInset(bool withBottomInset) const;
    float getBottomBarsHeight() const;
    float getContentTop(float wantedHeight) const;
    float getContentHeight(float wantedHeight) const;
    float getSafeWidth() const;
    brelo::Rectangle getSafeContentRectangle() const;
    brelo::Rectangle getWindowRectangle(bool alignRight) const;
    float getMessageTipTop() const;

    // Whether the toolbar position and the interface let the bar show.
    bool isBarShown(BarKind kind) const;
    float getBarHeight(BarKind kind) const;
    // The y at which the bar of that height rests: on the bottom when shown, just below it when not.
    float getBarTargetY(BarKind kind, float barHeight) const;
    // Moves the bar to its place, or only the end of its slide while it slides.
    void placeBar(CanvasBar& bar, BarKind kind) const;

private:
    Input in;
};

}  // namespace veskpaint
