#include "brelo/ui/control/MessageTipBase.h"

#include <algorithm>
#include <cmath>

#include "brelo/component/Animation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/component/ComponentView.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Timer.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/ui/control/AlphaFadeAnimation.h"
#include "brelo/ui/control/MessageTipBaseListener.h"

namespace brelo {

namespace {

constexpr uint32_t kDeviceGroupLowByte = 0xFF;

}  // namespace

MessageTipBase::MessageTipBase(int suspendsTextureNotification)
    : NinePatchControl(kFrameFirstSpriteId, kFrameCornerSize),
      suspendsTextureNotification(suspendsTextureNotification != 0) {
    minimumSideMargin =
        (DeviceInformation::getDeviceTypeGroup() & kDeviceGroupLowByte) != 0 ? kDefaultMinimumMargin
                                                                             : kSmallDeviceSideMargin;
}

MessageTipBase::~MessageTipBase() {
    if (Animation* current = getAnimation()) {
        current->setListener(nullptr);
    }
    stopDisplayTimer();
}

void MessageTipBase::initializeMessageTip() {
    createTextComponent(String());
    if (Component* text = getTextComponent()) {
        text->setView(getView());
    }
    setFrameAlpha(kFrameAlpha);
    setVisible(false, true);
}

bool MessageTipBase::getViewBounds(Vector* size, Rectangle* safeArea) {
    ComponentView* view = getView();
    Component* screen = view != nullptr ? view->getComponent() : nullptr;
    if (screen == nullptr) {
        return false;
    }
    if (size != nullptr) {
        *size = screen->getSize();
    }
    if (safeArea != nullptr) {
        *safeArea = Rectangle(Vector(), screen->getSize());
    }
    return true;
}

void MessageTipBase::setAlpha(float value) {
    NinePatchControl::setAlpha(value);
    if (Component* text = getTextComponent()) {
        text->setAlpha(getAlpha());
    }
}

void MessageTipBase::drawContent() {
    TextureManager* textures =
        suspendsTextureNotification && GlState::hasInstance() ? GlState::getInstance()->getTextureManager() : nullptr;
    if (textures != nullptr) {
        textures->setFlags(textures->getFlags() & ~TextureManager::kFlagSwapNotifications);
    }
    NinePatchControl::drawContent();
    if (Component* text = getTextComponent()) {
        text->drawWithCache();
    }
    if (textures != nullptr) {
        textures->setFlags(textures->getFlags() | TextureManager::kFlagSwapNotifications);
    }
}

void MessageTipBase::onChangeScreenScale() {
    layoutMessage();
}

// Showing and hiding.

void MessageTipBase::showMessage(const String& text, double fadeIn, double display, double fadeOut, int where) {
    setText(text);
    if (fadeIn >= 0.0) {
        fadeInTime = fadeIn;
    }
    if (display >= 0.0) {
        displayTime = display;
    }
    if (fadeOut >= 0.0) {
        fadeOutTime = fadeOut;
    }
    position = where;
    layoutMessage();
    continueShowing();
}

void MessageTipBase::continueShowing() {
    endCurrentAnimation();
    setVisible(true, true);
    setAlpha(1.0f);
    if (fadeInTime > 0.0) {
        startFade(0.0f, 1.0f, fadeInTime, kFadeInOffset);
    } else {
        startDisplayTimer();
    }
}

void MessageTipBase::showPersistentMessage(const String& text, double fadeIn, int where) {
    setText(text);
    if (fadeIn >= 0.0) {
        fadeInTime = fadeIn;
    }
    position = where;
    layoutMessage();
    endCurrentAnimation();
    setVisible(true, true);
    setAlpha(1.0f);
    if (fadeInTime > 0.0) {
        startFade(0.0f, 1.0f, fadeInTime, kPersistentFadeInOffset);
    }
}

void MessageTipBase::updateMessage(const String& text, int where) {
    const bool wasVisible = isVisible();
    setText(text);
    position = where;
    layoutMessage();
    if (!wasVisible) {
        continueShowing();
    }
}

void MessageTipBase::hideMessage(double fadeOut) {
    if (!isVisible()) {
        return;
    }
    if (fadeOut >= 0.0) {
        fadeOutTime = fadeOut;
    }
    hide();
}

void MessageTipBase::hideImmediately() {
    if (!isVisible()) {
        return;
    }
    endCurrentAnimation();
    stopDisplayTimer();
    setVisible(false, true);
}

void MessageTipBase::setMinimumTopMargin(float margin) {
    if (margin == minimumTopMargin) {
        return;
    }
    minimumTopMargin = margin;
    setNeedsLayout(true);
}

void MessageTipBase::hide() {
    endCurrentAnimation();
    if (!isVisible()) {
        return;
    }
    if (fadeOutTime > 0.0) {
        startFade(1.0f, 0.0f, fadeOutTime, kFadeOutOffset);
    } else {
        setVisible(false, true);
    }
    if (listener != nullptr) {
        listener->onMessageTipHide(this);
    }
}

void MessageTipBase::endCurrentAnimation() {
    Animation* current = getAnimation();
    if (current == nullptr) {
        return;
    }
    // Its end must not be taken for the end of a fade this tip still waits for.
    current->setListener(nullptr);
    if (getAnimationManager() != nullptr) {
        stopAnimation();
    } else {
        setAnimation(nullptr);
    }
}

void MessageTipBase::startFade(float from, float to, double duration, int32_t offset) {
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return;
    }
    auto fade = std::make_unique<AlphaFadeAnimation>(this, from, to, duration);
    fade->setId(getTag() + offset);
    fade->setListener(this);
    manager->startAnimation(std::move(fade));
}

void MessageTipBase::startDisplayTimer() {
    stopDisplayTimer();
    displayTimer = std::make_unique<Timer>(getTag() + kDisplayTimerOffset);
    displayTimer->setInterval(displayTime);
    displayTimer->setRepeat(false);
    displayTimer->listener = getWeak<TimerEventListener>();
    displayTimer->start();
}

void MessageTipBase::stopDisplayTimer() {
    if (!displayTimer) {
        return;
    }
    displayTimer->listener = Weak<TimerEventListener>();
    displayTimer->stop();
    displayTimer.reset();
}

void MessageTipBase::onAnimationEnded(Animation* animation) {
    const int32_t offset = animation->getId() - getTag();
    if (offset == kFadeInOffset) {
        startDisplayTimer();
    } else if (offset == kFadeOutOffset) {
        stopDisplayTimer();
        setVisible(false, true);
    }
}

void MessageTipBase::onTimerElapsed(Timer* timer) {
    if (timer == displayTimer.get()) {
        hide();
    }
}

// Placement.

void MessageTipBase::layoutMessage() {
    Vector view;
    Rectangle safe;
    if (!getViewBounds(&view, &safe)) {
        return;
    }
    const Vector text = getTextSize();
    const float width = std::ceil(text.x) + 2.0f * tipPadding + getBorderWidth(kSideLeft) +
                        getBorderWidth(kSideRight) + getPadding(kSideLeft) + getPadding(kSideRight);
    const float height = std::ceil(text.y) + 2.0f * tipPadding + getBorderWidth(kSideTop) +
                         getBorderWidth(kSideBottom) + getPadding(kSideTop) + getPadding(kSideBottom);
    setSize(width, height, true);
    const float top = std::max(safe.y, minimumTopMargin) + tipPadding;
    const float bottom = std::max(view.y - (safe.y + safe.height), minimumBottomMargin) + tipPadding;
    const float left = std::max(safe.x, minimumSideMargin) + tipPadding;
    const float right = std::max(view.x - (safe.x + safe.width), minimumSideMargin) + tipPadding;
    const float centerX = (view.x - width) / 2.0f;
    const float centerY = (view.y - height) / 2.0f;
    float x = centerX;
    float y = centerY;
    switch (position) {
        case kTopCenter:
            y = top;
            break;
        case kRightCenter:
            x = view.x - width - right;
            break;
        case kBottomCenter:
            y = view.y - height - bottom;
            break;
        case kLeftCenter:
            x = left;
            break;
        case kTopLeft:
            x = left;
            y = top;
            break;
        case kTopRight:
            x = view.x - width - right;
            y = top;
            break;
        case kBottomLeft:
            x = left;
            y = view.y - height - bottom;
            break;
        case kBottomRight:
            x = view.x - width - right;
            y = view.y - height - bottom;
            break;
        default:
            // Unknown places centre the tip on the screen.
            break;
    }
    setPosition(std::round(x), std::round(y), true);
}

}  // namespace brelo
