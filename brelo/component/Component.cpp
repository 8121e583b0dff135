#include "brelo/component/Component.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "brelo/component/Animation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/component/ComponentImageDrawing.h"
#include "brelo/component/ComponentListener.h"
#include "brelo/component/ComponentView.h"
#include "brelo/component/Gesture.h"
#include "brelo/component/UiBlendScope.h"
#include "brelo/engine/CacheSuppressor.h"
#include "brelo/engine/SuppressCacheScope.h"
#include "brelo/geometry/GeometryMath.h"
#include "brelo/geometry/Matrix.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/image/Color.h"

namespace brelo {

namespace {

// Every program that makes a component links this file, so images can draw components
// from the first component on.
const bool componentImageRendererInstalled = installComponentImageRenderer();

// Transparent white, so that edges filtered against the cleared area do not darken.
constexpr Color kCacheInitialColor(255, 255, 255, 0);
constexpr uint32_t kCacheClearColorMask = 0xFF000000u;
constexpr Color kCacheClearColor(0, 0, 0, 0);

// Floats compare as different when either is NaN.
bool differs(float a, float b) {
    return !(a == b);
}

bool differs(const Vector& a, const Vector& b) {
    return differs(a.x, b.x) || differs(a.y, b.y);
}

float nonNegative(float value) {
    return value > 0.0f ? value : 0.0f;
}

// A range whose finite maximum lies below its minimum is not kept: the range becomes
// unset from 0.
FloatRange sanitizedRange(const FloatRange& range) {
    const float low = std::isnan(range.min) ? range.min : nonNegative(range.min);
    const float high = std::isnan(range.max) ? range.max : nonNegative(range.max);
    FloatRange result;
    if (!std::isnan(low) && !std::isnan(high) && high < low) {
        result.min = 0.0f;
        return result;
    }
    result.set(low, high);
    return result;
}

}  // namespace

Component::Component() = default;

Component::Component(int32_t tag) : tag(tag) {}

Component::Component(int32_t tag, float x, float y, float width, float height)
    : position(x, y), size(nonNegative(width), nonNegative(height)), tag(tag) {}

Component::Component(float x, float y, float width, float height) : Component(0, x, y, width, height) {}

Component::~Component() {
    if (animation != nullptr) {
        // The animation ends without touching this component or telling anybody; its
        // manager deletes it at its next step.
        Animation* ending = animation;
        ending->setComponent(Weak<Component>());
        ending->setListener(nullptr);
        ending->setFlags(ending->getFlags() & ~Animation::kFlagDestroyTarget);
        if (AnimationManager* manager = getAnimationManager()) {
            manager->stopAnimation(ending);
        }
        animation = nullptr;
    }
    if (parent != nullptr) {
        parent->removeChild(this).release();
    }
    if (listeners) {
        for (ComponentListener* listener : *listeners) {
            listener->removeObservedComponent(this);
        }
        listeners.reset();
    }
    gesture.reset();
    cache.reset();
}

void Component::setParent(Component* value) {
    if (parent != nullptr && view != nullptr) {
        view->onComponentRemoved(this);
    }
    parent = value;
}

Component* Component::getRoot() const {
    if (parent == nullptr) {
        return nullptr;
    }
    const Component* viewComponent = view != nullptr ? view->getComponent() : nullptr;
    Component* current = parent;
    while (current != viewComponent && current->getParent() != nullptr) {
        current = current->getParent();
    }
    if (current == viewComponent) {
        return current;
    }
    return current->isWindow() ? current : nullptr;
}

void Component::setView(ComponentView* value) {
    if (value == view) {
        return;
    }
    stopAnimation();
    if (view != nullptr && (parent != nullptr || isWindow())) {
        view->onComponentRemoved(this);
    }
    view = value;
}

void Component::setVisible(bool visible, bool notify) {
    const bool old = isVisible();
    if (old == visible) {
        return;
    }
    setFlag(kFlagVisible, visible);
    if (listeners && notify) {
        notifyVisibilityChanged(old);
    }
}

void Component::invalidateCache() {
    if (hasFlag(kFlagCacheDirty)) {
        return;
    }
    setFlag(kFlagCacheDirty, true);
    if (parent != nullptr) {
        parent->invalidateCache();
    }
}

void Component::setIsCacheForbidden(bool value) {
    if (hasFlag(kFlagCacheForbidden) == value) {
        return;
    }
    setFlag(kFlagCacheForbidden, value);
    if (parent != nullptr) {
        parent->setIsCacheForbidden(value);
    }
}

bool Component::shouldUseCache() const {
    if (!hasFlag(kFlagCacheEnabled) || view == nullptr || hasFlag(kFlagCacheForbidden) || isAnimating()) {
        return false;
    }
    const CacheSuppressor* engine = view->getEngine();
    return engine == nullptr || !engine->isCacheSuppressed();
}

bool Component::isInCachedSubtree() const {
    for (const Component* current = this; current != nullptr; current = current->getParent()) {
        if (current->shouldUseCache()) {
            return true;
        }
    }
    return false;
}

void Component::getBlendConfiguration(BlendConfiguration& out) const {
    out = UiBlendScope::getCurrentConfiguration();
}

bool Component::isDescendantOf(const Component* other) const {
    if (other == nullptr || !other->isContainer()) {
        return false;
    }
    for (const Component* current = parent; current != nullptr; current = current->getParent()) {
        if (current == other) {
            return true;
        }
    }
    return false;
}

bool Component::isAncestorOf(const Component* other) const {
    return other != nullptr && other->isDescendantOf(this);
}

void Component::invalidateForMove() {
    if (hasFlag(kFlagCacheEnabled)) {
        if (parent != nullptr) {
            parent->invalidateCache();
        }
    } else {
        invalidateCache();
    }
}

void Component::setX(float x, bool notify) {
    invalidateForMove();
    const Vector old = position;
    position.x = x;
    if (listeners && notify) {
        notifyPositionChanged(old);
    }
}

void Component::setY(float y, bool notify) {
    invalidateForMove();
    const Vector old = position;
    position.y = y;
    if (listeners && notify) {
        notifyPositionChanged(old);
    }
}

void Component::setWidth(float width, bool notify) {
    const Vector old = size;
    size.x = nonNegative(width);
    if (listeners && notify) {
        notifySizeChanged(old);
    }
}

void Component::setHeight(float height, bool notify) {
    const Vector old = size;
    size.y = nonNegative(height);
    if (listeners && notify) {
        notifySizeChanged(old);
    }
}

void Component::setMinWidth(float value) {
    widthRange.setMin(nonNegative(value));
}

void Component::setMaxWidth(float value) {
    widthRange.setMax(nonNegative(value));
}

void Component::setWidthRange(const FloatRange& range) {
    widthRange = sanitizedRange(range);
}

void Component::setMinHeight(float value) {
    heightRange.setMin(nonNegative(value));
}

void Component::setMaxHeight(float value) {
    heightRange.setMax(nonNegative(value));
}

void Component::setHeightRange(const FloatRange& range) {
    heightRange = sanitizedRange(range);
}

void Component::setRotation(float degrees, bool notify) {
    const float old = rotation;
    rotation = degrees;
    if (listeners && notify) {
        notifyRotationChanged(old);
    }
}

void Component::setPivotX(float x, bool notify) {
    setPivot(x, pivot.y, notify);
}

void Component::setPivotY(float y, bool notify) {
    setPivot(pivot.x, y, notify);
}

AnimationManager* Component::getAnimationManager() const {
    return view != nullptr ? view->getAnimationManager() : nullptr;
}

void Component::startAnimation() {
    if (animation == nullptr) {
        return;
    }
    if (AnimationManager* manager = getAnimationManager()) {
        manager->startAnimation(animation);
    }
}

void Component::stopAnimation() {
    if (animation == nullptr) {
        return;
    }
    if (AnimationManager* manager = getAnimationManager()) {
        manager->stopAnimation(animation);
    }
    animation = nullptr;
}

void Component::cancelAnimation() {
    if (animation == nullptr) {
        return;
    }
    if (AnimationManager* manager = getAnimationManager()) {
        manager->cancelAnimation(animation);
    }
    animation = nullptr;
}

bool Component::isAnimating() const {
    return animation != nullptr && animation->isRunning();
}

void Component::setGesture(Gesture* value) {
    if (value == gesture.get()) {
        return;
    }
    gesture.reset(value);
}

void Component::setPosition(const Vector& value, bool notify) {
    invalidateForMove();
    const Vector old = position;
    position = value;
    if (listeners && notify) {
        notifyPositionChanged(old);
    }
}

void Component::setPosition(float x, float y, bool notify) {
    setPosition(Vector(x, y), notify);
}

void Component::setLayoutPosition(const Vector& value, bool notify) {
    Vector placed = value;
    if (getLayoutDirection() != 0) {
        placed.x -= getWidth();
    }
    setPosition(placed, notify);
}

void Component::setLayoutPosition(float x, float y, bool notify) {
    setLayoutPosition(Vector(x, y), notify);
}

void Component::setSize(const Vector& value, bool notify) {
    const Vector old = size;
    size = Vector(nonNegative(value.x), nonNegative(value.y));
    if (listeners && notify) {
        notifySizeChanged(old);
    }
}

void Component::setSize(float width, float height, bool notify) {
    setSize(Vector(width, height), notify);
}

void Component::getFrame(Rectangle& out) const {
    Vector origin = getPosition();
    Vector extent = getSize();
    if (extent.x < 0.0f) {
        origin.x += extent.x;
        extent.x = -extent.x;
    }
    if (extent.y < 0.0f) {
        origin.y += extent.y;
        extent.y = -extent.y;
    }
    out = Rectangle(origin, extent);
}

void Component::setPivot(const Vector& value, bool notify) {
    const Vector old = pivot;
    pivot = value;
    if (listeners && notify) {
        notifyPivotChanged(old);
    }
}

void Component::setPivot(float x, float y, bool notify) {
    setPivot(Vector(x, y), notify);
}

Vector Component::toContentPoint(const Vector& relativeToPosition) const {
    Matrix m;
    m.rotate(-rotation);
    m.translate(-pivot.x, -pivot.y);
    return m.transformPoint(relativeToPosition);
}

bool Component::containsPoint(const Vector& point) const {
    if (animation != nullptr && animation->isBlockingHits()) {
        return false;
    }
    Matrix m;
    m.translate(-position.x, -position.y);
    m.rotate(-rotation);
    m.translate(-pivot.x, -pivot.y);
    const Vector q = m.transformPoint(point);
    return q.x > 0.0f && q.x < size.x && q.y > 0.0f && q.y < size.y;
}

bool Component::containsRelativePoint(const Vector& offset) const {
    if (animation != nullptr && animation->isBlockingHits()) {
        return false;
    }
    const Vector q = toContentPoint(offset);
    return q.x > 0.0f && q.x < size.x && q.y > 0.0f && q.y < size.y;
}

Component* Component::findComponentAt(const PointerPosition& record, bool flag) {
    if (isIgnoringHits()) {
        return nullptr;
    }
    return isVisible() && containsPoint(record.position) ? this : nullptr;
}

Component* Component::findScrollableAncestor(int32_t mask) {
    if ((getScrollableDirections() & mask) != 0) {
        return this;
    }
    return parent != nullptr ? parent->findScrollableAncestor(mask) : nullptr;
}

Component* Component::findHoldTargetAncestor() const {
    for (Component* current = parent; current != nullptr; current = current->getParent()) {
        if (current->isHoldTarget()) {
            return current;
        }
    }
    return nullptr;
}

namespace {

// The whole chain is walked up before the first layout runs, then laid out from the top.
void layoutFromTop(Component* ancestor) {
    if (ancestor == nullptr) {
        return;
    }
    layoutFromTop(ancestor->getParent());
    if (ancestor->needsLayout()) {
        ancestor->layoutSubComponents();
        ancestor->setNeedsLayout(false);
    }
}

}  // namespace

void Component::layoutAncestorsIfNeeded() {
    layoutFromTop(parent);
}

int32_t Component::getLayoutDirection() const {
    return view != nullptr ? view->getLayoutDirection() : 0;
}

void Component::getAbsolutePosition(Vector& out, float* outRotation) const {
    getPositionInAncestor(out, nullptr, outRotation, true);
}

void Component::getPositionInAncestor(Vector& out, const Component* ancestor, float* outRotation,
                                      bool subtractScroll) const {
    const Component* viewComponent = view != nullptr ? view->getComponent() : nullptr;
    Vector point = position;
    float angle = rotation;
    bool metView = false;
    bool stopped = false;
    for (const Component* a = parent; a != nullptr; a = a->getParent()) {
        if (subtractScroll && a->isScrollableContainer()) {
            point = point - a->getContainerScrollOffset();
        }
        if (a->isContainer()) {
            point = point + a->getContentOffset();
        }
        point = point + a->getPivot();
        const float turn = a->getRotation();
        if (turn != 0.0f) {
            angle += turn;
            point = turnedByDegrees(point, turn);
        }
        if (a == ancestor) {
            stopped = true;
            break;
        }
        point = point + a->getPosition();
        if (a == viewComponent) {
            metView = true;
        }
    }
    if (!stopped && !metView && viewComponent != nullptr && viewComponent != this &&
        (ancestor == nullptr || ancestor == viewComponent)) {
        point = point + viewComponent->getPosition();
        angle += viewComponent->getRotation();
    }
    out = point;
    if (outRotation != nullptr) {
        *outRotation = std::fmod(angle, kFullTurn);
    }
}

float Component::getRotationInAncestor(const Component* ancestor) const {
    const Component* viewComponent = view != nullptr ? view->getComponent() : nullptr;
    float sum = rotation;
    bool metView = false;
    for (const Component* a = parent; a != nullptr && a != ancestor; a = a->getParent()) {
        sum += a->getRotation();
        if (a == viewComponent) {
            metView = true;
        }
    }
    if (!metView && viewComponent != nullptr && viewComponent != this &&
        (ancestor == nullptr || ancestor == viewComponent)) {
        sum += viewComponent->getRotation();
    }
    return std::fmod(sum, kFullTurn);
}

void Component::addComponentListener(ComponentListener* listener) {
    if (listener == nullptr) {
        return;
    }
    if (!listeners) {
        listeners = std::make_unique<std::vector<ComponentListener*>>();
    }
    if (std::find(listeners->begin(), listeners->end(), listener) != listeners->end()) {
        return;
    }
    listeners->push_back(listener);
    listener->addObservedComponent(this);
}

void Component::removeComponentListener(ComponentListener* listener, bool notifyListener) {
    if (listener == nullptr || !listeners) {
        return;
    }
    auto found = std::find(listeners->begin(), listeners->end(), listener);
    if (found == listeners->end()) {
        return;
    }
    if (notifyListener) {
        listener->removeObservedComponent(this);
    }
    listeners->erase(found);
}

void Component::notifyPositionChanged(const Vector& old) {
    if (!listeners || !differs(old, position)) {
        return;
    }
    for (ComponentListener* listener : *listeners) {
        listener->onComponentPositionChanged(this, old, position);
    }
}

void Component::notifySizeChanged(const Vector& old) {
    if (!listeners || !differs(old, size)) {
        return;
    }
    for (ComponentListener* listener : *listeners) {
        listener->onComponentSizeChanged(this, old, size);
    }
}

void Component::notifyRotationChanged(float old) {
    if (!listeners || !differs(old, rotation)) {
        return;
    }
    for (ComponentListener* listener : *listeners) {
        listener->onComponentRotationChanged(this, old, rotation);
    }
}

void Component::notifyPivotChanged(const Vector& old) {
    if (!listeners || !differs(old, pivot)) {
        return;
    }
    for (ComponentListener* listener : *listeners) {
        listener->onComponentPivotChanged(this, old, pivot);
    }
}

void Component::notifyVisibilityChanged(bool old) {
    if (!listeners || old == isVisible()) {
        return;
    }
    for (ComponentListener* listener : *listeners) {
        listener->onComponentVisibilityChanged(this, isVisible());
    }
}

void Component::handleTwoFingerTouchBegan() {
    if (!isTouchEventRefused(2) && gesture) {
        gesture->handleTwoFingerTouchBegan();
    }
}

void Component::handleTouchPressed(const PointerPosition& record, double time, uint64_t touchCount) {
    if (!isTouchEventRefused(static_cast<int32_t>(touchCount)) && gesture) {
        gesture->handleTouchPressed(record, time, touchCount);
    }
}

void Component::handleTouchReleased(const PointerPosition& record, double time, uint64_t touchCount) {
    if (!isTouchEventRefused(static_cast<int32_t>(touchCount)) && gesture) {
        gesture->handleTouchReleased(record, time, touchCount);
    }
}

void Component::handleTouchCancelled(const PointerPosition& record, double time, uint64_t touchCount) {
    if (!isTouchEventRefused(static_cast<int32_t>(touchCount)) && gesture) {
        gesture->handleTouchCancelled(record, time, touchCount);
    }
}

void Component::handleTouchEntered(const PointerPosition& record, double time) {
    if (!isTouchEventRefused(1) && gesture) {
        gesture->handleTouchEntered(record, time);
    }
}

void Component::handleTouchExited(const PointerPosition& record, double time) {
    if (!isTouchEventRefused(1) && gesture) {
        gesture->handleTouchExited(record, time);
    }
}

void Component::onTap(const PointerPosition& record, double time) {
    if (!isTouchEventRefused(1) && gesture) {
        gesture->onTap(record, time);
    }
}

void Component::onDoubleTap(const PointerPosition& record, double time) {
    if (!isTouchEventRefused(1) && gesture) {
        gesture->onDoubleTap(record, time);
    }
}

void Component::handleTouchMoved(const PointerPosition& record, double time) {
    if (!isTouchEventRefused(1) && gesture) {
        gesture->handleTouchMoved(record, time);
    }
}

void Component::handleMultiTouchMoved(const PointerPosition& record, double time, uint64_t touchCount) {
    if (!isTouchEventRefused(static_cast<int32_t>(touchCount)) && gesture) {
        gesture->handleMultiTouchMoved(record, time, touchCount);
    }
}

void Component::handleTwoFingerTouchMoved(const PointerPosition& first, const PointerPosition& second, double time,
                                          bool flag) {
    if (!isTouchEventRefused(2) && gesture) {
        const Vector midpoint = (first.position + second.position) * 0.5f;
        gesture->handleTwoFingerTouchMoved(first, second, midpoint, time, flag);
    }
}

void Component::handleTwoFingerRotated(float degrees, const Vector& centre, double time, bool flag) {
    if (!isTouchEventRefused(2) && gesture) {
        gesture->handleTwoFingerRotated(degrees, centre, time, flag);
    }
}

void Component::handleTwoFingerCenterMoved(const PointerPosition& midpoint, double time, bool flag) {
    if (!isTouchEventRefused(2) && gesture) {
        gesture->handleTwoFingerCenterMoved(midpoint, time, flag);
    }
}

void Component::handleTouchRetargeted(const PointerPosition& record, double time) {
    if (!isTouchEventRefused(1) && gesture) {
        gesture->handleTouchRetargeted(record, time);
    }
}

void Component::handlePointerPressed(int32_t pointerIndex, const PointerPosition& record, PointerButtonType button,
                                     double time) {
    if (!isPointerEventRefused(pointersInside, record, time) && gesture) {
        gesture->handlePointerPressed(pointerIndex, record, button, time);
    }
}

void Component::handlePointerMoved(int32_t pointerIndex, const PointerPosition& record, double time) {
    if (!isPointerEventRefused(pointersInside, record, time) && gesture) {
        gesture->handlePointerMoved(pointerIndex, record, time);
    }
}

void Component::handlePointerReleased(int32_t pointerIndex, const PointerPosition& record, PointerButtonType button,
                                      double time) {
    if (!isPointerEventRefused(pointersInside, record, time) && gesture) {
        gesture->handlePointerReleased(pointerIndex, record, button, time);
    }
}

void Component::handlePointerUpdated(int32_t pointerIndex, const PointerPosition& record, double time) {
    if (!isPointerEventRefused(pointersInside, record, time) && gesture) {
        gesture->handlePointerUpdated(pointerIndex, record, time);
    }
}

void Component::handlePointerCancelled(int32_t pointerIndex, const PointerPosition& record,
                                       PointerButtonType button, double time) {
    if (!isPointerEventRefused(pointersInside, record, time) && gesture) {
        gesture->handlePointerCancelled(pointerIndex, record, button, time);
    }
}

void Component::handlePointerEntered(int32_t pointerIndex, const PointerPosition& record, double time) {
    ++pointersInside;
    if (!isPointerEventRefused(pointersInside, record, time) && gesture) {
        gesture->handlePointerEntered(pointerIndex, record, time);
    }
}

void Component::handlePointerExited(int32_t pointerIndex, const PointerPosition& record, double time) {
    pointersInside = std::max(pointersInside - 1, 0);
    if (!isPointerEventRefused(pointersInside + 1, record, time) && gesture) {
        gesture->handlePointerExited(pointerIndex, record, time);
    }
}

void Component::handlePointerClicked(int32_t pointerIndex, const PointerPosition& record, PointerButtonType button,
                                     double time) {
    if (!isPointerEventRefused(pointersInside, record, time) && gesture) {
        gesture->handlePointerClicked(pointerIndex, record, button, time);
    }
}

void Component::handlePointerDoubleClicked(int32_t pointerIndex, const PointerPosition& record,
                                           PointerButtonType button, double time) {
    if (!isPointerEventRefused(pointersInside, record, time) && gesture) {
        gesture->handlePointerDoubleClicked(pointerIndex, record, button, time);
    }
}

bool Component::handlePointerScrolled(int32_t pointerIndex, const PointerPosition& record, const Vector& delta,
                                      double time) {
    if (isPointerEventRefused(pointersInside, record, time) || !gesture) {
        return true;
    }
    return gesture->handlePointerScrolled(pointerIndex, record, delta, time);
}

void Component::convertScreenOffsetToParent(Vector& out, const Vector& offset) const {
    Vector parentOrigin;
    float parentRotation = 0.0f;
    if (parent != nullptr) {
        parent->getAbsolutePosition(parentOrigin, nullptr);
        parentRotation = parent->getAbsoluteRotation();
    }
    Vector origin;
    getAbsolutePosition(origin, nullptr);
    out = turnedByDegrees(origin + offset - parentOrigin, -parentRotation);
}

void Component::convertParentToScreenOffset(Vector& out, const Vector& point) const {
    Vector parentOrigin;
    float parentRotation = 0.0f;
    if (parent != nullptr) {
        parent->getAbsolutePosition(parentOrigin, nullptr);
        parentRotation = parent->getAbsoluteRotation();
    }
    Vector origin;
    getAbsolutePosition(origin, nullptr);
    out = turnedByDegrees(point, parentRotation) + (parentOrigin - origin);
}

void Component::rotatePointerPosition(const PointerPosition& source, PointerPosition* destination) const {
    if (destination == nullptr) {
        return;
    }
    *destination = source;
    rotateToLocal(destination->position, source.position);
    rotateToLocal(destination->secondPosition, source.secondPosition);
    rotateToLocal(destination->previousPosition, source.previousPosition);
}

void Component::rotatePointerPosition(PointerPosition& record) const {
    const PointerPosition source = record;
    rotatePointerPosition(source, &record);
}

void Component::rotateToLocal(Vector& out, const Vector& value) const {
    out = turnedByDegrees(value, -rotation);
}

void Component::rotateToParent(Vector& out, const Vector& value) const {
    out = turnedByDegrees(value, rotation);
}

std::unique_ptr<Component> Component::removeChild(Component* child) {
    return nullptr;
}

std::unique_ptr<Component> Component::detachFromView() {
    return nullptr;
}

void Component::drawWithCache() {
    if (!isVisible()) {
        return;
    }
    std::optional<SuppressCacheScope> suppression;
    if (hasFlag(kFlagSuppressingCaches) && view != nullptr) {
        suppression.emplace(view->getEngine());
    }
    if (!shouldUseCache()) {
        cache.reset();
        drawCore();
        setFlag(kFlagCacheDirty, false);
        return;
    }
    GlState* gl = GlState::getInstance();
    const float scale = gl->getScreenScale();
    const Vector drawingSize = getDrawingSize();
    const Vector pixelSize(std::floor(scale * drawingSize.x), std::floor(scale * drawingSize.y));
    if (!(pixelSize.x >= 1.0f && pixelSize.y >= 1.0f)) {
        // Nothing of the component covers a pixel: no framebuffer can hold it.
        cache.reset();
        setFlag(kFlagCacheDirty, false);
        return;
    }
    if (!cache || cache->getSize().x != pixelSize.x || cache->getSize().y != pixelSize.y) {
        std::unique_ptr<Framebuffer> made = gl->getTextureManager()->createFramebuffer(
            pixelSize, nullptr, 0, kCacheInitialColor, kCacheClearColorMask, false);
        made->setIsRoundedClippingEnabled(true);
        cache = std::move(made);
        setFlag(kFlagCacheDirty, true);
    }
    if (hasFlag(kFlagCacheDirty)) {
        FramebufferScope target(cache.get());
        MatrixStackScope matrixScope;
        MatrixStack* stack = gl->getMatrixStack();
        const Vector drawingPosition = getDrawingPosition();
        // The exact inverse of the placement drawCore applies (position, rotation, pivot,
        // each on the right), so the content lands in the cache unturned at its origin.
        stack->scale(screenScale, screenScale);
        stack->translate(-pivot.x, -pivot.y);
        stack->rotate(-rotation);
        stack->translate(-drawingPosition.x, -drawingPosition.y);
        UiBlendScope uiBlend(UiBlendScope::kModeOffscreen);
        BlendConfiguration configuration;
        getBlendConfiguration(configuration);
        BlendScope blend(configuration);
        cache->clearWithColor(kCacheClearColor);
        drawCore();
        setFlag(kFlagCacheDirty, false);
    }
    drawCache();
}

void Component::drawCache() {
    if (!cache) {
        return;
    }
    UiBlendScope uiBlend(UiBlendScope::kModePremultiplied);
    BlendConfiguration configuration;
    getBlendConfiguration(configuration);
    BlendScope blend(configuration);
    MatrixStackScope matrixScope;
    GlState* gl = GlState::getInstance();
    MatrixStack* stack = gl->getMatrixStack();
    const Vector drawingPosition = getDrawingPosition();
    stack->translate(drawingPosition.x, drawingPosition.y);
    stack->rotate(rotation);
    stack->translate(pivot.x, pivot.y);
    TextureScope textureScope(cache.get(), 0, Texture::Sample);
    TextureParameterScope parameterScope(cache.get(), TextureParameterMap::createNearestClamp());
    const Vector drawingSize = getDrawingSize();
    const Vector positions[4] = {{0.0f, 0.0f}, {drawingSize.x, 0.0f}, {0.0f, drawingSize.y}, drawingSize};
    // The framebuffer's rows are stored bottom up.
    const Vector texCoords[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    // An alpha outside 0..1 is stored as given; the tint byte cannot hold it.
    const double scaled = std::trunc(static_cast<double>(alpha) * 255.0);
    const auto tint = static_cast<uint8_t>(scaled > 255.0 ? 255.0 : (scaled > 0.0 ? scaled : 0.0));
    gl->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, positions, texCoords, 4,
                                      Color(tint, tint, tint, tint));
}

}  // namespace brelo
