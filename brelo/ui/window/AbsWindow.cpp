#include "brelo/ui/window/AbsWindow.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brelo/animation/FadeAnimation.h"
#include "brelo/animation/MoveAnimation.h"
#include "brelo/animation/MoveFadeAnimation.h"
#include "brelo/component/Animation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/component/EaseType.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/String.h"
#include "brelo/stream/DataInputStream.h"
#include "brelo/stream/DataOutputStream.h"
#include "brelo/ui/view/View.h"

namespace brelo {

namespace {

constexpr int kFlagBitCount = 32;

}  // namespace

AbsWindow::AbsWindow(View* view) : Control() {
    initializeWindow(view);
}

AbsWindow::AbsWindow(View* view, int32_t id) : Control(id) {
    initializeWindow(view);
}

AbsWindow::~AbsWindow() {
    // The content's controls report to plain-pointer listeners, often this window or its
    // owner: none may hear from them while they are torn down.
    clearEventListenersOfDescendants();
}

void AbsWindow::initializeWindow(View* view) {
    setFlag(kFlagOutsideTouch, true);
    setFlag(kFlagSpare, false);
    setFlag(kFlagExcluded, false);
    setFlag(kFlagModal, false);
    Control::setView(view);
}

View* AbsWindow::getScreen() const {
    return dynamic_cast<View*>(getView());
}

// Listeners.

void AbsWindow::addEventListener(const Weak<AbsWindowEventListener>& listener) {
    WeakLock<AbsWindowEventListener> added = listener.lock();
    for (const Weak<AbsWindowEventListener>& entry : eventListeners) {
        if (entry.lock().get() == added.get()) {
            return;
        }
    }
    eventListeners.push_back(listener);
}

void AbsWindow::removeEventListener(const Weak<AbsWindowEventListener>& listener) {
    WeakLock<AbsWindowEventListener> removed = listener.lock();
    if (!removed) {
        return;
    }
    std::erase_if(eventListeners, [&removed](const Weak<AbsWindowEventListener>& entry) {
        return entry.lock().get() == removed.get();
    });
}

void AbsWindow::addEventListeners(const std::vector<Weak<AbsWindowEventListener>>& listeners) {
    eventListeners.insert(eventListeners.end(), listeners.begin(), listeners.end());
}

void AbsWindow::notifyClose() {
    forEachListener([this](AbsWindowEventListener* listener) { listener->onWindowStartClosing(this); });
}

void AbsWindow::notifyFinishOpening() {
    forEachListener([this](AbsWindowEventListener* listener) { listener->onWindowFinishOpening(this); });
}

void AbsWindow::notifyFinishClosing() {
    forEachListener([this](AbsWindowEventListener* listener) { listener->onWindowFinishClosing(this); });
}

void AbsWindow::notifyAddedToView() {
    forEachListener([this](AbsWindowEventListener* listener) { listener->onWindowAddedToView(this); });
}

void AbsWindow::notifyForcedToClose() {
    forEachListener([this](AbsWindowEventListener* listener) { listener->onWindowForcedToClose(this); });
}

// Placement.

void AbsWindow::fitToOwnView() {
    fitToView(getScreen());
}

void AbsWindow::fitToView(View* view) {
    const Rectangle area = view != nullptr ? view->getSafeAreaRectangle() : Rectangle();
    fitToSize(Vector(area.width, area.height));
}

void AbsWindow::fitHorizontally(int mode, float margin, Vector& position, Vector& size, Rectangle& area) {
    if (area.state == Rectangle::kStateEmpty) {
        if (View* view = getScreen()) {
            area = view->getSafeContentRectangle();
        }
    }
    if (mode == 1) {
        if (size.x + margin > area.width) {
            position.x = area.x + area.width - size.x;
        } else {
            position.x = std::max(position.x, area.x + margin);
        }
    } else if (mode == 2) {
        if (size.x + margin > area.width) {
            position.x = area.x;
        } else if (position.x + size.x > area.x + area.width - margin) {
            position.x = area.x + area.width - margin - size.x;
        }
    }
    setPosition(position, true);
    setSize(size, true);
}

bool AbsWindow::getIsViewPortrait() const {
    ComponentView* view = getView();
    const Component* screen = view != nullptr ? view->getComponent() : nullptr;
    return screen == nullptr || !(screen->getWidth() > screen->getHeight());
}

bool AbsWindow::onGestureTouch(int gesture) {
    if (!isAcceptingEvents()) {
        return false;
    }
    WeakLock<GestureTouchEventListener> handler = gestureHandler.lock();
    return handler && handler->onGestureTouch(gesture);
}

Weak<Control> AbsWindow::setContentControl(std::unique_ptr<Control> control) {
    if (Control* old = contentControl.get()) {
        std::unique_ptr<Component> removed = removeChild(old);
    }
    contentControl = Weak<Control>();
    if (!control) {
        return {};
    }
    Control* added = control.get();
    addChild(std::move(control));
    contentControl = added->getWeak<Control>();
    return contentControl;
}

// Opening and closing.

std::unique_ptr<Component> AbsWindow::detachFromView() {
    View* view = getScreen();
    if (view == nullptr) {
        return nullptr;
    }
    std::unique_ptr<ViewWindow> removed = view->removeWindow(this);
    if (!removed) {
        return nullptr;
    }
    Control* control = removed->getControl();
    removed.release();
    return std::unique_ptr<Component>(control);
}

std::unique_ptr<ViewWindow> AbsWindow::asViewWindow(std::unique_ptr<Component> window) {
    if (!window) {
        return nullptr;
    }
    // Only windows are detached from a screen, and every window is an AbsWindow.
    auto* detached = static_cast<AbsWindow*>(window.release());
    return std::unique_ptr<ViewWindow>(detached);
}

double AbsWindow::getOpenAnimationDuration(int type) {
    return getAnimationDuration(type);
}

double AbsWindow::getCloseAnimationDuration(int type) {
    return getAnimationDuration(type);
}

double AbsWindow::getAnimationDuration(int type) {
    if (type == kAnimationSlide || type == kAnimationRiseAndFade) {
        return kMoveDuration;
    }
    return type == kAnimationFade ? kFadeDuration : 0.0;
}

float AbsWindow::getSlideHeight() const {
    ComponentView* view = getView();
    const Component* screen = view != nullptr ? view->getComponent() : nullptr;
    return screen != nullptr ? screen->getHeight() : getY();
}

std::unique_ptr<Animation> AbsWindow::createWindowAnimation(int type, double duration, bool opening) {
    // Opening ends at the window's place and closing starts there; the other end lies below
    // the screen for a slide and a little lower for a rise.
    const Vector place = getPosition();
    const Vector away(place.x, type == kAnimationSlide ? getSlideHeight() : place.y + kRiseDistance);
    const Vector from = opening ? away : place;
    const Vector to = opening ? place : away;
    const float fromAlpha = opening ? 0.0f : 1.0f;
    const float toAlpha = 1.0f - fromAlpha;
    if (type == kAnimationSlide) {
        auto move = std::make_unique<MoveAnimation>(getWeak<Component>(), duration);
        move->startPosition = from;
        move->endPosition = to;
        move->setEaseType(EaseType::Out);
        move->setEaseParameters({kMoveEaseParameter});
        return move;
    }
    if (type == kAnimationFade) {
        auto fade = std::make_unique<FadeAnimation>(getWeak<Component>(), duration);
        fade->startAlpha = fromAlpha;
        fade->endAlpha = toAlpha;
        return fade;
    }
    if (type == kAnimationRiseAndFade) {
        auto rise = std::make_unique<MoveFadeAnimation>(getWeak<Component>(), duration);
        rise->setStartAlpha(fromAlpha);
        rise->setEndAlpha(toAlpha);
        rise->setStartPosition(from);
        rise->setEndPosition(to);
        rise->setMoveEaseType(static_cast<int32_t>(EaseType::Out));
        rise->setMoveEaseParameter(kMoveEaseParameter);
        return rise;
    }
    return nullptr;
}

std::unique_ptr<Animation> AbsWindow::createOpenAnimation(int type) {
    std::unique_ptr<Animation> animation = createWindowAnimation(type, getOpenAnimationDuration(type), true);
    if (animation) {
        animation->setId(Animation::kIdWindowOpen);
        animation->setListener(this);
    }
    return animation;
}

std::unique_ptr<Animation> AbsWindow::createCloseAnimation() {
    std::unique_ptr<Animation> animation =
        createWindowAnimation(closeAnimationType, getCloseAnimationDuration(closeAnimationType), false);
    if (animation) {
        animation->setId(Animation::kIdWindowClose);
        animation->setListener(this);
        // The animation manager's deletion of the finished animation takes the window out of
        // its screen and deletes it.
        animation->setFlags(animation->getFlags() | Animation::kFlagDestroyTarget);
    }
    return animation;
}

void AbsWindow::showWindow(int type) {
    forEachListener([this](AbsWindowEventListener* listener) { listener->onWindowStartOpening(this); });
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return;
    }
    openAnimationType = type;
    if (std::unique_ptr<Animation> animation = createOpenAnimation(type)) {
        manager->startAnimation(std::move(animation));
    } else {
        notifyFinishOpening();
    }
}

std::unique_ptr<ViewWindow> AbsWindow::close(bool animated) {
    if (closing) {
        if (animated || !getIsCloseAnimationRunning()) {
            return nullptr;
        }
        // Leaving the screen ends the closing animation in its final state; the animation,
        // finding the window out of the screen, no longer deletes it.
        std::unique_ptr<Component> detached = detachFromView();
        stopAnimation();
        return asViewWindow(std::move(detached));
    }
    closing = true;
    releaseFocusOfDescendants();
    notifyClose();
    // An opening animation still reports its end.
    stopAnimation();
    if (animated) {
        AnimationManager* manager = getAnimationManager();
        if (manager == nullptr) {
            return nullptr;
        }
        if (std::unique_ptr<Animation> animation = createCloseAnimation()) {
            manager->startAnimation(std::move(animation));
            return nullptr;
        }
    }
    notifyFinishClosing();
    return asViewWindow(detachFromView());
}

bool AbsWindow::getIsOpenAnimationRunning() const {
    const Animation* animation = getAnimation();
    return animation != nullptr && animation->isRunning() && animation->getId() == Animation::kIdWindowOpen;
}

bool AbsWindow::getIsCloseAnimationRunning() const {
    const Animation* animation = getAnimation();
    return animation != nullptr && animation->isRunning() && animation->getId() == Animation::kIdWindowClose;
}

void AbsWindow::onAnimationEnded(Animation* animation) {
    if (animation->getId() == Animation::kIdWindowOpen) {
        onOpenAnimationFinished(openAnimationType);
        notifyFinishOpening();
    } else if (animation->getId() == Animation::kIdWindowClose) {
        onCloseAnimationFinished(closeAnimationType);
        notifyFinishClosing();
    }
}

// Saved state.

void AbsWindow::saveState(DataOutputStream* out) {
    if (out == nullptr) {
        return;
    }
    out->writeBoolean(closing);
    out->writeByte(closeAnimationType & 0xFF);
    out->writeFloat(getX());
    out->writeFloat(getY());
    out->writeFloat(getWidth());
    out->writeFloat(getHeight());
    out->writeFloat(getRotation());
    out->writeFloat(getAlpha());
    out->writeFloat(getPivot().x);
    out->writeFloat(getPivot().y);
    out->writeInt(getTag());
    out->writeInt(static_cast<int32_t>(getFlags()));
    out->writeUTF(getText());
}

void AbsWindow::restoreState(DataInputStream* in) {
    if (in == nullptr) {
        return;
    }
    // Everything is read before anything is applied, so that a record cut short leaves the
    // window as it was.
    const bool storedClosing = in->readBoolean();
    const int storedCloseType = in->readByte();
    Vector position;
    position.x = in->readFloat();
    position.y = in->readFloat();
    Vector size;
    size.x = in->readFloat();
    size.y = in->readFloat();
    const float rotation = in->readFloat();
    const float alpha = in->readFloat();
    Vector offset;
    offset.x = in->readFloat();
    offset.y = in->readFloat();
    const int32_t tag = in->readInt();
    const auto flags = static_cast<uint32_t>(in->readInt());
    String text = in->readUTF();
    for (float value : {position.x, position.y, size.x, size.y, rotation, alpha, offset.x, offset.y}) {
        if (!std::isfinite(value)) {
            throw Exception(kErrorDamagedState, String(U"Damaged window state: geometry"));
        }
    }

    closing = storedClosing;
    closeAnimationType = storedCloseType;
    // A window that placed itself in its constructor keeps its place.
    if (getPosition() == Vector() && !(position == Vector())) {
        setPosition(position.x, position.y, true);
    }
    if (getSize() == Vector() && !(size == Vector())) {
        setSize(size.x, size.y, true);
    }
    if (getRotation() == 0.0f && rotation != 0.0f) {
        setRotation(rotation, true);
    }
    if (getAlpha() == 1.0f && alpha != 1.0f) {
        setAlpha(alpha);
    }
    if (getPivot() == Vector() && !(offset == Vector())) {
        setPivot(offset, true);
    }
    setTag(tag);
    for (int bit = 0; bit < kFlagBitCount; ++bit) {
        const uint32_t mask = 1u << bit;
        setFlag(mask, (flags & mask) != 0);
    }
    setText(std::move(text));
    forEachListener([this](AbsWindowEventListener* listener) { listener->onWindowStateRestored(this); });
}

}  // namespace brelo
