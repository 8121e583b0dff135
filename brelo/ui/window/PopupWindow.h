#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "brelo/component/ComponentListener.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/window/AbsWindow.h"

namespace brelo {

class Component;
class Sprite;
class View;
struct PointerPosition;

// The window that opens next to something: a component of the screen (its anchor) or a
// fixed point. It draws a frame whose arrow points at the anchor, chooses the side of the
// anchor it opens on, keeps itself inside the area it may use, follows its anchor and
// closes on a tap outside its frame. Subclasses add the content, measure it and call the
// placement operations from updateLayout. Main thread only.
class PopupWindow : public AbsWindow, public ComponentListener {
public:
    // Arrow directions.
    static constexpr int kDirectionCentred = 0;
    static constexpr int kDirectionAbove = 1;
    static constexpr int kDirectionBelow = 2;
    static constexpr int kDirectionAboveFlush = 3;
    static constexpr int kDirectionBelowFlush = 4;
    static constexpr int kDirectionAboveWithArrow = 5;
    static constexpr int kDirectionBelowUnrotated = 6;
    static constexpr int kDirectionRight = 7;
    static constexpr int kDirectionLeft = 8;

    // Anchor kinds.
    static constexpr int kAnchorNone = 0;
    static constexpr int kAnchorComponent = 1;
    static constexpr int kAnchorFixed = 2;

    // Fit rules of the placement.
    static constexpr int kFitNone = 0;
    static constexpr int kFitPinTop = 1;
    static constexpr int kFitPinBottom = 2;
    static constexpr int kFitShrinkAbove = 3;
    static constexpr int kFitShrinkBelow = 4;
    static constexpr int kFitTaller = 5;
    static constexpr int kFitInside = 6;

    // A subclass's dismissal animation: while it runs, a close only starts closing.
    static constexpr int32_t kIdDismissAnimation = 8193;
    static constexpr int kFrameSpriteCount = 11;
    // Slots of the frame images.
    static constexpr int kSlotBottomLeft = 6;
    static constexpr int kSlotBottomEdgeLeft = 7;
    static constexpr int kSlotArrow = 8;
    static constexpr int kSlotBottomEdgeRight = 9;
    static constexpr int kSlotBottomRight = 10;
    // Theme integers of the first frame image.
    static constexpr int kThemeArrowFrame = 5;
    static constexpr int kThemeAlternativeArrowFrame = 6;
    static constexpr int kThemePlainFrame = 9;
    static constexpr int kThemeAlternativePlainFrame = 10;
    static constexpr float kStandardRowHeight = 38.0f;
    static constexpr float kDefaultWindowMargin = 8.0f;

    PopupWindow(View* view, int32_t id, Component* anchor, int arrowDirection, bool messageStyle);
    PopupWindow(View* view, int32_t id, Vector point, int arrowDirection, bool messageStyle);
    ~PopupWindow() override;

    float getWindowMargin(int side) const;
    void setWindowMargin(float margin);
    void setWindowMarginOfSide(int side, float margin);
    float getArrowMargin() const { return getArrowMarginForDirection(arrowDirection); }
    float getArrowLength() const { return getArrowLengthForDirection(arrowDirection); }
    static float getArrowMarginForDirection(int direction);
    static float getArrowLengthForDirection(int direction);
    static float getFrameOutsetForDirection(int direction);
    bool getIsAboveAnchor() const { return isAboveAnchorDirection(arrowDirection); }
    bool getIsBelowAnchor() const { return isBelowAnchorDirection(arrowDirection); }
    bool getIsFlush() const { return isFlushDirection(arrowDirection); }
    static bool isAboveAnchorDirection(int direction);
    static bool isBelowAnchorDirection(int direction);
    static bool isFlushDirection(int direction);
    // The sprite id of a frame slot for a direction, with the offset of the frame set.
    int32_t getFrameSpriteId(int slot, int direction) const;

    int getCurrentArrowDirection() const { return arrowDirection; }
    int getRequestedArrowDirection() const { return requestedArrowDirection; }
    void setCurrentArrowDirection(int direction);
    float getArrowShift() const { return arrowShift; }
    void setArrowShift(float shift) { arrowShift = shift; }
    bool getIsClosedWithAnchor() const { return isClosedWithAnchor; }
    void setIsClosedWithAnchor(bool value) { isClosedWithAnchor = value; }
    bool getIsAlternativeFrame() const { return isAlternativeFrame; }
    void setIsAlternativeFrame(bool value);
    bool getIsAnchorRotationIgnored() const { return isAnchorRotationIgnored; }
    void setIsAnchorRotationIgnored(bool value) { isAnchorRotationIgnored = value; }
    bool getIsSidePlacementAllowed() const { return isSidePlacementAllowed; }
    void setIsSidePlacementAllowed(bool value) { isSidePlacementAllowed = value; }
    bool getIsBelowPreferred() const { return isBelowPreferred; }
    void setIsBelowPreferred(bool value) { isBelowPreferred = value; }
    const Vector& getAreaSize() const { return areaSize; }
    void setAreaWidth(float width);
    void setAreaHeight(float height);
    void setAreaSize(Vector size);
    int getAnchorKind() const { return anchorKind; }
    bool getIsAnchorFixed() const { return anchorKind == kAnchorFixed; }
    Component* getAnchorComponent() const { return anchorComponent; }
    const Vector& getAnchorPosition() const { return anchorPosition; }
    const Vector& getAnchorSize() const { return anchorSize; }
    static float getStandardRowHeight() { return kStandardRowHeight; }
    // Fixes the anchor where it is now: a popup fading out stays put while the anchor
    // moves or goes away.
    void releaseAnchorComponent();
    // The point the arrow points at, in window coordinates; false without one.
    bool getArrowTipPoint(Vector& out) const;
    // In the popup's coordinates; the transparent arrow margin counts as outside.
    bool getIsOutsideFrame(Vector point) const;
    Sprite* getFrameSprite(int slot) const { return frameSprites[static_cast<size_t>(slot)].get(); }
    // Kept apart from the image, which forgets an id the sprite table does not hold.
    int32_t getFrameImageId(int slot) const { return frameImageIds[static_cast<size_t>(slot)]; }

    // Placement in the coordinates of an area of the given size with its origin at (0, 0).
    void placeWindow(Vector area, Vector anchorPosition, Vector anchorSize, Vector minimumContentSize,
                     Vector contentSize, Rectangle* frame, Rectangle* contentFrame, int* direction,
                     bool allowFlip = true);
    void calculateFrameForDirection(Vector area, Vector anchorPosition, Vector anchorSize, Vector contentSize,
                                    int direction, int fit, Rectangle* frame, Rectangle* contentFrame) const;
    void clampFrameHorizontally(const Rectangle& area, Rectangle& frame) const;
    void clampFrameAndGetArrowShift(const Rectangle& area, const Rectangle& frame, Vector anchorPosition,
                                    Vector& anchorSize, float anchorRotation, int direction, Rectangle* result,
                                    float* arrowShift) const;
    void rebuildFrameSprites();
    void layoutFrame();

    virtual void setAnchorComponent(Component* anchor);
    virtual void setAnchorPoint(Vector point);
    virtual void updateAreaSizeFromView();
    virtual void setArrowDirection(int direction);

    // Control, Component and window operations.
    void setView(ComponentView* view) override;
    void setAlpha(float value) override;
    void onThemeChanged(ThemeValueTable* table) override;
    void drawBackground() override;
    void drawCore() override;
    void layoutSubComponents() override;
    void onTap(const PointerPosition& position, double time) override;
    std::unique_ptr<ViewWindow> close(bool animated) override;
    bool getIsCloseAnimationRunning() const override;
    void onOpenAnimationFinished(int type) override {}
    void onCloseAnimationFinished(int type) override {}
    void onAnimationEnded(Animation* animation) override;
    void removeObservedComponent(Component* component) override;
    void onComponentChanged(Component* component) override;

protected:
    // The anchor's position relative to the screen.
    Vector anchorPositionInWindow() const;

private:
    void initializeFrame(bool messageStyle);
    void applyRequestedDirection(int direction);

    int anchorKind = kAnchorNone;
    bool isDismissAnimationFinished = false;
    Component* anchorComponent = nullptr;
    Vector anchorPosition;
    Vector anchorSize;
    int arrowDirection = 0;
    int requestedArrowDirection = 0;
    std::array<float, 4> windowMargin{kDefaultWindowMargin, kDefaultWindowMargin, kDefaultWindowMargin,
                                      kDefaultWindowMargin};
    std::array<std::unique_ptr<Sprite>, kFrameSpriteCount> frameSprites;
    std::array<int32_t, kFrameSpriteCount> frameImageIds{};
    float arrowShift = 0.0f;
    Vector areaSize;
    bool isClosedWithAnchor = false;
    bool isAlternativeFrame = false;
    bool isAnchorRotationIgnored = false;
    bool isSidePlacementAllowed = false;
    bool isBelowPreferred = false;
};

}  // namespace brelo
