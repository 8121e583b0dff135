#include "brelo/ui/window/FloatingWindow.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "brelo/animation/FadeAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/geometry/GeometryMath.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/ui/control/Panel.h"
#include "brelo/component/UiBlendScope.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/window/FloatingWindowListener.h"

namespace brelo {

namespace {

// Opaque black at start-up; the shadow's inner edge takes a fifth of it.
const Color kShadowColor(0, 0, 0, 255);

// A grip of the window: it reports its pointer's touches to the window before handling
// them itself, so that the window sees the press count from before the event.
class FloatingWindowHandle : public Control {
public:
    FloatingWindowHandle(FloatingWindow* window, int32_t id) : window(window) { setTag(id); }

    void handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) override {
        window->onHandleTouchPress(this, position.position);
        Control::handleTouchPressed(position, time, touchCount);
    }
    void handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) override {
        window->onHandleTouchRelease(this);
        Control::handleTouchReleased(position, time, touchCount);
    }
    void handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) override {
        window->onHandleTouchCancel(this);
        Control::handleTouchCancelled(position, time, touchCount);
    }
    void handleTouchMoved(const PointerPosition& position, double time) override {
        window->onHandleTouchMove(this, position.position);
        Control::handleTouchMoved(position, time);
    }

private:
    FloatingWindow* window;
};

bool isResizeHandle(int32_t id) { return id != FloatingWindow::kIdMoveBar; }

}  // namespace

FloatingWindow::FloatingWindow(View* view, int32_t id, bool handlesAboveContent) : Window(view, id) {
    maximumSize = Vector(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    setSize(std::max(getWidth(), minimumSize.x), std::max(getHeight(), minimumSize.y), true);
    maximumSize = getDefaultMaximumSize();
    setSize(std::min(getWidth(), maximumSize.x), std::min(getHeight(), maximumSize.y), true);
    setCloseAnimationType(kAnimationFade);

    auto make = [this](int32_t handleId) { return std::make_unique<FloatingWindowHandle>(this, handleId); };
    std::unique_ptr<Control> bar = make(kIdMoveBar);
    std::unique_ptr<Control> bottomRight = make(kIdBottomRightHandle);
    std::unique_ptr<Control> bottomLeft = make(kIdBottomLeftHandle);
    std::unique_ptr<Control> left = make(kIdLeftHandle);
    std::unique_ptr<Control> right = make(kIdRightHandle);
    std::unique_ptr<Control> bottom = make(kIdBottomHandle);
    auto panel = std::make_unique<Panel>();
    panel->setSize(getContentSize(), true);
    moveBar = bar.get();
    bottomRightHandle = bottomRight.get();
    bottomLeftHandle = bottomLeft.get();
    leftHandle = left.get();
    rightHandle = right.get();
    bottomHandle = bottom.get();
    contentPanel = panel.get();
    // Later children are drawn over earlier ones and hit first.
    if (handlesAboveContent) {
        addChild(std::move(panel));
        addChild(std::move(bar));
    }
    addChild(std::move(bottomRight));
    addChild(std::move(bottomLeft));
    addChild(std::move(left));
    addChild(std::move(right));
    addChild(std::move(bottom));
    if (!handlesAboveContent) {
        addChild(std::move(panel));
        addChild(std::move(bar));
    }
    moveBar->setSize(kMoveBarWidth, kMoveBarHeight, true);
    bottomLeftHandle->setSize(kCornerHandleSize, kCornerHandleSize, true);
    bottomRightHandle->setSize(kCornerHandleSize, kCornerHandleSize, true);
    for (Control* control :
         {moveBar, bottomLeftHandle, bottomRightHandle, leftHandle, rightHandle, bottomHandle, contentPanel}) {
        control->setIsEnabled(true);
    }
    setNeedsLayout(true);
}

FloatingWindow::~FloatingWindow() = default;

// Areas and clamping.

Rectangle FloatingWindow::getMovableArea(const Vector& size) const {
    View* view = getScreen();
    return view != nullptr ? view->getFloatingWindowAreaFor(const_cast<FloatingWindow*>(this), size)
                           : Rectangle::infinite();
}

Rectangle FloatingWindow::getFloatingArea() const {
    View* view = getScreen();
    return view != nullptr ? view->getFloatingWindowArea() : Rectangle::infinite();
}

Vector FloatingWindow::getDefaultMaximumSize() {
    const Rectangle area = getFloatingArea();
    if (area.state == Rectangle::kStateInfinite) {
        return Vector(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    }
    return Vector(area.width, area.height - kMaximumHeightReserve);
}

Rectangle FloatingWindow::clampedFrame(const Rectangle& area, const Vector& position, const Vector& size) const {
    if (area.state == Rectangle::kStateInfinite) {
        return Rectangle(position, size);
    }
    auto axis = [](float start, float extent, float areaStart, float areaExtent) {
        float shift = 0.0f;
        if (start < areaStart || start + extent > areaStart + areaExtent) {
            const float alignNear = areaStart - start;
            const float alignFar = areaStart + areaExtent - (start + extent);
            shift = std::fabs(alignNear) < std::fabs(alignFar) ? alignNear : alignFar;
        }
        return std::max(start + shift, areaStart);
    };
    const float width = std::min(size.x, area.width);
    const float height = std::min(size.y, area.height);
    return Rectangle(axis(position.x, width, area.x, area.width), axis(position.y, height, area.y, area.height),
                     width, height);
}

void FloatingWindow::clampToArea(const Rectangle& area) {
    const Rectangle frame = clampedFrame(area, getPosition(), getSize());
    setPosition(frame.x, frame.y, true);
    setSize(frame.width, frame.height, true);
}

void FloatingWindow::clampToMovableArea() { clampToArea(getMovableArea(getSize())); }

void FloatingWindow::clampToFloatingArea() { clampToArea(getFloatingArea()); }

Rectangle FloatingWindow::getFrameInFloatingArea(const Vector& position, const Vector& size) {
    return clampedFrame(getFloatingArea(), position, size);
}

Rectangle FloatingWindow::getFrameInMovableArea(const Vector& position, const Vector& size) {
    return clampedFrame(getMovableArea(size), position, size);
}

void FloatingWindow::setSize(const Vector& value, bool notify) {
    const Rectangle area = getMovableArea(value);
    const bool limited = area.state != Rectangle::kStateInfinite;
    // A screen without floating area gives a maximum below the minimum: the minimum wins.
    const float maxWidth = std::max(maximumSize.x, minimumSize.x);
    const float maxHeight = std::max(maximumSize.y, minimumSize.y);
    const float width = std::floor(
        std::min(maxWidth, std::max(minimumSize.x, limited ? std::min(area.width, value.x) : value.x)));
    const float height = std::floor(
        std::min(maxHeight, std::max(minimumSize.y, limited ? std::min(area.height, value.y) : value.y)));
    if ((width != getWidth() || height != getHeight()) && isCacheEnabled()) {
        setIsSuppressingCaches(true);
    }
    Window::setSize(Vector(width, height), notify);
}

void FloatingWindow::setWidth(float width, bool notify) { setSize(Vector(width, getHeight()), notify); }

void FloatingWindow::setHeight(float height, bool notify) { setSize(Vector(getWidth(), height), notify); }

// Handles.

Control* FloatingWindow::getHandle(int32_t id) const {
    for (Control* handle : {moveBar, bottomRightHandle, bottomLeftHandle, rightHandle, leftHandle, bottomHandle}) {
        if (handle->getTag() == id) {
            return handle;
        }
    }
    return nullptr;
}

Vector FloatingWindow::getMoveBarPosition() {
    const float top = getContentTop();
    return Vector(std::round((getContentWidth() - moveBar->getWidth()) / 2.0f),
                  std::max(top - moveBar->getHeight(), 0.0f) / 2.0f - top);
}

Rectangle FloatingWindow::getMoveBarFrame() { return Rectangle(getMoveBarPosition(), moveBar->getSize()); }

void FloatingWindow::setMoveBarVisible(bool visible) { moveBar->Control::setVisible(visible, true); }

void FloatingWindow::setMoveBarColor(const Color& color) { moveBar->setBackgroundColor(color); }

void FloatingWindow::setResizeHandleColor(Color& color) {
    bottomLeftHandle->setBackgroundColor(color);
    bottomRightHandle->setBackgroundColor(color);
    color.r = static_cast<uint8_t>(255 - color.r);
    color.g = static_cast<uint8_t>(255 - color.g);
    color.b = static_cast<uint8_t>(255 - color.b);
    leftHandle->setBackgroundColor(color);
    rightHandle->setBackgroundColor(color);
    bottomHandle->setBackgroundColor(color);
}

void FloatingWindow::setResizeHandlesVisible(bool visible) {
    for (Control* handle : {bottomLeftHandle, bottomRightHandle, leftHandle, rightHandle, bottomHandle}) {
        handle->Control::setVisible(visible, true);
    }
}

Weak<Control> FloatingWindow::setContentPanel(std::unique_ptr<Control> control) {
    if (!control) {
        return {};
    }
    Control* added = control.get();
    insertChild(contentPanel, std::move(control));
    std::unique_ptr<Component> old = removeChild(contentPanel);
    contentPanel = added;
    setNeedsLayout(true);
    return added->getWeak<Control>();
}

void FloatingWindow::layoutHandles() {
    const float left = getContentLeft();
    const float width = getWidth();
    const float contentHeight = getContentHeight();
    moveBar->setPosition(getMoveBarPosition(), true);
    const float cornerY = contentHeight - kCornerHandleSize + kCornerHandleSize / 2.0f;
    bottomLeftHandle->setPosition(-left - kCornerHandleSize / 2.0f, cornerY, true);
    bottomRightHandle->setPosition(width - kCornerHandleSize + kCornerHandleSize / 2.0f - left, cornerY, true);
    const Vector bottomStart(bottomLeftHandle->getX() + bottomLeftHandle->getWidth(), bottomLeftHandle->getY());
    bottomHandle->setPosition(bottomStart, true);
    bottomHandle->setSize(bottomRightHandle->getX() - bottomStart.x, kCornerHandleSize, true);
    const float edgeTop = getPadding(2) + moveBar->getHeight() - getPadding(0);
    leftHandle->setPosition(bottomLeftHandle->getX(), edgeTop, true);
    leftHandle->setSize(kCornerHandleSize, bottomLeftHandle->getY() - edgeTop, true);
    rightHandle->setPosition(bottomRightHandle->getX(), edgeTop, true);
    rightHandle->setSize(kCornerHandleSize, bottomRightHandle->getY() - edgeTop, true);
    contentPanel->setPosition(0.0f, 0.0f, true);
    contentPanel->setSize(getContentSize(), true);
}

void FloatingWindow::layoutSubComponents() {
    layoutHandles();
    Window::layoutSubComponents();
}

void FloatingWindow::updateLayout() {
    maximumSize = getDefaultMaximumSize();
    clampToMovableArea();
}

// Interaction.

void FloatingWindow::beginInteraction() {
    if (isCacheEnabled()) {
        setIsSuppressingCaches(true);
    }
}

void FloatingWindow::endInteraction() {
    if (isCacheEnabled()) {
        setIsSuppressingCaches(false);
    }
}

Vector FloatingWindow::getHandleOrigin(const Control* handle) const {
    return getPosition() + getContentOrigin() + handle->getPosition();
}

void FloatingWindow::onHandleTouchPress(Control* handle, const Vector& point) {
    if (handle->getPressCount() != 0) {
        return;
    }
    pressPointInBar = point;
    pressPointInView = getHandleOrigin(handle) + point;
    pressPosition = getPosition();
    pressSize = getSize();
    hasMovedSincePress = false;
    if (isResizeHandle(handle->getTag())) {
        beginInteraction();
    }
}

void FloatingWindow::finishInteraction(Control* handle) {
    if (handle->getPressCount() > 1) {
        return;
    }
    onInteractionFinished();
    if (isResizeHandle(handle->getTag())) {
        endInteraction();
    }
    if (listener != nullptr) {
        listener->onFloatingWindowInteractionFinished(this);
    }
}

void FloatingWindow::onHandleTouchRelease(Control* handle) {
    clampToMovableArea();
    finishInteraction(handle);
}

void FloatingWindow::onHandleTouchCancel(Control* handle) {
    if (hasMovedSincePress) {
        const Vector oldSize = getSize();
        const Vector oldPosition = getPosition();
        setSize(pressSize, true);
        setPosition(pressPosition, true);
        clampToFloatingArea();
        layoutHandles();
        tellChanges(oldSize, oldPosition);
        hasMovedSincePress = false;
    }
    finishInteraction(handle);
}

void FloatingWindow::tellChanges(const Vector& oldSize, const Vector& oldPosition) {
    const Vector newSize = getSize();
    const Vector newPosition = getPosition();
    onSizeChanged(newSize, oldSize);
    onPositionChanged(newPosition, oldPosition);
    if (listener != nullptr) {
        listener->onFloatingWindowSizeChanged(this, newSize, oldSize);
        listener->onFloatingWindowPositionChanged(this, newPosition, oldPosition);
    }
}

void FloatingWindow::onHandleTouchMove(Control* handle, const Vector& point) {
    if (handle->getPressCount() != 1) {
        return;
    }
    Vector d = getHandleOrigin(handle) + point - pressPointInView;
    if (d.x == 0.0f && d.y == 0.0f) {
        return;
    }
    hasMovedSincePress = true;
    const int32_t id = handle->getTag();
    const Rectangle area = getMovableArea(getSize());
    if (area.state != Rectangle::kStateInfinite) {
        const float lowX = area.x - pressPosition.x;
        const float highX = area.x + area.width - (pressPosition.x + pressSize.x);
        const float lowY = area.y - pressPosition.y;
        const float highY = area.y + area.height - (pressPosition.y + pressSize.y);
        const float clampedX = std::min(std::max(d.x, lowX), highX);
        const float clampedY = std::min(std::max(d.y, lowY), highY);
        if ((id == kIdBottomLeftHandle || id == kIdLeftHandle) && d.x < 0.0f) {
            d.x = clampedX;
        }
        if ((id == kIdBottomRightHandle || id == kIdRightHandle) && d.x > 0.0f) {
            d.x = clampedX;
        }
        if ((id == kIdBottomRightHandle || id == kIdBottomLeftHandle || id == kIdBottomHandle) && d.y > 0.0f) {
            d.y = clampedY;
        }
    }
    const Vector oldSize = getSize();
    const Vector oldPosition = getPosition();
    switch (id) {
        case kIdMoveBar:
            // Not clamped while moving: the release pulls the window back in.
            setPosition(getPosition() + point - pressPointInBar, true);
            break;
        case kIdBottomRightHandle:
            setSize(pressSize.x + d.x, pressSize.y + d.y, true);
            break;
        case kIdBottomLeftHandle:
            setSize(pressSize.x - d.x, pressSize.y + d.y, true);
            setPosition(pressPosition.x + pressSize.x - getWidth(), pressPosition.y, true);
            break;
        case kIdRightHandle:
            setSize(pressSize.x + d.x, pressSize.y, true);
            break;
        case kIdLeftHandle:
            setSize(pressSize.x - d.x, pressSize.y, true);
            setPosition(pressPosition.x + pressSize.x - getWidth(), pressPosition.y, true);
            break;
        case kIdBottomHandle:
            setSize(pressSize.x, pressSize.y + d.y, true);
            break;
        default:
            return;
    }
    if (id != kIdMoveBar) {
        layoutHandles();
    }
    tellChanges(oldSize, oldPosition);
}

// Hit test and drawing.

bool FloatingWindow::containsPoint(const Vector& point) const {
    const Animation* animation = getAnimation();
    if (animation != nullptr && animation->isBlockingHits()) {
        return false;
    }
    const Vector q = turnedByDegrees(point - getPosition(), -getRotation()) - getPivot();
    const float width = getWidth();
    const float height = getHeight();
    if (!(q.x > -kHandleReach && q.x < width + kHandleReach && q.y > 0.0f && q.y < height + kHandleReach)) {
        return false;
    }
    // The corners beside the move bar belong to what lies under the window.
    const float topBand = getPadding(0) + moveBar->getY() + kMoveBarHeight;
    const bool inSideStrip = q.x < 0.0f || q.x > width;
    return !(inSideStrip && q.y < topBand);
}

Vector FloatingWindow::getDrawingPosition() const {
    return getPosition() - Vector(kShadowWidth, kShadowWidth);
}

Vector FloatingWindow::getDrawingSize() const {
    return getSize() + Vector(2.0f * kShadowWidth, 2.0f * kShadowWidth);
}

void FloatingWindow::drawCore() {
    Window::drawCore();
    const Animation* animation = getAnimation();
    const bool animating = animation != nullptr && animation->isRunning();
    if (isCacheEnabled() && !keepsCacheSuppressed && !animating) {
        setIsSuppressingCaches(false);
    }
}

void FloatingWindow::drawBackground() {
    Window::drawBackground();
    drawShadow();
}

void FloatingWindow::drawShadow() {
    const float width = getWidth();
    const float height = getHeight();
    const float radius = std::max(0.0f, std::min(getFrameInset(), std::min(width, height) / 2.0f));
    const Vector centres[4] = {{radius, radius}, {width - radius, radius}, {width - radius, height - radius},
                               {radius, height - radius}};
    Color inner = kShadowColor;
    inner.a = static_cast<uint8_t>(std::lround(kShadowColor.a * kShadowAlpha * std::clamp(getAlpha(), 0.0f, 1.0f)));
    Color outer = kShadowColor;
    outer.a = 0;
    std::array<Vector, kShadowVertexCount> positions;
    std::array<Color, kShadowVertexCount> colors;
    int n = 0;
    // Round the rectangle clockwise from the top-left corner, each corner a quarter turn.
    for (int corner = 0; corner < 4; ++corner) {
        for (int step = 0; step <= kShadowCornerSteps; ++step) {
            const double degrees = 180.0 + 90.0 * corner + 90.0 * step / kShadowCornerSteps;
            const double radians = degrees * std::numbers::pi / 180.0;
            const Vector direction(static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)));
            positions[n] = centres[corner] + direction * radius;
            colors[n++] = inner;
            positions[n] = centres[corner] + direction * (radius + kShadowWidth);
            colors[n++] = outer;
        }
    }
    positions[n] = positions[0];
    colors[n++] = inner;
    positions[n] = positions[1];
    colors[n++] = outer;
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    GlState::getInstance()->drawVerticesWithColors(GlState::kModeTriangleStrip, positions.data(), colors.data(),
                                                  kShadowVertexCount);
}

// Visibility.

bool FloatingWindow::getIsOwnFadeRunning() const {
    return visibilityAnimation != nullptr && getAnimation() == visibilityAnimation && visibilityAnimation->isRunning();
}

void FloatingWindow::setVisible(bool visible, bool notify) {
    if (getIsOwnFadeRunning()) {
        visibilityAnimation->hideOnEnd = false;
    }
    Window::setVisible(visible, notify);
}

void FloatingWindow::setVisible(bool visible, bool animated, bool notify) {
    const bool ownFade = getIsOwnFadeRunning();
    const bool effective = isVisible() && !(ownFade && visibilityAnimation->hideOnEnd);
    const bool keepAlpha = ownFade && animated;
    const Animation* running = getAnimation();
    if (!keepAlpha && running != nullptr && running->isRunning()) {
        stopAnimation();
    }
    if (visible == effective) {
        return;
    }
    const float keptAlpha = getAlpha();
    cancelAnimation();
    AnimationManager* manager = animated ? getAnimationManager() : nullptr;
    if (manager == nullptr) {
        setVisible(visible, notify);
        return;
    }
    auto fade = std::make_unique<FadeAnimation>(getWeak<Component>(), kFadeDuration);
    fade->setId(visible ? kIdShowAnimation : kIdHideAnimation);
    fade->startAlpha = keepAlpha ? keptAlpha : (visible ? 0.0f : 1.0f);
    fade->endAlpha = visible ? 1.0f : 0.0f;
    fade->hideOnEnd = !visible;
    fade->setListener(this);
    setAlpha(fade->startAlpha);
    visibilityAnimation = fade.get();
    manager->startAnimation(std::move(fade));
    if (visible) {
        Window::setVisible(true, notify);
    }
}

void FloatingWindow::onViewEnteredBackground() { stopAnimation(); }

void FloatingWindow::onAnimationEnded(Animation* animation) {
    if (animation == visibilityAnimation) {
        if (!isVisible()) {
            setAlpha(1.0f);
        }
        visibilityAnimation = nullptr;
    }
    Window::onAnimationEnded(animation);
}

}  // namespace brelo
