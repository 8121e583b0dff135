#include "brelo/ui/control/SwitchControl.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "brelo/animation/MoveAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/engine/ThemeValueTable.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/input/PointerPosition.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/ui/control/SwitchControlEventListener.h"

namespace brelo {

namespace {

// Like buttons, a switch keeps a touch that an enclosing scroller would otherwise take.
constexpr uint8_t kSwitchDragHandOff = 1;

Color switchThemeColor(int key) {
    Color color;
    ThemeValueTable::getInstance()->getColor(color, key);
    return color;
}

Color switchTinted(const Color& color, const Color& tint) {
    return Color(static_cast<uint8_t>(color.r * tint.r / 255), static_cast<uint8_t>(color.g * tint.g / 255),
                 static_cast<uint8_t>(color.b * tint.b / 255), static_cast<uint8_t>(color.a * tint.a / 255));
}

}  // namespace

SwitchControl::SwitchControl() { initializeSwitch(); }

SwitchControl::SwitchControl(int32_t id) : Control(id) { initializeSwitch(); }

SwitchControl::~SwitchControl() { stopKnobAnimation(); }

void SwitchControl::initializeSwitch() {
    setSize(SpriteManager::getSpriteSizeOf(kSizeSpriteId), true);
    track = std::make_unique<Sprite>(kTrackSpriteId);
    track->setColor(switchThemeColor(kThemeOffColor));
    knob = std::make_unique<Sprite>(kKnobSpriteId);
    setNeedsLayout(true);
    setDragHandOffMode(kSwitchDragHandOff);
}

void SwitchControl::setView(ComponentView* view) {
    if (view == getView()) {
        return;
    }
    // The running animation belongs to the old screen's manager.
    stopKnobAnimation();
    Control::setView(view);
    track->setView(view);
    knob->setView(view);
}

void SwitchControl::setAlpha(float value) {
    if (value == getAlpha()) {
        return;
    }
    Control::setAlpha(value);
    track->setAlpha(getAlpha());
    knob->setAlpha(getAlpha());
}

// State and knob.

void SwitchControl::setIsOn(bool value, bool notify, bool animated) {
    if (value == on) {
        return;
    }
    on = value;
    moveKnob(on, animated);
    if (notify && listener != nullptr) {
        listener->onSwitchControlValueChanged(this, on);
    }
}

float SwitchControl::restingKnobX(bool toOn) const {
    return toOn ? getWidth() - knob->getWidth() - kKnobInset : kKnobInset;
}

void SwitchControl::stopKnobAnimation() {
    if (knobAnimation == nullptr) {
        return;
    }
    AnimationManager* manager = getAnimationManager();
    Animation* running = knobAnimation;
    if (manager != nullptr && manager->contains(running)) {
        // Stopping reports the end through onAnimationEnded, which forgets it.
        manager->stopAnimation(running);
    } else {
        running->setListener(nullptr);
    }
    knobAnimation = nullptr;
}

void SwitchControl::moveKnob(bool toOn, bool animated) {
    AnimationManager* manager = getAnimationManager();
    if (!knob || manager == nullptr) {
        return;
    }
    stopKnobAnimation();
    const Vector target(restingKnobX(toOn), 0.0f);
    if (!animated) {
        knob->setPosition(target, true);
        return;
    }
    auto move = std::make_unique<MoveAnimation>(knob->getWeak<Component>(), kKnobAnimationDuration);
    move->startPosition = knob->getPosition();
    move->endPosition = target;
    move->setId(kKnobAnimationTag);
    move->setListener(this);
    knobAnimation = move.get();
    manager->startAnimation(std::move(move));
    if (listener != nullptr) {
        listener->onSwitchControlAnimationStart(this);
    }
}

void SwitchControl::onAnimationEnded(Animation* animation) {
    if (animation == nullptr || animation != knobAnimation) {
        return;
    }
    knobAnimation = nullptr;
    if (listener != nullptr) {
        listener->onSwitchControlAnimationEnd(this);
    }
}

// Touches.

void SwitchControl::handleTouchPressed(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchPressed(position, time, touchCount);
    dragging = false;
    if (pressCount == 0 && isEnabled()) {
        const Vector local = position.position;
        const Vector knobPosition = knob->getPosition();
        if (local.x >= knobPosition.x && local.x < knobPosition.x + knob->getWidth() && local.y >= knobPosition.y &&
            local.y < knobPosition.y + knob->getHeight()) {
            dragging = true;
            dragOffset = local - knobPosition;
        }
    }
    ++pressCount;
    if (listener != nullptr) {
        listener->onSwitchControlPress(this);
    }
}

void SwitchControl::handleTouchMoved(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Control::handleTouchMoved(position, time);
    if (!dragging) {
        return;
    }
    const float x = std::max(kKnobInset, std::min(position.position.x - dragOffset.x, restingKnobX(true)));
    knob->setX(x, true);
}

void SwitchControl::handleTouchReleased(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchReleased(position, time, touchCount);
    if (dragging) {
        const float centre = std::trunc(knob->getX() + knob->getWidth() / 2.0f);
        const bool newState = centre >= getWidth() / 2.0f;
        if (newState == on) {
            moveKnob(on, true);
        } else {
            on = newState;
            moveKnob(on, true);
            if (listener != nullptr) {
                listener->onSwitchControlValueChanged(this, on);
            }
        }
    }
    dragging = false;
    if (pressCount > 0) {
        --pressCount;
    }
    if (listener != nullptr) {
        listener->onSwitchControlRelease(this);
    }
}

void SwitchControl::handleTouchCancelled(const PointerPosition& position, double time, uint64_t touchCount) {
    if (isTouchEventRefused(static_cast<int32_t>(touchCount))) {
        return;
    }
    Control::handleTouchCancelled(position, time, touchCount);
    if (dragging) {
        moveKnob(on, true);
    }
    dragging = false;
    pressCount = 0;
    if (listener != nullptr) {
        listener->onSwitchControlRelease(this);
    }
}

void SwitchControl::onTap(const PointerPosition& position, double time) {
    if (isTouchEventRefused(1)) {
        return;
    }
    Control::onTap(position, time);
    if (listener != nullptr) {
        listener->onSwitchControlTap(this);
    }
    if (!isEnabled()) {
        return;
    }
    on = !on;
    moveKnob(on, true);
    if (listener != nullptr) {
        listener->onSwitchControlValueChanged(this, on);
    }
}

// Drawing and layout.

Color SwitchControl::computeTrackColor() const {
    const float travel = track->getWidth() - knob->getWidth() - 2.0f * kKnobInset;
    int t = 0;
    if (travel > 0.0f) {
        t = static_cast<int>(std::lround((knob->getX() - track->getX() - kKnobInset) * 255.0f / travel));
    }
    // The knob is kept within its travel, but a resize between layouts may leave it outside.
    t = std::clamp(t, 0, 255);
    const Color onColor = switchThemeColor(kThemeOnColor);
    const Color offColor = switchThemeColor(kThemeOffColor);
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * t + b * (255 - t)) / 255); };
    Color color(mix(onColor.r, offColor.r), mix(onColor.g, offColor.g), mix(onColor.b, offColor.b),
                mix(onColor.a, offColor.a));
    if (!isEnabled()) {
        color = switchTinted(color, getDisabledColors()[0]);
    }
    return color;
}

void SwitchControl::drawContent() {
    track->setColor(computeTrackColor());
    track->drawWithCache();
    knob->drawWithCache();
}

Color SwitchControl::stateColor() const { return switchThemeColor(on ? kThemeOnColor : kThemeOffColor); }

void SwitchControl::setIsEnabled(bool value) {
    if (value == isEnabled()) {
        return;
    }
    Control::setIsEnabled(value);
    track->setColor(value ? stateColor() : switchTinted(stateColor(), getDisabledColors()[0]));
    knob->setVertexColors(value ? nullptr : getDisabledColors().data());
}

void SwitchControl::layoutSubComponents() {
    Control::setSize(track->getSize(), true);
    track->setSize(getSize(), true);
    knob->setSize(getWidth() * kKnobWidthFactor, getHeight(), true);
    if (getAnimationManager() != nullptr) {
        stopKnobAnimation();
        knob->setPosition(restingKnobX(on), 0.0f, true);
    }
    Control::layoutSubComponents();
}

}  // namespace brelo
