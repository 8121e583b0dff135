#include "brelo/ui/control/ScrollableControl.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brelo/component/AnimationManager.h"
#include "brelo/component/UiBlendScope.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/SystemClock.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/engine/Timer.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/ClippingScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Renderer.h"
#include "brelo/sprite/TileTexture.h"
#include "brelo/ui/control/AlphaFadeAnimation.h"
#include "brelo/ui/control/ButtonBase.h"
#include "brelo/ui/control/ScrollOffsetAnimation.h"
#include "brelo/ui/control/ScrollableControlListener.h"
#include "brelo/ui/control/Scrollbar.h"

namespace brelo {

namespace {

constexpr uint32_t kInitialScrollableFlags =
    ScrollableControl::kFlagBounce | ScrollableControl::kFlagScrollEnabled |
    ScrollableControl::kFlagShowingScrollbars | ScrollableControl::kFlagShowingPageButtons |
    ScrollableControl::kFlagInterceptingTouchesWhileMoving | ScrollableControl::kFlagWheelShiftHorizontal;

double scrollNow() {
    return SystemClock::getCurrentTime();
}

void requestScrollRender() {
    if (GlState::hasInstance()) {
        GlState::getInstance()->requestRender(1);
    }
}

float scrollAxisOf(const Vector& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

float& scrollAxisOf(Vector& v, int axis) {
    return axis == 0 ? v.x : v.y;
}

// The distance a linear deceleration from u to 0 over the duration covers between two times.
double scrollDeceleratedDistance(double u, double start, double duration, double from, double to) {
    const double speedFrom = u * (1.0 - (from - start) / duration);
    const double speedTo = u * (1.0 - (to - start) / duration);
    return (speedFrom + speedTo) * 0.5 * (to - from);
}

// The axis-aligned box of a child turned by its rotation about its position.
Rectangle scrollChildBounds(const Component* child) {
    const Vector origin = child->getPosition();
    const Vector size = child->getSize();
    const float rotation = child->getRotation();
    if (rotation == 0.0f) {
        Rectangle frame;
        child->getFrame(frame);
        return frame;
    }
    return Rectangle::boundsOfTurned(origin, size.x, size.y, rotation);
}

int nextPageIndex(int index, int count, bool looping) {
    if (index >= count - 1) {
        return looping ? 0 : count - 1;
    }
    return index + 1;
}

int previousPageIndex(int index, int count, bool looping) {
    if (index == 0 && looping) {
        return count - 1;
    }
    return std::max(0, index - 1);
}

bool scrollRectanglesMeet(const Rectangle& a, const Rectangle& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace

ScrollableControl::ScrollableControl() {
    initializeScrollableControl();
}

ScrollableControl::ScrollableControl(int32_t id) : Control(id) {
    initializeScrollableControl();
}

ScrollableControl::ScrollableControl(int32_t id, float x, float y, float width, float height)
    : Control(id, x, y, width, height) {
    initializeScrollableControl();
}

ScrollableControl::ScrollableControl(float x, float y, float width, float height) : Control(x, y, width, height) {
    initializeScrollableControl();
}

void ScrollableControl::initializeScrollableControl() {
    setFlag(kInitialScrollableFlags, true);
    auto vertical = std::make_unique<Scrollbar>(0.0f, 0.0f, kScrollbarThickness, getHeight());
    auto horizontal = std::make_unique<Scrollbar>(0.0f, 0.0f, getWidth(), kScrollbarThickness);
    verticalScrollbar = vertical->getWeak<Scrollbar>();
    horizontalScrollbar = horizontal->getWeak<Scrollbar>();
    for (Scrollbar* bar : {vertical.get(), horizontal.get()}) {
        bar->setVisible(false, true);
        bar->setAlpha(kScrollbarAlpha);
        bar->setScrollbarListener(getWeak<ScrollbarListener>());
    }
    addChild(std::move(vertical));
    addChild(std::move(horizontal));
    edgeShadeSize = kDefaultEdgeShadeSize;
    setNeedsLayout(true);
}

ScrollableControl::~ScrollableControl() {
    removeScrollAnimation();
    // A bar's fade may outlive this control in the screen's manager; it must not call back.
    for (Scrollbar* bar : {horizontalScrollbar.get(), verticalScrollbar.get()}) {
        if (bar != nullptr && bar->getAnimation() != nullptr) {
            bar->getAnimation()->setListener(nullptr);
        }
    }
    deleteDragThrottleTimer();
}

// Notifications.

void ScrollableControl::notifyScrollStarted() {
    // Drawing caches would freeze the content while it moves.
    for (Component* current = this; current != nullptr; current = current->getParent()) {
        current->setIsSuppressingCaches(true);
    }
    invalidateCache();
    if (listener != nullptr) {
        listener->onScrollStarted(this);
    }
}

void ScrollableControl::notifyScrollInteractionStarted() {
    if (listener != nullptr) {
        listener->onScrollInteractionStarted(this);
    }
}

void ScrollableControl::notifyScrollInteractionEnded(bool cancelled) {
    if (listener != nullptr) {
        listener->onScrollInteractionEnded(this, cancelled);
    }
}

void ScrollableControl::notifyScrollEnded(bool animated) {
    for (Component* current = this; current != nullptr; current = current->getParent()) {
        current->setIsSuppressingCaches(false);
    }
    if (listener != nullptr) {
        listener->onScrollEnded(this, animated);
    }
}

void ScrollableControl::notifyScrollOffsetChanged(const Vector& oldOffset, const Vector& newOffset) {
    if (oldOffset.x == newOffset.x && oldOffset.y == newOffset.y) {
        return;
    }
    if (listener != nullptr) {
        listener->onScrollOffsetChanged(this, oldOffset, newOffset);
    }
}

void ScrollableControl::notifyScrollPageChanged(int oldX, int oldY, int newX, int newY) {
    if (oldX == newX && oldY == newY) {
        return;
    }
    if (listener != nullptr) {
        listener->onScrollPageChanged(this, oldX, oldY, newX, newY);
    }
}

// Geometry.

Rectangle ScrollableControl::getClippingRectangle(bool insideBorders) const {
    if (!insideBorders) {
        return Rectangle(0.0f, 0.0f, getWidth(), getHeight());
    }
    const float left = getBorderWidth(kSideLeft);
    const float top = getBorderWidth(kSideTop);
    return Rectangle(left, top, std::max(0.0f, getWidth() - left - getBorderWidth(kSideRight)),
                     std::max(0.0f, getHeight() - top - getBorderWidth(kSideBottom)));
}

bool ScrollableControl::isAxisScrollable(int axis) const {
    return scrollAxisOf(scrollContentSize, axis) > scrollAxisOf(getContentSize(), axis);
}

bool ScrollableControl::isOverscrolled() const {
    const Vector viewport = getContentSize();
    for (int axis = 0; axis < 2; ++axis) {
        if (!isAxisScrollable(axis)) {
            continue;
        }
        const float offset = scrollAxisOf(scrollOffset, axis);
        if (offset < 0.0f || offset > scrollAxisOf(scrollContentSize, axis) - scrollAxisOf(viewport, axis)) {
            return true;
        }
    }
    return false;
}

bool ScrollableControl::isScrollable() const {
    return isAxisScrollable(0) || isAxisScrollable(1);
}

int32_t ScrollableControl::getScrollableDirections() const {
    if (!isScrollEnabled()) {
        return 0;
    }
    int32_t axes = 0;
    if (isAxisScrollable(1)) {
        axes |= kScrollVertical;
    }
    if (isAxisScrollable(0)) {
        axes |= kScrollHorizontal;
    }
    return axes;
}

int32_t ScrollableControl::getDragDirections() const {
    const int32_t axes = getScrollableDirections();
    return axes >= 1 && axes <= 3 ? axes : 0;
}

float ScrollableControl::getPageWidth() const {
    return std::max(0.0f, getWidth() - getBorderWidth(kSideLeft) - getBorderWidth(kSideRight));
}

float ScrollableControl::getPageHeight() const {
    return std::max(0.0f, getHeight() - getBorderWidth(kSideTop) - getBorderWidth(kSideBottom));
}

Vector ScrollableControl::getScrollContentSizeForPages(int columns, int rows) const {
    if (columns <= 0 || rows <= 0) {
        return {};
    }
    return {static_cast<float>(columns - 1) * getPageWidth() + getContentWidth(),
            static_cast<float>(rows - 1) * getPageHeight() + getContentHeight()};
}

int ScrollableControl::getPageCountX(float width) const {
    const float page = getPageWidth();
    return page <= 0.0f ? 1 : std::max(1, static_cast<int>(std::ceil(scrollContentSize.x / page)));
}

int ScrollableControl::getPageCountY(float height) const {
    const float page = getPageHeight();
    return page <= 0.0f ? 1 : std::max(1, static_cast<int>(std::ceil(scrollContentSize.y / page)));
}

int ScrollableControl::getPageIndexX(float offsetX, float width) const {
    if (offsetX <= 0.0f) {
        return 0;
    }
    const int count = getPageCountX(width);
    if (offsetX >= scrollContentSize.x - std::max(width - getHorizontalInset(), 0.0f)) {
        return count - 1;
    }
    return std::min(count - 1, static_cast<int>(std::round(offsetX / getPageWidth())));
}

int ScrollableControl::getPageIndexY(float offsetY, float height) const {
    if (offsetY <= 0.0f) {
        return 0;
    }
    const int count = getPageCountY(height);
    if (offsetY >= scrollContentSize.y - std::max(height - getVerticalInset(), 0.0f)) {
        return count - 1;
    }
    return std::min(count - 1, static_cast<int>(std::round(offsetY / getPageHeight())));
}

Vector ScrollableControl::getPageOffset(const Vector& size, int x, int y) const {
    return {std::max(0.0f, std::min(scrollContentSize.x - (size.x - getHorizontalInset()),
                                    static_cast<float>(x) * getPageWidth())),
            std::max(0.0f, std::min(scrollContentSize.y - (size.y - getVerticalInset()),
                                    static_cast<float>(y) * getPageHeight()))};
}

Vector ScrollableControl::correctScrollOffset(const Vector& offset) const {
    const Vector viewport = getContentSize();
    Vector result = offset;
    for (int axis = 0; axis < 2; ++axis) {
        const float c = scrollAxisOf(scrollContentSize, axis);
        const float v = scrollAxisOf(viewport, axis);
        float& o = scrollAxisOf(result, axis);
        if (!isLooping()) {
            o = std::max(std::min(o, c - v), 0.0f);
            continue;
        }
        if (c <= v) {
            continue;
        }
        const float p = c - v;
        if (o < 0.0f && -o >= v / 2.0f) {
            o = std::fmod(o, p) + p + v;
        } else if (o > 0.0f && o - p >= v / 2.0f) {
            o = std::fmod(o, p) - v;
        }
    }
    return result;
}

Vector ScrollableControl::getWrappedScrollOffset(const Vector& offset) const {
    const Vector viewport = getContentSize();
    Vector result = offset;
    for (int axis = 0; axis < 2; ++axis) {
        const float c = scrollAxisOf(scrollContentSize, axis);
        const float v = scrollAxisOf(viewport, axis);
        if (c <= v) {
            continue;
        }
        const float p = c - v;
        float& o = scrollAxisOf(result, axis);
        if (o < 0.0f) {
            o = std::fmod(o, p) + c;
        } else if (o > p) {
            o = std::fmod(o, p) - v;
        }
    }
    return result;
}

void ScrollableControl::clampScrollOffset(bool notify) {
    const Vector corrected = correctScrollOffset(scrollOffset);
    if (corrected.x == scrollOffset.x && corrected.y == scrollOffset.y) {
        return;
    }
    const Vector old = scrollOffset;
    scrollOffset = corrected;
    if (notify) {
        notifyScrollOffsetChanged(old, scrollOffset);
    }
}

// Paging.

void ScrollableControl::setIsPaging(bool value) {
    if (value == isPaging()) {
        return;
    }
    setFlag(kFlagPaging, value);
    if (value) {
        const int32_t ids[4] = {kPageButtonUp, kPageButtonRight, kPageButtonDown, kPageButtonLeft};
        for (size_t i = 0; i < pageButtons.size(); ++i) {
            auto button = std::make_unique<ButtonBase>(ids[i], 0.0f, 0.0f, kPageButtonSize, kPageButtonSize);
            button->setEventListener(this);
            pageButtons[i] = button.get();
            addChild(std::move(button));
        }
    } else {
        for (ButtonBase*& button : pageButtons) {
            if (button != nullptr) {
                std::unique_ptr<Component> removed = removeChild(static_cast<Component*>(button));
                button = nullptr;
            }
        }
    }
    updatePageIndex();
    setNeedsLayout(true);
}

ButtonBase* ScrollableControl::getPageButton(int32_t id) const {
    for (ButtonBase* button : pageButtons) {
        if (button != nullptr && button->getTag() == id) {
            return button;
        }
    }
    return nullptr;
}

bool ScrollableControl::isPageButton(const Component* component) const {
    for (const ButtonBase* button : pageButtons) {
        if (button != nullptr && button == component) {
            return true;
        }
    }
    return false;
}

void ScrollableControl::updatePageButtons() {
    if (!isPaging()) {
        return;
    }
    const int cx = getPageCountX(getWidth());
    const int cy = getPageCountY(getHeight());
    const bool looping = isLooping();
    const bool shown = isShowingPageButtons();
    const bool visible[4] = {
        shown && cy >= 2 && (pageIndexY >= 1 || looping),
        shown && cx > 1 && (pageIndexX < cx - 1 || looping),
        shown && cy > 1 && (pageIndexY < cy - 1 || looping),
        shown && cx >= 2 && (pageIndexX >= 1 || looping),
    };
    for (size_t i = 0; i < pageButtons.size(); ++i) {
        if (pageButtons[i] != nullptr && pageButtons[i]->isVisible() != visible[i]) {
            pageButtons[i]->setVisible(visible[i], true);
        }
    }
}

void ScrollableControl::onButtonTap(ButtonBase* button, const PointerPosition& position) {
    if (!isPaging() || button == nullptr) {
        return;
    }
    if (isScrollAnimationRunning()) {
        removeScrollAnimation();
    }
    switch (button->getTag()) {
        case kPageButtonUp:
            previousPageY();
            break;
        case kPageButtonRight:
            nextPageX();
            break;
        case kPageButtonDown:
            nextPageY();
            break;
        case kPageButtonLeft:
            previousPageX();
            break;
        default:
            return;
    }
    setScrollOffset(getPageOffset(getSize(), pageIndexX, pageIndexY), true, true);
}

void ScrollableControl::updatePageIndex() {
    if (!isPaging()) {
        pageIndexX = 0;
        pageIndexY = 0;
    } else {
        const int oldX = pageIndexX;
        const int oldY = pageIndexY;
        pageIndexX = getPageIndexX(scrollOffset.x, getWidth());
        pageIndexY = getPageIndexY(scrollOffset.y, getHeight());
        notifyScrollPageChanged(oldX, oldY, pageIndexX, pageIndexY);
    }
    updatePageButtons();
}

void ScrollableControl::nextPageX() {
    wheelPageAccumulator = Vector();
    pageIndexX = nextPageIndex(pageIndexX, getPageCountX(getWidth()), isLooping());
}

void ScrollableControl::nextPageY() {
    wheelPageAccumulator = Vector();
    pageIndexY = nextPageIndex(pageIndexY, getPageCountY(getHeight()), isLooping());
}

void ScrollableControl::previousPageX() {
    wheelPageAccumulator = Vector();
    pageIndexX = previousPageIndex(pageIndexX, getPageCountX(getWidth()), isLooping());
}

void ScrollableControl::previousPageY() {
    wheelPageAccumulator = Vector();
    pageIndexY = previousPageIndex(pageIndexY, getPageCountY(getHeight()), isLooping());
}

// Switches.

void ScrollableControl::setIsScrollEnabled(bool value) {
    if (value == isScrollEnabled()) {
        return;
    }
    setFlag(kFlagScrollEnabled, value);
    requestScrollRender();
}

void ScrollableControl::setIsShowingScrollbars(bool value) {
    if (value == isShowingScrollbars()) {
        return;
    }
    setFlag(kFlagShowingScrollbars, value);
    showScrollbarsForOffsetChange(scrollOffset, scrollOffset);
    requestScrollRender();
}

void ScrollableControl::setIsShowingPageButtons(bool value) {
    if (value == isShowingPageButtons()) {
        return;
    }
    setFlag(kFlagShowingPageButtons, value);
    updatePageButtons();
    requestScrollRender();
}

void ScrollableControl::setIsLooping(bool value) {
    if (value == isLooping()) {
        return;
    }
    setFlag(kFlagLooping, value);
    requestScrollRender();
}

void ScrollableControl::setEdgeShadeSize(float value) {
    edgeShadeSize = std::floor(value);
}

void ScrollableControl::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    Control::setView(view);
}

// Content size and offset.

void ScrollableControl::setScrollContentSize(const Vector& value) {
    if (value.x == scrollContentSize.x && value.y == scrollContentSize.y) {
        return;
    }
    if (isScrollAnimationRunning()) {
        removeScrollAnimation();
    }
    scrollContentSize = value;
    clampScrollOffset(true);
    updatePageIndex();
    if (Scrollbar* bar = horizontalScrollbar.get()) {
        bar->setContentLength(scrollContentSize.x);
        bar->setScrollOffset(scrollOffset.x);
    }
    if (Scrollbar* bar = verticalScrollbar.get()) {
        bar->setContentLength(scrollContentSize.y);
        bar->setScrollOffset(scrollOffset.y);
    }
    layoutScrollbars();
    if (backgroundTile) {
        backgroundTile->setSize(scrollContentSize, true);
    }
}

void ScrollableControl::setScrollContentWidth(float width) {
    setScrollContentSize(Vector(width, scrollContentSize.y));
}

void ScrollableControl::setScrollContentHeight(float height) {
    setScrollContentSize(Vector(scrollContentSize.x, height));
}

void ScrollableControl::updateScrollbarPositions() {
    if (Scrollbar* bar = horizontalScrollbar.get()) {
        bar->setScrollOffset(scrollOffset.x);
    }
    if (Scrollbar* bar = verticalScrollbar.get()) {
        bar->setScrollOffset(scrollOffset.y);
    }
}

void ScrollableControl::removeScrollAnimation() {
    Animation* current = getAnimation();
    if (current == nullptr || (current->getId() != kAnimationScroll && current->getId() != kAnimationScrollToTop)) {
        return;
    }
    current->setListener(nullptr);
    if (getAnimationManager() != nullptr) {
        cancelAnimation();
    } else {
        setAnimation(nullptr);
    }
}

void ScrollableControl::setScrollOffset(float x, float y, bool animated, bool stopScrollAnimation) {
    bool moving = isMoving();
    if (stopScrollAnimation) {
        removeScrollAnimation();
    }
    if (isFlinging()) {
        setFlag(kFlagFlinging, false);
        clampScrollOffset(true);
    }
    if (isReturning()) {
        setFlag(kFlagReturning, false);
        clampScrollOffset(true);
    }
    if (moving && !isMoving()) {
        notifyScrollEnded(animated);
        moving = false;
    }
    const Vector target = correctScrollOffset(Vector(x, y));
    if (target.x == scrollOffset.x && target.y == scrollOffset.y) {
        return;
    }
    AnimationManager* manager = animated ? getAnimationManager() : nullptr;
    // Without a screen there is no frame to animate in: the offset is set at once.
    if (manager == nullptr) {
        const Vector old = scrollOffset;
        scrollOffset = target;
        updatePageIndex();
        updateScrollbarPositions();
        notifyScrollOffsetChanged(old, scrollOffset);
        return;
    }
    auto animation = std::make_unique<ScrollOffsetAnimation>(
        this, scrollOffset, target, isPaging() ? kPagedScrollAnimationSeconds : kScrollAnimationSeconds);
    animation->setId(kAnimationScroll);
    animation->setListener(this);
    showScrollbarsForOffsetChange(scrollOffset, target);
    lastScrollTime = scrollNow();
    manager->startAnimation(std::move(animation));
    if (!moving) {
        notifyScrollStarted();
    }
}

Vector ScrollableControl::getScrollOffsetToShowComponent(const Vector& size, const Component& component) const {
    Vector origin;
    Vector ownOrigin;
    component.getAbsolutePosition(origin, nullptr);
    getAbsolutePosition(ownOrigin, nullptr);
    return getScrollOffsetToShow(size, Rectangle(origin - ownOrigin + getScrollOffset(), component.getSize()));
}

Vector ScrollableControl::getScrollOffsetToShow(const Vector& size, const Rectangle& rect) const {
    const Vector viewport(size.x - getHorizontalInset(), size.y - getVerticalInset());
    Vector offset;
    for (int axis = 0; axis < 2; ++axis) {
        const float c = scrollAxisOf(scrollContentSize, axis);
        const float v = scrollAxisOf(viewport, axis);
        scrollAxisOf(offset, axis) = std::max(std::min(scrollAxisOf(scrollOffset, axis), c - v), 0.0f);
    }
    if (rect.x < offset.x) {
        offset.x = rect.x;
    } else if (rect.x + rect.width > offset.x + viewport.x) {
        offset.x = rect.x + rect.width - viewport.x;
    }
    if (rect.y < offset.y) {
        offset.y = rect.y;
    } else if (rect.y + rect.height > offset.y + viewport.y) {
        offset.y = rect.y + rect.height - viewport.y;
    }
    if (!isPaging()) {
        return offset;
    }
    int x = getPageIndexX(offset.x, size.x);
    int y = getPageIndexY(offset.y, size.y);
    const Vector page = getPageOffset(size, x, y);
    if (rect.x < page.x) {
        x = previousPageIndex(x, getPageCountX(size.x), isLooping());
    } else if (rect.x + rect.width > viewport.x + page.x) {
        x = nextPageIndex(x, getPageCountX(size.x), isLooping());
    }
    if (rect.y < page.y) {
        y = previousPageIndex(y, getPageCountY(size.y), isLooping());
    } else if (rect.y + rect.height > viewport.y + page.y) {
        y = nextPageIndex(y, getPageCountY(size.y), isLooping());
    }
    return getPageOffset(size, x, y);
}

void ScrollableControl::scrollToShow(const Rectangle& rect, bool animated) {
    if (needsLayout()) {
        layoutSubComponents();
        setNeedsLayout(false);
    }
    setScrollOffset(getScrollOffsetToShow(getSize(), rect), animated, true);
}

bool ScrollableControl::isMoving() const {
    return pressTime != 0.0 || isFlinging() || isReturning() || isScrollAnimationRunning();
}

bool ScrollableControl::isScrollAnimationRunning() const {
    const Animation* current = getAnimation();
    return current != nullptr && current->isRunning() &&
           (current->getId() == kAnimationScroll || current->getId() == kAnimationScrollToTop);
}

void ScrollableControl::resetDrag() {
    pressTime = 0.0;
    offsetAtPress = Vector();
    runStartTimeX = 0.0;
    runStartTimeY = 0.0;
    runDistanceX = 0.0f;
    runDistanceY = 0.0f;
    lastPointerLocation = Vector();
    lastMoveTime = 0.0;
    historyCount = 0;
    historyStart = 0;
}

void ScrollableControl::stopScrolling() {
    const bool moving = isMoving();
    removeScrollAnimation();
    setFlag(kFlagFlinging, false);
    setFlag(kFlagReturning, false);
    if (isPaging()) {
        scrollOffset = getPageOffset(getSize(), pageIndexX, pageIndexY);
    } else {
        clampScrollOffset(false);
    }
    resetDrag();
    historyInterval.fill(0.0);
    historyDelta.fill(Vector());
    flingStartTime = 0.0;
    flingDuration = 0.0;
    flingVelocity = Vector();
    verticalVelocityAtPress = 0.0f;
    lastFlingStepTime = 0.0;
    returnStartTime = 0.0;
    returnDuration = 0.0;
    returnVelocity = Vector();
    returnDistance = Vector();
    lastReturnStepTime = 0.0;
    if (moving && !isMoving()) {
        notifyScrollEnded(false);
    }
}

// Scrollbars.

void ScrollableControl::showScrollbar(Scrollbar* bar) {
    if (bar == nullptr) {
        return;
    }
    if (Animation* fade = bar->getAnimation()) {
        fade->setListener(nullptr);
        bar->cancelAnimation();
        bar->setAnimation(nullptr);
    }
    bar->setVisible(true, true);
    bar->setAlpha(kScrollbarAlpha);
}

void ScrollableControl::hideScrollbarNow(Scrollbar* bar) {
    if (bar == nullptr) {
        return;
    }
    if (Animation* fade = bar->getAnimation()) {
        fade->setListener(nullptr);
        bar->cancelAnimation();
        bar->setAnimation(nullptr);
    }
    bar->setVisible(false, true);
}

void ScrollableControl::showScrollbarsForOffsetChange(const Vector& oldOffset, const Vector& newOffset) {
    if (!isShowingScrollbars()) {
        hideScrollbarNow(horizontalScrollbar.get());
        hideScrollbarNow(verticalScrollbar.get());
        return;
    }
    if (oldOffset.x != newOffset.x) {
        showScrollbar(horizontalScrollbar.get());
    }
    if (oldOffset.y != newOffset.y) {
        showScrollbar(verticalScrollbar.get());
    }
}

void ScrollableControl::showScrollbarsForHover() {
    if (!isScrollEnabled() || hoverCount == 0) {
        return;
    }
    if (!isShowingScrollbars()) {
        hideScrollbarNow(horizontalScrollbar.get());
        hideScrollbarNow(verticalScrollbar.get());
        return;
    }
    if (scrollContentSize.x > getPageWidth()) {
        showScrollbar(horizontalScrollbar.get());
    }
    if (getPageHeight() < scrollContentSize.y) {
        showScrollbar(verticalScrollbar.get());
    }
}

bool ScrollableControl::shouldKeepScrollbarsVisible() const {
    if (!isShowingScrollbars()) {
        return false;
    }
    if (isMoving() || hoverCount > 0) {
        return true;
    }
    return scrollNow() - std::max(lastHoverTime, lastScrollTime) < kScrollbarKeepVisibleSeconds;
}

void ScrollableControl::hideScrollbars() {
    const std::pair<Scrollbar*, int32_t> bars[2] = {{horizontalScrollbar.get(), kAnimationHorizontalScrollbarFade},
                                                    {verticalScrollbar.get(), kAnimationVerticalScrollbarFade}};
    for (const auto& [bar, id] : bars) {
        if (bar == nullptr || !bar->isVisible()) {
            continue;
        }
        if (Animation* fade = bar->getAnimation()) {
            fade->setListener(nullptr);
            bar->cancelAnimation();
            bar->setAnimation(nullptr);
        }
        AnimationManager* manager = getAnimationManager();
        if (manager == nullptr) {
            bar->setVisible(false, true);
            continue;
        }
        auto fade = std::make_unique<AlphaFadeAnimation>(bar, bar->getAlpha(), 0.0f, kScrollbarFadeSeconds);
        fade->setId(id);
        fade->setListener(this);
        manager->startAnimation(std::move(fade));
    }
}

void ScrollableControl::layoutScrollbars() {
    Scrollbar* vertical = verticalScrollbar.get();
    Scrollbar* horizontal = horizontalScrollbar.get();
    const Vector viewport = getContentSize();
    if (vertical != nullptr) {
        vertical->setVisibleLength(std::max(kMinimumScrollbarViewport, viewport.y));
        if (viewport.y >= scrollContentSize.y) {
            vertical->setVisible(false, true);
        }
    }
    if (horizontal != nullptr) {
        horizontal->setVisibleLength(std::max(kMinimumScrollbarViewport, viewport.x));
        if (viewport.x >= scrollContentSize.x) {
            horizontal->setVisible(false, true);
        }
    }
    bool rounded = false;
    for (const Component* current = this; current != nullptr; current = current->getParent()) {
        if (current->isClippingRounded()) {
            rounded = true;
            break;
        }
    }
    const float margin = rounded ? kRoundedClipScrollbarMargin : 0.0f;
    if (vertical != nullptr) {
        const float top = getBorderWidth(kSideTop) + margin;
        float height = std::max(0.0f, getHeight() - top - (getBorderWidth(kSideBottom) + margin) -
                                          kScrollbarTrackShortening);
        if (horizontal != nullptr && horizontal->isVisible()) {
            height -= horizontal->getHeight();
        }
        vertical->setHeight(height, true);
        vertical->setPosition(getWidth() - getBorderWidth(kSideRight) - vertical->getWidth() - kScrollbarEdgeGap,
                              top + kScrollbarEdgeGap, true);
    }
    if (horizontal != nullptr) {
        const float left = getBorderWidth(kSideLeft) + margin;
        float width = std::max(0.0f, getWidth() - left - (getBorderWidth(kSideRight) + margin) -
                                         kScrollbarTrackShortening);
        if (vertical != nullptr && vertical->isVisible()) {
            width -= vertical->getWidth();
        }
        horizontal->setWidth(width, true);
        horizontal->setPosition(left + kScrollbarEdgeGap,
                                getHeight() - getBorderWidth(kSideBottom) - horizontal->getHeight() - kScrollbarEdgeGap,
                                true);
    }
}

void ScrollableControl::applyScrollbarThemeColor() {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, kThemeScrollbarColor);
    setScrollbarColor(color);
}

void ScrollableControl::setScrollbarColor(const Color& color) {
    if (Scrollbar* bar = horizontalScrollbar.get()) {
        bar->setKnobColor(color);
    }
    if (Scrollbar* bar = verticalScrollbar.get()) {
        bar->setKnobColor(color);
    }
}

// Layout and drawing.

void ScrollableControl::layoutSubComponents() {
    Control::layoutSubComponents();
    clampScrollOffset(true);
    layoutScrollbars();
    if (arePageButtonsActive()) {
        if (!isFlinging() && !isReturning()) {
            updatePageIndex();
        }
        updatePageButtons();
        const Vector area = getContentSize();
        for (ButtonBase* button : pageButtons) {
            if (button == nullptr) {
                continue;
            }
            const float w = button->getWidth();
            const float h = button->getHeight();
            switch (button->getTag()) {
                case kPageButtonUp:
                    button->setPosition((area.x - w) / 2.0f, 0.0f, true);
                    break;
                case kPageButtonRight:
                    button->setPosition(area.x - w, (area.y - h) / 2.0f, true);
                    break;
                case kPageButtonDown:
                    button->setPosition((area.x - w) / 2.0f, area.y - h, true);
                    break;
                default:
                    button->setPosition(0.0f, (area.y - h) / 2.0f, true);
                    break;
            }
        }
    }
    if (backgroundTile) {
        backgroundTile->setPosition(getContentOrigin(), true);
    }
}

// Out of line: the weak references need the complete scrollbar type.
Scrollbar* ScrollableControl::getVerticalScrollbar() const { return verticalScrollbar.get(); }

Scrollbar* ScrollableControl::getHorizontalScrollbar() const { return horizontalScrollbar.get(); }

void ScrollableControl::setBackgroundTexture(Texture* texture) {
    if (texture == nullptr) {
        backgroundTile.reset();
    } else if (backgroundTile) {
        backgroundTile->setTexture(texture);
    } else {
        backgroundTile = std::make_unique<TileTexture>(texture);
        backgroundTile->setAlpha(getAlpha());
        backgroundTile->blendType = kBackgroundTileBlendType;
        backgroundTile->magFilter = kBackgroundTileFilter;
        backgroundTile->minFilter = kBackgroundTileFilter;
        backgroundTile->setSize(scrollContentSize, true);
    }
    setNeedsLayout(true);
}

void ScrollableControl::setAlpha(float value) {
    Control::setAlpha(value);
    if (backgroundTile) {
        backgroundTile->setAlpha(getAlpha());
    }
}

void ScrollableControl::drawBackground() {
    Control::drawBackground();
    if (!backgroundTile) {
        return;
    }
    MatrixStackScope tileScope;
    GlState::getInstance()->getMatrixStack()->translate(-scrollOffset.x, -scrollOffset.y);
    backgroundTile->drawWithCache();
}

ScrollableControl::TileRange ScrollableControl::getTileRange(int axis) const {
    TileRange range;
    const float c = scrollAxisOf(scrollContentSize, axis);
    const float v = scrollAxisOf(getContentSize(), axis);
    if (!isLooping() || c <= v) {
        return range;
    }
    const float period = c - v;
    const float lead = getPadding(axis == 0 ? kSideLeft : kSideTop);
    const float trail = getPadding(axis == 0 ? kSideRight : kSideBottom);
    const float offset = scrollAxisOf(scrollOffset, axis);
    if (offset - lead < 0.0f) {
        range.first = static_cast<int>(std::floor((offset - lead) / period));
    }
    if (v + offset + trail > c) {
        range.last = static_cast<int>(std::ceil((v + offset + trail) / period)) - 1;
    }
    range.last = std::max(range.last, range.first);
    return range;
}

void ScrollableControl::drawCore() {
    const double now = scrollNow();
    if (isFlinging()) {
        advanceFling(now);
    }
    if (isReturning()) {
        advanceReturn(now);
    }
    if ((lastScrollTime != 0.0 || lastHoverTime != 0.0) && !shouldKeepScrollbarsVisible()) {
        hideScrollbars();
        lastScrollTime = 0.0;
        lastHoverTime = 0.0;
    } else if (hoverCount > 0 && isScrollEnabled()) {
        showScrollbarsForHover();
    }
    if (!isVisible()) {
        if (isFlinging() || isReturning() || shouldKeepScrollbarsVisible()) {
            requestScrollRender();
        }
        return;
    }
    if (isCullingOffscreen() && !intersectsClippingRectangle()) {
        return;
    }
    layoutIfNeeded();
    UiBlendScope uiBlend(0);
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    MatrixStackScope matrixScope;
    MatrixStack* stack = GlState::getInstance()->getMatrixStack();
    stack->translate(getX(), getY());
    stack->rotate(getRotation());
    stack->translate(getPivot().x, getPivot().y);
    {
        ClippingScope clip(getClippingRectangle(false));
        drawBackground();
        {
            MatrixStackScope contentScope;
            drawContent();
        }
        drawBorder();
    }
    if (getChildCount() > 0) {
        ClippingScope clip(getClippingRectangle(true));
        {
            MatrixStackScope childScope;
            stack->translate(getContentLeft() - scrollOffset.x, getContentTop() - scrollOffset.y);
            drawChildren();
        }
        if (Scrollbar* bar = verticalScrollbar.get(); bar != nullptr && bar->isVisible()) {
            bar->drawWithCache();
        }
        if (Scrollbar* bar = horizontalScrollbar.get(); bar != nullptr && bar->isVisible()) {
            bar->drawWithCache();
        }
        if (arePageButtonsActive()) {
            // Placed on the content area, not on the content plane: they do not scroll.
            MatrixStackScope buttonScope;
            stack->translate(getContentLeft(), getContentTop());
            for (ButtonBase* button : pageButtons) {
                if (button != nullptr && button->isVisible()) {
                    button->drawWithCache();
                }
            }
        }
    }
    drawAfterChildren();
    if (isFlinging() || isReturning() || lastScrollTime != 0.0 || lastHoverTime != 0.0) {
        requestScrollRender();
    }
}

void ScrollableControl::drawChildren() {
    const Component* vertical = verticalScrollbar.get();
    const Component* horizontal = horizontalScrollbar.get();
    const Rectangle visible(scrollOffset, getContentSize());
    const TileRange columns = getTileRange(0);
    const TileRange rows = getTileRange(1);
    MatrixStack* stack = GlState::getInstance()->getMatrixStack();
    for (int j = rows.first; j <= rows.last; ++j) {
        for (int i = columns.first; i <= columns.last; ++i) {
            const Vector shift(static_cast<float>(i) * scrollContentSize.x,
                               static_cast<float>(j) * scrollContentSize.y);
            const Rectangle tileVisible(visible.x - shift.x, visible.y - shift.y, visible.width, visible.height);
            MatrixStackScope tileScope;
            if (shift.x != 0.0f || shift.y != 0.0f) {
                stack->translate(shift.x, shift.y);
            }
            for (int index = 0; index < getChildCount(); ++index) {
                Component* child = getChild(index).get();
                if (child == nullptr || child == vertical || child == horizontal || !child->isVisible() ||
                    isPageButton(child)) {
                    continue;
                }
                if (!scrollRectanglesMeet(scrollChildBounds(child), tileVisible)) {
                    continue;
                }
                child->drawWithCache();
            }
        }
    }
}

void ScrollableControl::drawAfterChildren() {
    if (edgeShadeForced || isScrollEnabled()) {
        drawEdgeShade();
    }
}

void ScrollableControl::drawEdgeShade() {
    const float l = getBorderWidth(kSideLeft);
    const float t = getBorderWidth(kSideTop);
    const float r = getBorderWidth(kSideRight);
    const float b = getBorderWidth(kSideBottom);
    const float w = getWidth();
    const float h = getHeight();
    const Vector c = scrollContentSize;
    auto depth = [this](float value) { return std::clamp(value, 0.0f, edgeShadeSize); };
    float dt = depth(std::floor(scrollOffset.y - getPadding(kSideTop)));
    float db = depth(std::floor(getPadding(kSideBottom) + c.y) - (std::floor(scrollOffset.y) + h - t - b));
    float dl = depth(std::floor(scrollOffset.x - getPadding(kSideLeft)));
    float dr = depth(std::floor(getPadding(kSideRight) + c.x) - (std::floor(scrollOffset.x) + w - l - r));
    if (isLooping()) {
        if (isAxisScrollable(1)) {
            dt = edgeShadeSize;
            db = edgeShadeSize;
        }
        if (isAxisScrollable(0)) {
            dl = edgeShadeSize;
            dr = edgeShadeSize;
        }
    }
    const auto alpha = static_cast<uint8_t>(std::clamp(static_cast<int>(getAlpha() * kEdgeShadeAlpha), 0, 255));
    const Color colors[4] = {Color(0, 0, 0, alpha), Color(0, 0, 0, alpha), Color(0, 0, 0, 0), Color(0, 0, 0, 0)};
    GlState* gl = GlState::getInstance();
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    auto band = [&](Vector a, Vector b2, Vector c2, Vector d) {
        const Vector strip[4] = {a, b2, c2, d};
        gl->drawVerticesWithColors(GlState::kModeTriangleStrip, strip, colors, 4);
    };
    if (isAxisScrollable(1)) {
        if (dt > 0.0f) {
            band({l, t}, {w - r, t}, {l + dl, t + dt}, {w - r - dr, t + dt});
        }
        if (db > 0.0f) {
            band({w - r, h - b}, {l, h - b}, {w - r - dr, h - b - db}, {l + dl, h - b - db});
        }
    }
    if (isAxisScrollable(0)) {
        if (dl > 0.0f) {
            band({l, h - b}, {l, t}, {l + dl, h - b - db}, {l + dl, t + dt});
        }
        if (dr > 0.0f) {
            band({w - r, t}, {w - r, h - b}, {w - r - dr, t + dt}, {w - r - dr, h - b - db});
        }
    }
}

// Hit testing.

Component* ScrollableControl::findComponentAt(const PointerPosition& position, bool multiTouch) {
    if (!isVisible() || !isAcceptingEvents()) {
        return nullptr;
    }
    Animation* current = getAnimation();
    if (current != nullptr && current->isBlockingHits()) {
        return nullptr;
    }
    if (!containsPoint(position.position)) {
        return nullptr;
    }
    PointerPosition local = position;
    local.position = toContentPoint(position.position - getPosition());
    if (arePageButtonsActive()) {
        PointerPosition onArea = local;
        onArea.position = local.position - getContentOrigin();
        for (ButtonBase* button : pageButtons) {
            if (button == nullptr) {
                continue;
            }
            if (Component* hit = button->findComponentAt(onArea, multiTouch)) {
                return hit;
            }
        }
    }
    Component* barCandidate = nullptr;
    if (shouldKeepScrollbarsVisible() && isScrollEnabled()) {
        Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
        for (Scrollbar* bar : bars) {
            if (bar == nullptr) {
                continue;
            }
            Component* hit = bar->findComponentAt(local, multiTouch);
            if (hit == nullptr) {
                continue;
            }
            const Vector inBar = local.position - bar->getPosition();
            if (!bar->isBesideKnob(bar->getIsVertical() ? inBar.x : inBar.y)) {
                return hit;
            }
            barCandidate = hit;
            break;
        }
    }
    const bool intercepting = (isFlinging() || isReturning()) && isInterceptingTouchesWhileMoving();
    const bool animationAllows = current == nullptr || current->isRunning();
    if (!intercepting && animationAllows && getChildCount() > 0 && !isChildHitTestDisabled()) {
        PointerPosition content = local;
        content.position = local.position + scrollOffset - getContentOrigin();
        const Component* vertical = verticalScrollbar.get();
        const Component* horizontal = horizontalScrollbar.get();
        const Rectangle visible(scrollOffset, getContentSize());
        const TileRange columns = getTileRange(0);
        const TileRange rows = getTileRange(1);
        for (int j = rows.first; j <= rows.last; ++j) {
            for (int i = columns.first; i <= columns.last; ++i) {
                const Vector shift(static_cast<float>(i) * scrollContentSize.x,
                                   static_cast<float>(j) * scrollContentSize.y);
                const Rectangle tileVisible(visible.x - shift.x, visible.y - shift.y, visible.width, visible.height);
                PointerPosition tilePoint = content;
                tilePoint.position = content.position - shift;
                for (int index = getChildCount(); index-- > 0;) {
                    Component* child = getChild(index).get();
                    if (child == nullptr || child == vertical || child == horizontal || isPageButton(child)) {
                        continue;
                    }
                    if (!scrollRectanglesMeet(scrollChildBounds(child), tileVisible)) {
                        continue;
                    }
                    Component* hit = child->findComponentAt(tilePoint, multiTouch);
                    if (hit == nullptr) {
                        continue;
                    }
                    if (multiTouch && hit->getPointerPriority() < getPointerPriority()) {
                        continue;
                    }
                    if (barCandidate == nullptr || hit->getDragHandOffMode() != 0) {
                        return hit;
                    }
                    return barCandidate;
                }
            }
        }
    }
    if (barCandidate != nullptr) {
        return barCandidate;
    }
    return isIgnoringHits() ? nullptr : this;
}

// Animations.

void ScrollableControl::onAnimationEnding(Animation* animation) {
    switch (animation->getId()) {
        case kAnimationHorizontalScrollbarFade:
            if (Scrollbar* bar = horizontalScrollbar.get()) {
                bar->setVisible(false, true);
            }
            break;
        case kAnimationVerticalScrollbarFade:
            if (Scrollbar* bar = verticalScrollbar.get()) {
                bar->setVisible(false, true);
            }
            break;
        case kAnimationScroll:
        case kAnimationScrollToTop:
            lastScrollTime = scrollNow();
            break;
        default:
            break;
    }
}

void ScrollableControl::onAnimationEnded(Animation* animation) {
    const int32_t id = animation->getId();
    if ((id == kAnimationScroll || id == kAnimationScrollToTop) && !isMoving()) {
        notifyScrollEnded(true);
    }
}

bool ScrollableControl::onGestureTouch(int kind) {
    if (kind != kScrollToTop) {
        return false;
    }
    if (!isScrollEnabled() || !(scrollContentSize.y > getContentHeight()) || !(scrollOffset.y > 0.0f)) {
        return false;
    }
    const Animation* current = getAnimation();
    if (pressedPointerCount > 0 || (current != nullptr && current->getId() == kAnimationScrollToTop)) {
        return true;
    }
    const bool moving = isMoving();
    setFlag(kFlagFlinging, false);
    setFlag(kFlagReturning, false);
    if (isScrollAnimationRunning()) {
        removeScrollAnimation();
    }
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        if (moving && !isMoving()) {
            notifyScrollEnded(false);
        }
        return true;
    }
    const Vector target(scrollOffset.x, 0.0f);
    auto animation = std::make_unique<ScrollOffsetAnimation>(this, scrollOffset, target, kScrollToTopSeconds);
    animation->setId(kAnimationScrollToTop);
    animation->setListener(this);
    showScrollbarsForOffsetChange(scrollOffset, target);
    lastScrollTime = scrollNow();
    manager->startAnimation(std::move(animation));
    if (!moving) {
        notifyScrollStarted();
    }
    return true;
}

// Motion: touches.

void ScrollableControl::stopNonBlockingScrollAnimation() {
    Animation* current = getAnimation();
    if (current == nullptr || !current->isRunning() || current->isBlockingHits()) {
        return;
    }
    if (current->getId() != kAnimationScroll && current->getId() != kAnimationScrollToTop) {
        return;
    }
    if (getAnimationManager() != nullptr) {
        stopAnimation();
    } else {
        current->stop();
    }
}

void ScrollableControl::handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchPressed(position, time, touchCount);
    ++pressedPointerCount;
    if (position.device != PointerPosition::kDeviceTouch && hoverCount > 0) {
        lastHoverTime = time;
        --hoverCount;
    }
    if (!isScrollEnabled() || !isAcceptingEvents() || pressedPointerCount != 1) {
        return;
    }
    if (isFlinging()) {
        const double vy = flingVelocity.y;
        verticalVelocityAtPress = static_cast<float>(vy - vy * (scrollNow() - flingStartTime));
    } else {
        verticalVelocityAtPress = 0.0f;
    }
    const bool moving = isMoving();
    pressTime = time;
    lastMoveTime = time;
    offsetAtPress = scrollOffset;
    flingVelocity = Vector();
    returnVelocity = Vector();
    returnDistance = Vector();
    runStartTimeX = 0.0;
    runStartTimeY = 0.0;
    runDistanceX = 0.0f;
    runDistanceY = 0.0f;
    historyCount = 0;
    historyStart = 0;
    lastPointerLocation = position.position;
    setFlag(kFlagFlinging, false);
    setFlag(kFlagReturning, false);
    stopNonBlockingScrollAnimation();
    if (!moving) {
        notifyScrollStarted();
    }
    notifyScrollInteractionStarted();
}

void ScrollableControl::handleTouchMoved(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Control::handleTouchMoved(position, time);
    if (isScrollEnabled() && isAcceptingEvents() && pressedPointerCount > 0) {
        handleScrollDrag(position, time, false);
    }
}

void ScrollableControl::handleScrollDrag(const PointerPosition& position, double time, bool useSecondaryLocation) {
    if (position.penEnd == PointerPosition::kPenEndTip || position.penEnd == PointerPosition::kPenEndEraser) {
        const Vector location = useSecondaryLocation ? position.secondPosition : position.position;
        if (std::fabs(location.x - lastPointerLocation.x) < 1.0f &&
            std::fabs(location.y - lastPointerLocation.y) < 1.0f) {
            return;
        }
    }
    Vector d = position.previousPosition - position.position;
    const Vector viewport = getContentSize();
    if (viewport.x >= scrollContentSize.x) {
        d.x = 0.0f;
    }
    if (viewport.y >= scrollContentSize.y) {
        d.y = 0.0f;
    }
    auto run = [&](float delta, float& distance, double& startTime) {
        const bool reversal = (distance > 0.0f && delta <= -1.0f) || (distance < 0.0f && delta >= 1.0f);
        if ((delta != 0.0f && startTime == 0.0) || reversal) {
            distance = delta;
            startTime = time;
            historyCount = 0;
        } else if (startTime != 0.0) {
            distance += delta;
        }
    };
    run(d.x, runDistanceX, runStartTimeX);
    run(d.y, runDistanceY, runStartTimeY);
    const int slot = (historyStart + historyCount) % kHistorySize;
    historyInterval[static_cast<size_t>(slot)] = time - lastMoveTime;
    historyDelta[static_cast<size_t>(slot)] = d;
    lastMoveTime = time;
    if (historyCount < kHistorySize) {
        ++historyCount;
    } else {
        historyStart = (slot + 1) % kHistorySize;
    }
    lastPointerLocation = position.position;
    const Vector old = scrollOffset;
    showScrollbarsForOffsetChange(scrollOffset, scrollOffset + d);
    scrollOffset = scrollOffset + d;
    // With bounce the content follows the finger one to one beyond the ends.
    if (!isBouncing() || isLooping()) {
        scrollOffset = correctScrollOffset(scrollOffset);
    }
    updateScrollbarPositions();
    notifyScrollOffsetChanged(old, scrollOffset);
    lastScrollTime = scrollNow();
}

void ScrollableControl::handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchReleased(position, time, touchCount);
    if (position.device != PointerPosition::kDeviceTouch && getPointersInside() > 0) {
        ++hoverCount;
        lastHoverTime = time;
        showScrollbarsForHover();
    }
    if (pressedPointerCount > 1) {
        --pressedPointerCount;
        return;
    }
    const bool moving = isMoving();
    // With scrolling switched off (an owner dragging something of its own) the last step
    // must not move the content either.
    if (runStartTimeX == 0.0 && runStartTimeY == 0.0 && pressedPointerCount > 0 && isScrollEnabled() &&
        isAcceptingEvents()) {
        handleScrollDrag(position, time, true);
    }
    pressedPointerCount = 0;
    if (isScrollEnabled() && isAcceptingEvents()) {
        notifyScrollInteractionEnded(false);
        if (isPaging()) {
            if (!startPageFling(position, time)) {
                startPageSnap();
            }
        } else if (!startFling(position, time)) {
            startBounceBack();
        }
    }
    // Also when scrolling was switched off during the drag: a drag left open would keep the
    // control moving for ever.
    resetDrag();
    if (moving && !isMoving()) {
        notifyScrollEnded(true);
    }
}

void ScrollableControl::handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchCancelled(position, time, touchCount);
    if (pressedPointerCount > 0) {
        notifyScrollInteractionEnded(true);
        pressedPointerCount = 0;
    }
    stopScrolling();
}

void ScrollableControl::cancelTrackedPresses() {
    if (pressedPointerCount == 0) {
        return;
    }
    notifyScrollInteractionEnded(true);
    pressedPointerCount = 0;
    stopScrolling();
}

void ScrollableControl::handleTouchEntered(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Control::handleTouchEntered(position, time);
    if (!isScrollEnabled() || !isAcceptingEvents() || !isFlinging()) {
        return;
    }
    endFling();
    if (isPaging()) {
        startPageSnap();
    } else {
        startBounceBack();
    }
    if (!isMoving()) {
        notifyScrollEnded(true);
    }
}

// Motion: fling and return.

void ScrollableControl::endFling() {
    setFlag(kFlagFlinging, false);
    flingStartTime = 0.0;
    flingVelocity = Vector();
}

bool ScrollableControl::startFling(const PointerPosition& position, double time) {
    if (isFlinging() || !isScrollable()) {
        return false;
    }
    const double now = scrollNow();
    const double k = 2.0 * (now - flingStartTime);
    if (((runDistanceY > 0.0f && verticalVelocityAtPress > 0.0f) ||
         (runDistanceY < 0.0f && verticalVelocityAtPress < 0.0f)) &&
        k >= 0.0 && k <= 1.0) {
        runDistanceY += static_cast<float>(verticalVelocityAtPress * kVerticalCarryOverFactor * (1.0 - k));
    }
    const Vector viewport = getContentSize();
    auto stopsAtEnd = [&](int axis) {
        if (!isAxisScrollable(axis)) {
            return true;
        }
        const float offset = scrollAxisOf(scrollOffset, axis);
        return !isLooping() &&
               (offset <= 0.0f || offset >= scrollAxisOf(scrollContentSize, axis) - scrollAxisOf(viewport, axis));
    };
    if (stopsAtEnd(0)) {
        runDistanceX = 0.0f;
    }
    if (stopsAtEnd(1)) {
        runDistanceY = 0.0f;
    }
    auto speed = [&](float distance, double start) {
        if (distance == 0.0f || start == 0.0 || time == start) {
            return 0.0;
        }
        return static_cast<double>(distance) / (time - start);
    };
    double vx = speed(runDistanceX, runStartTimeX);
    double vy = speed(runDistanceY, runStartTimeY);
    const double limitX = maximumFlingSpeed;
    const double limitY = std::max(static_cast<double>(scrollContentSize.y) * 0.5, limitX);
    vx = std::clamp(vx, -limitX, limitX);
    vy = std::clamp(vy, -limitY, limitY);
    double summedTime = 0.0;
    double summedX = 0.0;
    double summedY = 0.0;
    for (int n = 0; n < historyCount && summedTime < kRecentSpeedWindow; ++n) {
        const int index = (historyStart + historyCount - 1 - n) % kHistorySize;
        summedTime += historyInterval[static_cast<size_t>(index)];
        summedX += historyDelta[static_cast<size_t>(index)].x;
        summedY += historyDelta[static_cast<size_t>(index)].y;
    }
    const double recentX = summedTime > 0.0 && summedX != 0.0 ? summedX / summedTime : 0.0;
    const double recentY = summedTime > 0.0 && summedY != 0.0 ? summedY / summedTime : 0.0;
    if (std::fabs(recentX) < kMinimumRecentSpeed) {
        vx = 0.0;
    }
    if (std::fabs(recentY) < kMinimumRecentSpeed) {
        vy = 0.0;
    }
    flingDuration = kFlingSeconds;
    const Vector rest(static_cast<float>(scrollOffset.x + vx * 0.5), static_cast<float>(scrollOffset.y + vy * 0.5));
    double duration = flingDuration;
    const Vector adjusted = adjustScrollTarget(rest, duration);
    if (adjusted.x != rest.x || adjusted.y != rest.y) {
        flingDuration = duration;
        if (duration > 0.0) {
            vx = 2.0 * (adjusted.x - scrollOffset.x) / duration;
            vy = 2.0 * (adjusted.y - scrollOffset.y) / duration;
        }
    }
    flingVelocity = Vector(static_cast<float>(vx), static_cast<float>(vy));
    if (flingVelocity.x == 0.0f && flingVelocity.y == 0.0f) {
        return false;
    }
    flingStartTime = now;
    lastFlingStepTime = now;
    setFlag(kFlagFlinging, true);
    return true;
}

bool ScrollableControl::startPageFling(const PointerPosition& position, double time) {
    if (isFlinging() || !isScrollable()) {
        return false;
    }
    Vector d = scrollOffset - offsetAtPress;
    const Vector viewport = getContentSize();
    if (!isAxisScrollable(0)) {
        d.x = 0.0f;
    }
    if (!isAxisScrollable(1)) {
        d.y = 0.0f;
    }
    const int oldX = pageIndexX;
    const int oldY = pageIndexY;
    const bool quick = time - pressTime <= kQuickPageGestureSeconds;
    const float thresholdX = quick ? kQuickPageDistance : viewport.x / 2.0f;
    const float thresholdY = quick ? kQuickPageDistance : viewport.y / 2.0f;
    const bool nextX = quick ? d.x >= thresholdX : d.x > thresholdX;
    const bool previousX = quick ? d.x <= -thresholdX : d.x < -thresholdX;
    const bool nextY = quick ? d.y >= thresholdY : d.y > thresholdY;
    const bool previousY = quick ? d.y <= -thresholdY : d.y < -thresholdY;
    if (nextX) {
        nextPageX();
    } else if (previousX) {
        previousPageX();
    }
    if (nextY) {
        nextPageY();
    } else if (previousY) {
        previousPageY();
    }
    if (pageIndexX == oldX && pageIndexY == oldY) {
        return false;
    }
    notifyScrollPageChanged(oldX, oldY, pageIndexX, pageIndexY);
    const Vector dist = getPageOffset(getSize(), pageIndexX, pageIndexY) - scrollOffset;
    if (dist.x == 0.0f && dist.y == 0.0f) {
        return false;
    }
    flingDuration = kPageSeconds;
    flingVelocity = dist * static_cast<float>(2.0 / kPageSeconds);
    if (flingVelocity.x == 0.0f && flingVelocity.y == 0.0f) {
        return false;
    }
    flingStartTime = scrollNow();
    lastFlingStepTime = flingStartTime;
    setFlag(kFlagFlinging, true);
    return true;
}

bool ScrollableControl::startReturn(const Vector& distance, double fullDuration) {
    const double now = scrollNow();
    double duration = fullDuration;
    if (returnStartTime != 0.0) {
        const bool nearPress = std::fabs(scrollOffset.x - offsetAtPress.x) <= kContinuedReturnTolerance &&
                               std::fabs(scrollOffset.y - offsetAtPress.y) <= kContinuedReturnTolerance;
        if (nearPress) {
            duration = std::max(0.0, returnDuration - (now - returnStartTime));
        }
    }
    if (duration <= 0.0) {
        // Nothing left of an interrupted return: the offset goes straight into place.
        if (isPaging()) {
            const Vector old = scrollOffset;
            scrollOffset = getPageOffset(getSize(), pageIndexX, pageIndexY);
            notifyScrollOffsetChanged(old, scrollOffset);
        } else {
            clampScrollOffset(true);
        }
        updateScrollbarPositions();
        returnStartTime = 0.0;
        returnDuration = 0.0;
        returnVelocity = Vector();
        returnDistance = Vector();
        setFlag(kFlagReturning, false);
        return false;
    }
    returnDistance = distance;
    returnDuration = duration;
    returnVelocity = distance * static_cast<float>(2.0 / duration);
    if (returnVelocity.x != 0.0f || returnVelocity.y != 0.0f) {
        returnStartTime = now;
        lastReturnStepTime = now;
        setFlag(kFlagReturning, true);
        return true;
    }
    returnStartTime = 0.0;
    returnDuration = 0.0;
    returnVelocity = Vector();
    returnDistance = Vector();
    setFlag(kFlagReturning, false);
    return false;
}

bool ScrollableControl::startBounceBack() {
    if (isReturning() || !isScrollable() || isLooping() || !isBouncing()) {
        return false;
    }
    const Vector viewport = getContentSize();
    Vector distance;
    for (int axis = 0; axis < 2; ++axis) {
        if (!isAxisScrollable(axis)) {
            continue;
        }
        const float offset = scrollAxisOf(scrollOffset, axis);
        const float end = scrollAxisOf(scrollContentSize, axis) - scrollAxisOf(viewport, axis);
        if (offset < 0.0f) {
            scrollAxisOf(distance, axis) = -offset;
        } else if (offset > end) {
            scrollAxisOf(distance, axis) = end - offset;
        }
    }
    return startReturn(distance, kBounceSeconds);
}

bool ScrollableControl::startPageSnap() {
    if (isReturning() || !isScrollable() || isLooping() || !isBouncing()) {
        return false;
    }
    return startReturn(getPageOffset(getSize(), pageIndexX, pageIndexY) - scrollOffset, kPageSeconds);
}

void ScrollableControl::advanceFling(double t) {
    const double s = flingStartTime;
    double duration = flingDuration;
    const bool bounce = isBouncing();
    if (bounce && !isLooping() && isOverscrolled()) {
        duration = std::min(duration, kOverscrollBrakeSeconds);
    }
    if (t - s >= duration) {
        endFling();
        if (bounce) {
            if (isPaging()) {
                startPageSnap();
            } else {
                startBounceBack();
            }
        }
        if (!isMoving()) {
            double none = 0.0;
            const Vector rest = adjustScrollTarget(scrollOffset, none);
            if (rest.x != scrollOffset.x || rest.y != scrollOffset.y) {
                const Vector old = scrollOffset;
                scrollOffset = rest;
                updateScrollbarPositions();
                notifyScrollOffsetChanged(old, scrollOffset);
            }
            notifyScrollEnded(true);
        }
        return;
    }
    const bool wasInside = !isOverscrolled();
    const Vector old = scrollOffset;
    const double l = lastFlingStepTime;
    for (int axis = 0; axis < 2; ++axis) {
        if (isAxisScrollable(axis)) {
            scrollAxisOf(scrollOffset, axis) += static_cast<float>(
                scrollDeceleratedDistance(scrollAxisOf(flingVelocity, axis), s, duration, l, t));
        }
    }
    bool clamped = false;
    if (!bounce && isOverscrolled()) {
        scrollOffset = correctScrollOffset(scrollOffset);
        clamped = true;
    } else if (isLooping()) {
        scrollOffset = correctScrollOffset(scrollOffset);
    }
    updateScrollbarPositions();
    notifyScrollOffsetChanged(old, scrollOffset);
    const bool leftRange = wasInside && !isLooping() && isOverscrolled();
    if (clamped || (leftRange && !bounce)) {
        endFling();
        notifyScrollEnded(true);
        return;
    }
    if (leftRange) {
        // The deceleration restarts here, so that the overscroll brake acts from this point.
        const float remaining = static_cast<float>(1.0 - (t - s) / duration);
        flingVelocity = flingVelocity * remaining;
        flingStartTime = t;
        flingDuration = duration;
    }
    lastFlingStepTime = t;
    lastScrollTime = t;
    for (Scrollbar* bar : {horizontalScrollbar.get(), verticalScrollbar.get()}) {
        if (bar != nullptr && bar->getAnimation() != nullptr) {
            bar->getAnimation()->setListener(nullptr);
            bar->cancelAnimation();
            bar->setAnimation(nullptr);
        }
    }
}

void ScrollableControl::advanceReturn(double t) {
    const double s = returnStartTime;
    const double duration = returnDuration;
    const Vector old = scrollOffset;
    if (t - s >= duration) {
        if (isPaging()) {
            scrollOffset = getPageOffset(getSize(), pageIndexX, pageIndexY);
        } else {
            clampScrollOffset(false);
        }
        updateScrollbarPositions();
        notifyScrollOffsetChanged(old, scrollOffset);
        setFlag(kFlagReturning, false);
        returnStartTime = 0.0;
        returnDistance = Vector();
        returnVelocity = Vector();
        if (!isMoving()) {
            notifyScrollEnded(true);
        }
        return;
    }
    const double l = lastReturnStepTime;
    for (int axis = 0; axis < 2; ++axis) {
        const float v = scrollAxisOf(returnVelocity, axis);
        if (v != 0.0f) {
            scrollAxisOf(scrollOffset, axis) += static_cast<float>(scrollDeceleratedDistance(v, s, duration, l, t));
        }
    }
    updateScrollbarPositions();
    notifyScrollOffsetChanged(old, scrollOffset);
    lastReturnStepTime = t;
    lastScrollTime = t;
    for (Scrollbar* bar : {horizontalScrollbar.get(), verticalScrollbar.get()}) {
        if (bar != nullptr && bar->getAnimation() != nullptr) {
            bar->getAnimation()->setListener(nullptr);
            bar->cancelAnimation();
            bar->setAnimation(nullptr);
        }
    }
}

// Motion: hover and wheel.

void ScrollableControl::handlePointerEntered(int32_t pointerIndex, const PointerPosition& position, double time) {
    if (isPointerEventRefused(getPointersInside(), position, time)) {
        return;
    }
    if (position.device != PointerPosition::kDeviceTouch) {
        ++hoverCount;
        lastHoverTime = time;
        showScrollbarsForHover();
    }
    if (getPointersInside() == 0) {
        const int lines = DeviceInformation::getWheelScrollLines();
        const int chars = DeviceInformation::getWheelScrollChars();
        wheelLinesPerNotch = static_cast<float>(lines == 0 ? kDefaultWheelSetting : lines);
        wheelCharsPerNotch = static_cast<float>(chars == 0 ? kDefaultWheelSetting : chars);
    }
    Control::handlePointerEntered(pointerIndex, position, time);
}

void ScrollableControl::handlePointerExited(int32_t pointerIndex, const PointerPosition& position, double time) {
    if (isPointerEventRefused(getPointersInside(), position, time)) {
        return;
    }
    if (position.device != PointerPosition::kDeviceTouch && hoverCount > 0) {
        lastHoverTime = time;
        --hoverCount;
    }
    Control::handlePointerExited(pointerIndex, position, time);
}

bool ScrollableControl::handlePointerScrolled(int32_t pointerIndex, const PointerPosition& position,
                                              const Vector& delta, double time) {
    if (isPointerEventRefused(getPointersInside(), position, time)) {
        return true;
    }
    if (!Control::handlePointerScrolled(pointerIndex, position, delta, time)) {
        return false;
    }
    if (pressedPointerCount > 0 || !isScrollable() || !isScrollEnabled() || !isAcceptingEvents()) {
        return true;
    }
    const bool moving = isMoving();
    stopNonBlockingScrollAnimation();
    setFlag(kFlagFlinging, false);
    setFlag(kFlagReturning, false);
    const int32_t axes = getScrollableDirections();
    float h = 0.0f;
    float v = 0.0f;
    if (axes == kScrollVertical) {
        v = -delta.y;
    } else if (axes == kScrollHorizontal) {
        h = delta.x != 0.0f ? delta.x : -delta.y;
    } else if (axes == (kScrollVertical | kScrollHorizontal)) {
        if (hasFlag(kFlagWheelShiftHorizontal) && position.device == PointerPosition::kDeviceMouse &&
            (position.flags & kMouseWheelShiftButton) != 0) {
            h = std::fabs(delta.y) > std::fabs(delta.x) ? -delta.y : delta.x;
        } else {
            h = delta.x;
            v = -delta.y;
        }
    }
    if (!isPaging()) {
        const Vector page = getPageSize();
        if (axes == kScrollHorizontal && delta.y != 0.0f && h != 0.0f && wheelLinesPerNotch == -1.0f) {
            h = (h > 0.0f ? std::floor(h) : std::ceil(h)) * page.x;
        } else {
            h = wheelCharsPerNotch == -1.0f ? std::floor(h) * page.x
                                            : h * wheelCharsPerNotch * kDefaultFontSize * 0.5f;
            v = wheelLinesPerNotch == -1.0f ? std::ceil(v) * page.y : v * kDefaultLineHeight * wheelLinesPerNotch;
        }
        const Vector minimum = getMinimumWheelStep();
        if (h != 0.0f && std::fabs(h) < minimum.x) {
            h = std::copysign(minimum.x, h);
        }
        if (v != 0.0f && std::fabs(v) < minimum.y) {
            v = std::copysign(minimum.y, v);
        }
        const Vector target = correctScrollOffset(scrollOffset + Vector(h, v));
        if (target.x == scrollOffset.x && target.y == scrollOffset.y) {
            return true;
        }
        if (!moving) {
            notifyScrollStarted();
        }
        notifyScrollInteractionStarted();
        showScrollbarsForOffsetChange(scrollOffset, target);
        const Vector old = scrollOffset;
        scrollOffset = target;
        updateScrollbarPositions();
        notifyScrollOffsetChanged(old, scrollOffset);
        lastScrollTime = scrollNow();
        notifyScrollInteractionEnded(false);
        notifyScrollEnded(true);
        return false;
    }
    wheelPageAccumulator = wheelPageAccumulator + Vector(h, v);
    const int oldX = pageIndexX;
    const int oldY = pageIndexY;
    auto step = [this](float accumulated, int& index, int count) {
        int amount = 0;
        if (accumulated > 0.5f) {
            amount = std::max(1, static_cast<int>(std::floor(accumulated)));
        } else if (accumulated < -0.5f) {
            amount = std::min(-1, static_cast<int>(std::ceil(accumulated)));
        }
        if (amount == 0) {
            return;
        }
        wheelPageAccumulator = Vector();
        if (amount > 0) {
            if (index + amount >= count) {
                index = isLooping() ? 0 : count - 1;
            } else {
                index += amount;
            }
        } else if (index == 0 && isLooping()) {
            index = count - 1;
        } else {
            index = std::max(0, index + amount);
        }
    };
    step(wheelPageAccumulator.x, pageIndexX, getPageCountX(getWidth()));
    step(wheelPageAccumulator.y, pageIndexY, getPageCountY(getHeight()));
    if (!moving) {
        notifyScrollStarted();
    }
    if (pageIndexX != oldX || pageIndexY != oldY) {
        notifyScrollPageChanged(oldX, oldY, pageIndexX, pageIndexY);
        const Vector dist = getPageOffset(getSize(), pageIndexX, pageIndexY) - scrollOffset;
        if (dist.x != 0.0f || dist.y != 0.0f) {
            flingDuration = kPageSeconds;
            flingVelocity = dist * static_cast<float>(2.0 / kPageSeconds);
            if (flingVelocity.x != 0.0f || flingVelocity.y != 0.0f) {
                flingStartTime = scrollNow();
                lastFlingStepTime = flingStartTime;
                setFlag(kFlagFlinging, true);
                return false;
            }
        }
    }
    startPageSnap();
    if (!isMoving()) {
        notifyScrollEnded(true);
    }
    return true;
}

// Motion: scrollbar drag.

void ScrollableControl::onScrollbarTouchStart(Weak<Scrollbar> bar, const PointerPosition& position, double time) {
    Scrollbar* scrollbar = bar.get();
    if (scrollbar == nullptr) {
        return;
    }
    scrollbarDragAnchor = position.position - scrollOffset;
    if (scrollbar == verticalScrollbar.get()) {
        scrollbarDragAnchor.y -= scrollbar->getKnobPosition();
    } else {
        scrollbarDragAnchor.x -= scrollbar->getKnobPosition();
    }
    if (!isMoving()) {
        notifyScrollStarted();
    }
    notifyScrollInteractionStarted();
    pressTime = time;
}

void ScrollableControl::onScrollbarTouchMove(Weak<Scrollbar> bar, const PointerPosition& position, double time) {
    draggedScrollbar = std::move(bar);
    scrollbarPointerLocation = position.position;
    if (draggedScrollbar.get() != nullptr) {
        applyScrollbarDrag();
    }
    lastScrollTime = scrollNow();
}

float ScrollableControl::scrollbarDragDelta() const {
    const Scrollbar* bar = draggedScrollbar.get();
    if (bar == nullptr) {
        return 0.0f;
    }
    const bool vertical = bar == verticalScrollbar.get();
    const float track = vertical ? bar->getHeight() : bar->getWidth();
    const float content = vertical ? scrollContentSize.y : scrollContentSize.x;
    const float page = vertical ? getPageHeight() : getPageWidth();
    const float k = bar->getKnobLength();
    const float q = bar->getKnobPosition();
    const float pointer = vertical ? scrollbarPointerLocation.y : scrollbarPointerLocation.x;
    const float offset = vertical ? scrollOffset.y : scrollOffset.x;
    const float anchor = vertical ? scrollbarDragAnchor.y : scrollbarDragAnchor.x;
    if (track - k <= 0.0f) {
        return 0.0f;
    }
    const float e = std::clamp(pointer - offset - anchor - q, -q, track - k - q);
    return (content - page) * e / (track - k);
}

void ScrollableControl::applyScrollbarDrag() {
    const float delta = scrollbarDragDelta();
    if (delta == 0.0f) {
        return;
    }
    const Renderer* renderer = GlState::hasInstance() ? GlState::getInstance()->getRenderer() : nullptr;
    const double frame = renderer != nullptr ? renderer->getFrameTime() : 0.0;
    const double applyTime = lastScrollbarApplyDuration;
    const bool moving = isMoving();
    if (dragThrottlePending) {
        if (frame > kDragThrottleThreshold || (moving && applyTime > kDragThrottleThreshold)) {
            return;
        }
        deleteDragThrottleTimer();
        dragThrottlePending = false;
    } else if (moving && applyTime > kDragThrottleThreshold) {
        dragThrottlePending = true;
        restartDragThrottleTimer(applyTime);
        return;
    } else if (moving && frame > kDragThrottleThreshold) {
        dragThrottlePending = true;
        restartDragThrottleTimer(frame);
        return;
    }
    const double started = scrollNow();
    scrollByScrollbarDelta(delta);
    if (moving) {
        lastScrollbarApplyDuration = scrollNow() - started;
    }
}

void ScrollableControl::scrollByScrollbarDelta(float delta) {
    if (delta == 0.0f) {
        return;
    }
    const Vector old = scrollOffset;
    if (draggedScrollbar.get() == verticalScrollbar.get()) {
        scrollOffset.y += delta;
    } else {
        scrollOffset.x += delta;
    }
    showScrollbarsForOffsetChange(old, scrollOffset);
    if (!isBouncing() || isLooping()) {
        scrollOffset = correctScrollOffset(scrollOffset);
    }
    updateScrollbarPositions();
    updatePageIndex();
    notifyScrollOffsetChanged(old, scrollOffset);
    draggedScrollbar = Weak<Scrollbar>();
    scrollbarPointerLocation = Vector();
}

void ScrollableControl::onScrollbarTouchEnd(Weak<Scrollbar> bar, const PointerPosition& position, double time) {
    if (dragThrottlePending) {
        draggedScrollbar = std::move(bar);
        scrollbarPointerLocation = position.position;
        deleteDragThrottleTimer();
        scrollByScrollbarDelta(scrollbarDragDelta());
    }
    dragThrottlePending = false;
    lastScrollbarApplyDuration = 0.0;
    pressTime = 0.0;
    notifyScrollInteractionEnded(false);
    if (isPaging()) {
        startPageSnap();
    }
    if (!isMoving()) {
        notifyScrollEnded(true);
    }
}

void ScrollableControl::restartDragThrottleTimer(double interval) {
    deleteDragThrottleTimer();
    dragThrottleTimer = std::make_unique<Timer>(interval, false);
    dragThrottleTimer->listener = getWeak<TimerEventListener>();
    dragThrottleTimer->start();
}

void ScrollableControl::deleteDragThrottleTimer() {
    if (!dragThrottleTimer) {
        return;
    }
    // Cleared first, so that stopping does not call back into this control.
    dragThrottleTimer->listener = Weak<TimerEventListener>();
    dragThrottleTimer->stop();
    dragThrottleTimer.reset();
}

void ScrollableControl::onTimerElapsed(Timer* timer) {
    if (!dragThrottlePending) {
        return;
    }
    scrollByScrollbarDelta(scrollbarDragDelta());
    dragThrottlePending = false;
    lastScrollbarApplyDuration = 0.0;
}

void ScrollableControl::onTimerStop(Timer* timer) {
    if (timer == dragThrottleTimer.get()) {
        deleteDragThrottleTimer();
    }
}

}  // namespace brelo
