#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "brelo/component/AnimationListener.h"
#include "brelo/engine/TimerEventListener.h"
#include "brelo/engine/Weak.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector.h"
#include "brelo/ui/control/ButtonBaseEventListener.h"
#include "brelo/ui/control/Control.h"
#include "brelo/component/GestureTouchEventListener.h"
#include "brelo/ui/control/ScrollbarListener.h"

namespace brelo {

class ButtonBase;
class Scrollbar;
class Texture;
class TileTexture;
class ScrollableControlListener;
class Timer;

// The base of every control whose children lie on a content plane larger than itself. The
// content area is the viewport, the scroll offset is the content point shown at its top left,
// and children are placed in content coordinates. Drag with inertia and bounce, wheel,
// paging, looping and two fading scrollbars move the offset. Main thread only.
class ScrollableControl : public Control,
                          public AnimationListener,
                          public ButtonBaseEventListener,
                          public GestureTouchEventListener,
                          public ScrollbarListener,
                          public TimerEventListener {
public:
    static constexpr uint32_t kFlagPaging = 0x200000;
    static constexpr uint32_t kFlagFlinging = 0x400000;
    static constexpr uint32_t kFlagBounce = 0x800000;
    static constexpr uint32_t kFlagReturning = 0x1000000;
    static constexpr uint32_t kFlagScrollEnabled = 0x2000000;
    static constexpr uint32_t kFlagShowingScrollbars = 0x4000000;
    static constexpr uint32_t kFlagShowingPageButtons = 0x8000000;
    static constexpr uint32_t kFlagInterceptingTouchesWhileMoving = 0x10000000;
    static constexpr uint32_t kFlagLooping = 0x20000000;
    static constexpr uint32_t kFlagWheelShiftHorizontal = 0x40000000;

    static constexpr int32_t kAnimationHorizontalScrollbarFade = 4097;
    static constexpr int32_t kAnimationVerticalScrollbarFade = 4098;
    static constexpr int32_t kAnimationScroll = 4099;
    static constexpr int32_t kAnimationScrollToTop = 4100;
    // Page buttons, in the order up, right, down, left.
    static constexpr int32_t kPageButtonUp = 4112;
    static constexpr int32_t kPageButtonRight = 4113;
    static constexpr int32_t kPageButtonDown = 4114;
    static constexpr int32_t kPageButtonLeft = 4115;
    static constexpr float kPageButtonSize = 8.0f;

    static constexpr float kScrollbarThickness = 12.0f;
    static constexpr float kScrollbarAlpha = 0.6f;
    static constexpr float kMinimumScrollbarViewport = 30.0f;
    static constexpr float kScrollbarEdgeGap = 2.0f;
    static constexpr float kRoundedClipScrollbarMargin = 2.0f;
    static constexpr float kScrollbarTrackShortening = 4.0f;
    static constexpr double kScrollbarKeepVisibleSeconds = 1.0;
    static constexpr double kScrollbarFadeSeconds = 0.2;
    static constexpr float kDefaultEdgeShadeSize = 12.0f;
    static constexpr float kEdgeShadeAlpha = 85.0f;
    static constexpr float kDefaultMaximumFlingSpeed = 2000.0f;
    static constexpr double kPagedScrollAnimationSeconds = 0.4;
    static constexpr double kScrollAnimationSeconds = 0.1;
    static constexpr double kScrollToTopSeconds = 0.4;
    static constexpr int kHistorySize = 12;
    static constexpr double kRecentSpeedWindow = 0.1;
    static constexpr float kMinimumRecentSpeed = 150.0f;
    static constexpr double kFlingSeconds = 1.0;
    static constexpr double kOverscrollBrakeSeconds = 0.1;
    static constexpr double kBounceSeconds = 0.75;
    static constexpr double kPageSeconds = 0.3;
    static constexpr double kQuickPageGestureSeconds = 0.3;
    static constexpr float kQuickPageDistance = 18.0f;
    static constexpr float kContinuedReturnTolerance = 5.0f;
    static constexpr double kVerticalCarryOverFactor = 0.2;
    static constexpr double kDragThrottleThreshold = 0.05;
    static constexpr float kDefaultFontSize = 16.0f;
    // Line height of the default font at its default size, for wheel steps counted in lines.
    static constexpr float kDefaultLineHeight = 21.0f;
    static constexpr int kDefaultWheelSetting = 3;
    static constexpr int32_t kMouseWheelShiftButton = 0x20;
    static constexpr int kThemeScrollbarColor = 200031;

    ScrollableControl();
    explicit ScrollableControl(int32_t id);
    ScrollableControl(int32_t id, float x, float y, float width, float height);
    ScrollableControl(float x, float y, float width, float height);
    ~ScrollableControl() override;

    // Operations subclasses refine.
    virtual Rectangle getClippingRectangle(bool insideBorders) const;
    virtual bool isOverscrolled() const;
    virtual Vector getMinimumWheelStep() const { return {}; }
    virtual Vector adjustScrollTarget(const Vector& target, double& duration) { return target; }
    virtual void showScrollbarsForHover();
    virtual void showScrollbarsForOffsetChange(const Vector& oldOffset, const Vector& newOffset);
    virtual void notifyScrollStarted();
    virtual void notifyScrollInteractionStarted();
    virtual void notifyScrollInteractionEnded(bool cancelled);
    virtual void notifyScrollEnded(bool animated);
    virtual void notifyScrollOffsetChanged(const Vector& oldOffset, const Vector& newOffset);
    virtual void notifyScrollPageChanged(int oldX, int oldY, int newX, int newY);
    virtual bool isPaging() const { return hasFlag(kFlagPaging); }
    virtual void setIsPaging(bool value);
    virtual Vector getScrollContentSizeForPages(int columns, int rows) const;
    virtual float getPageWidth() const;
    virtual float getPageHeight() const;
    virtual Vector getPageSize() const { return {getPageWidth(), getPageHeight()}; }
    virtual bool isScrollable() const;
    virtual float getScrollContentWidth() const { return scrollContentSize.x; }
    virtual float getScrollContentHeight() const { return scrollContentSize.y; }
    virtual Vector getScrollContentSize() const { return scrollContentSize; }
    virtual void setScrollContentWidth(float width);
    virtual void setScrollContentHeight(float height);
    virtual void setScrollContentSize(const Vector& value);
    virtual void setScrollContentSize(float width, float height) { setScrollContentSize(Vector(width, height)); }
    virtual float getScrollOffsetX() const { return scrollOffset.x; }
    virtual float getScrollOffsetY() const { return scrollOffset.y; }
    virtual Vector getScrollOffset() const { return scrollOffset; }
    void setScrollOffset(const Vector& value, bool animated, bool stopScrollAnimation) override {
        setScrollOffset(value.x, value.y, animated, stopScrollAnimation);
    }
    virtual void setScrollOffset(float x, float y, bool animated, bool stopScrollAnimation);
    virtual void setScrollOffsetX(float x, bool animated, bool stopScrollAnimation) {
        setScrollOffset(x, scrollOffset.y, animated, stopScrollAnimation);
    }
    virtual void setScrollOffsetY(float y, bool animated, bool stopScrollAnimation) {
        setScrollOffset(scrollOffset.x, y, animated, stopScrollAnimation);
    }
    virtual float getVisibleContentLeft() const { return scrollOffset.x - getPadding(kSideLeft); }
    virtual float getVisibleContentTop() const { return scrollOffset.y - getPadding(kSideTop); }
    virtual Vector getVisibleContentOrigin() const { return {getVisibleContentLeft(), getVisibleContentTop()}; }
    virtual Vector getScrollOffsetToShow(const Vector& size, const Rectangle& rect) const;
    // The same for a component inside the scrolled content, wherever it sits in the tree.
    Vector getScrollOffsetToShowComponent(const Vector& size, const Component& component) const;
    virtual void scrollToShow(const Rectangle& rect, bool animated);
    virtual void handleScrollDrag(const PointerPosition& position, double time, bool useSecondaryLocation);
    virtual void stopScrolling();
    virtual bool isScrollEnabled() const { return hasFlag(kFlagScrollEnabled); }
    virtual void setIsScrollEnabled(bool value);
    virtual bool isShowingScrollbars() const { return hasFlag(kFlagShowingScrollbars); }
    virtual void setIsShowingScrollbars(bool value);
    virtual bool isShowingPageButtons() const { return hasFlag(kFlagShowingPageButtons); }
    virtual void setIsShowingPageButtons(bool value);
    virtual bool isInterceptingTouchesWhileMoving() const { return hasFlag(kFlagInterceptingTouchesWhileMoving); }
    virtual void setIsInterceptingTouchesWhileMoving(bool value) {
        setFlag(kFlagInterceptingTouchesWhileMoving, value);
    }
    virtual bool isLooping() const { return hasFlag(kFlagLooping); }
    virtual void setIsLooping(bool value);
    virtual float getEdgeShadeSize() const { return edgeShadeSize; }
    virtual void setEdgeShadeSize(float value);
    virtual float getMaximumFlingSpeed() const { return maximumFlingSpeed; }
    virtual void setMaximumFlingSpeed(float value) { maximumFlingSpeed = value; }

    // Component and Control operations.
    // The background tile draws with the UI blend configuration and nearest filtering.
    static constexpr int32_t kBackgroundTileBlendType = 1;
    static constexpr int32_t kBackgroundTileFilter = 0;

    void setView(ComponentView* view) override;
    // A texture repeated over the content plane behind the children, scrolling with them;
    // null removes it. The texture is not owned.
    void setBackgroundTexture(Texture* texture);
    TileTexture* getBackgroundTile() const { return backgroundTile.get(); }
    void drawCore() override;
    Component* findComponentAt(const PointerPosition& position, bool multiTouch) override;
    int32_t getScrollableDirections() const override;
    int32_t getDragDirections() const override;
    bool isScrollableContainer() const override { return true; }
    Vector getContainerScrollOffset() const override { return scrollOffset; }
    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override;
    void handleTouchEntered(const PointerPosition& position, double time) override;
    void handleTouchMoved(const PointerPosition& position, double time) override;
    void handlePointerEntered(int32_t pointerIndex, const PointerPosition& position, double time) override;
    void handlePointerExited(int32_t pointerIndex, const PointerPosition& position, double time) override;
    bool handlePointerScrolled(int32_t pointerIndex, const PointerPosition& position, const Vector& delta,
                               double time) override;
    void setAlpha(float value) override;
    void drawBackground() override;
    void drawChildren() override;
    void drawAfterChildren() override;
    void layoutSubComponents() override;

    // Secondary interfaces.
    void onButtonTap(ButtonBase* button, const PointerPosition& position) override;
    void onAnimationEnding(Animation* animation) override;
    void onAnimationEnded(Animation* animation) override;
    void onScrollbarTouchStart(Weak<Scrollbar> bar, const PointerPosition& position, double time) override;
    void onScrollbarTouchMove(Weak<Scrollbar> bar, const PointerPosition& position, double time) override;
    void onScrollbarTouchEnd(Weak<Scrollbar> bar, const PointerPosition& position, double time) override;
    void onTimerStart(Timer* timer) override {}
    void onTimerStop(Timer* timer) override;
    void onTimerElapsed(Timer* timer) override;
    // Only the scroll-to-top request is taken.
    bool onGestureTouch(int kind) override;

    void setScrollableControlListener(ScrollableControlListener* value) { listener = value; }
    ScrollableControlListener* getScrollableControlListener() const { return listener; }
    // The theme's scrollbar colour on both bars; owners call it after construction.
    void applyScrollbarThemeColor();
    void setScrollbarColor(const Color& color);
    bool isMoving() const;
    bool isScrollAnimationRunning() const;
    bool isFlinging() const { return hasFlag(kFlagFlinging); }
    bool isReturning() const { return hasFlag(kFlagReturning); }
    bool isBouncing() const { return hasFlag(kFlagBounce); }
    void setIsBouncing(bool value) { setFlag(kFlagBounce, value); }
    int getPageCountX(float width) const;
    int getPageCountY(float height) const;
    int getPageIndexX(float offsetX, float width) const;
    int getPageIndexY(float offsetY, float height) const;
    int getPageIndexX() const { return pageIndexX; }
    int getPageIndexY() const { return pageIndexY; }
    Vector getPageOffset(const Vector& size, int x, int y) const;
    Vector getPageOffset(int x, int y) const { return getPageOffset(getSize(), x, y); }
    Vector correctScrollOffset(const Vector& offset) const;
    Vector getWrappedScrollOffset(const Vector& offset) const;
    void clampScrollOffset(bool notify);
    void updatePageIndex();
    void updatePageButtons();
    // The page button with the given id while paging; null otherwise.
    ButtonBase* getPageButton(int32_t id) const;
    void layoutScrollbars();
    void hideScrollbars();
    Scrollbar* getVerticalScrollbar() const;
    Scrollbar* getHorizontalScrollbar() const;
    bool shouldKeepScrollbarsVisible() const;
    // The wheel settings read from the system when a pointer enters; −1 lines is one page per notch.
    void setWheelSettings(float linesPerNotch, float charsPerNotch) {
        wheelLinesPerNotch = linesPerNotch;
        wheelCharsPerNotch = charsPerNotch;
    }
    // Forgets the presses being tracked (telling the listener the interaction was cancelled)
    // and stops scrolling; for owners that replace the content under a pressed pointer.
    void cancelTrackedPresses();
    bool isEdgeShadeForced() const { return edgeShadeForced; }
    void setIsEdgeShadeForced(bool value) { edgeShadeForced = value; }

protected:
    // One step of each self-running motion, first in every frame.
    void advanceFling(double t);
    void advanceReturn(double t);

private:
    struct TileRange {
        int first = 0;
        int last = 0;
    };

    void initializeScrollableControl();
    bool startFling(const PointerPosition& position, double time);
    bool startPageFling(const PointerPosition& position, double time);
    bool startBounceBack();
    bool startPageSnap();
    bool startReturn(const Vector& distance, double fullDuration);
    void endFling();
    float scrollbarDragDelta() const;
    void applyScrollbarDrag();
    void scrollByScrollbarDelta(float delta);
    void restartDragThrottleTimer(double interval);
    void deleteDragThrottleTimer();
    void stopNonBlockingScrollAnimation();
    void removeScrollAnimation();
    void updateScrollbarPositions();
    void showScrollbar(Scrollbar* bar);
    void hideScrollbarNow(Scrollbar* bar);
    bool isAxisScrollable(int axis) const;
    TileRange getTileRange(int axis) const;
    void nextPageX();
    void nextPageY();
    void previousPageX();
    void previousPageY();
    void resetDrag();
    void drawEdgeShade();
    bool arePageButtonsActive() const { return isPaging() && isShowingPageButtons(); }
    bool isPageButton(const Component* component) const;

    ScrollableControlListener* listener = nullptr;
    int pageIndexX = 0;
    int pageIndexY = 0;
    double pressTime = 0.0;
    Vector offsetAtPress;
    double runStartTimeX = 0.0;
    double runStartTimeY = 0.0;
    float runDistanceX = 0.0f;
    float runDistanceY = 0.0f;
    double lastMoveTime = 0.0;
    int historyCount = 0;
    int historyStart = 0;
    std::array<double, kHistorySize> historyInterval{};
    std::array<Vector, kHistorySize> historyDelta{};
    Vector lastPointerLocation;
    uint64_t pressedPointerCount = 0;
    float maximumFlingSpeed = kDefaultMaximumFlingSpeed;
    double flingStartTime = 0.0;
    double flingDuration = 0.0;
    Vector flingVelocity;
    float verticalVelocityAtPress = 0.0f;
    double lastFlingStepTime = 0.0;
    double returnStartTime = 0.0;
    double returnDuration = 0.0;
    Vector returnVelocity;
    Vector returnDistance;
    double lastReturnStepTime = 0.0;
    double lastScrollTime = 0.0;
    double lastHoverTime = 0.0;
    double lastScrollbarApplyDuration = 0.0;
    Vector scrollContentSize;
    Vector scrollOffset;
    std::unique_ptr<TileTexture> backgroundTile;
    Weak<Scrollbar> verticalScrollbar;
    Weak<Scrollbar> horizontalScrollbar;
    // Children of this control while paging, owned by the child list.
    std::array<ButtonBase*, 4> pageButtons{};
    float edgeShadeSize = kDefaultEdgeShadeSize;
    bool edgeShadeForced = false;
    float wheelCharsPerNotch = 0.0f;
    float wheelLinesPerNotch = 0.0f;
    Vector wheelPageAccumulator;
    Vector scrollbarDragAnchor;
    uint64_t hoverCount = 0;
    bool dragThrottlePending = false;
    std::unique_ptr<Timer> dragThrottleTimer;
    Weak<Scrollbar> draggedScrollbar;
    Vector scrollbarPointerLocation;
};

}  // namespace brelo
