#include "brelo/ui/control/ToolTip.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "brelo/animation/FadeAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/component/ComponentView.h"
#include "brelo/engine/DeviceInformation.h"
#include "brelo/engine/Timer.h"
#include "brelo/runtime/EngineView.h"
#include "brelo/thread/DelayedDeleteTask.h"
#include "brelo/thread/ThreadManager.h"
#include "brelo/ui/control/Label.h"
#include "brelo/ui/control/LayoutAlignment.h"
#include "brelo/ui/control/NinePatchControl.h"

namespace brelo {

namespace {

constexpr int kDelayedDeleteCode = -1;

}  // namespace

ToolTip::ToolTip() { initializeToolTip(); }

ToolTip::ToolTip(int32_t id) : Control(id) { initializeToolTip(); }

void ToolTip::initializeToolTip() {
    // Balloons never take touches: the hit test stops at the tool tip itself.
    setFlag(kFlagChildHitTestDisabled, true);
}

ToolTip::~ToolTip() {
    // A fade-in stopped here must not start the automatic hide: its fade-out would report
    // to a destroyed tool tip.
    isDestroying = true;
    if (ThreadManager::isInitialized()) {
        ThreadManager::getInstance()->cancelAllMainThreadTasks(this);
    }
    for (const Weak<Component>& weak : getChildrenWeak()) {
        Component* child = weak.get();
        if (child == nullptr) {
            continue;
        }
        const auto found = findEntryOfBalloon(child);
        if (found != entries.end() && found->second.isHiding) {
            // Its end handler removes the balloon.
            stopBalloonAnimation(child);
            continue;
        }
        stopBalloonAnimation(child);
        std::unique_ptr<Component> removed = removeChild(child);
    }
    for (auto& [component, entry] : entries) {
        discardHideTimer(entry);
    }
    entries.clear();
}

// Showing and hiding.

void ToolTip::showToolTip(const Weak<Component>& component, const String& text, int positionType, bool animated,
                          bool autoHide, bool animatedAutoHide, float displayTime) {
    if (animationCallbackDepth == 0) {
        parkedBalloons.clear();
    }
    Component* target = component.get();
    if (target == nullptr) {
        return;
    }
    auto found = entries.find(target);
    // An entry left by a destroyed component whose address is in use again is as good as gone.
    if (found != entries.end() && (found->second.isHiding || found->second.component.get() != target)) {
        hideEntry(target, false, 0.0f);
        found = entries.find(target);
        if (found != entries.end()) {
            removeEntryAtOnce(found);
        }
        found = entries.end();
    }
    if (found != entries.end()) {
        ToolTipEntry& entry = found->second;
        discardHideTimer(entry);
        entry.label->setText(text);
        // Taken out and added again, so that it is drawn over the other balloons; adding
        // gives a child the tool tip's alpha, so the balloon's own is put back.
        const float alpha = entry.balloon->getAlpha();
        addChild(removeChild(entry.balloon));
        entry.balloon->setAlpha(alpha);
        placeBalloon(entry, *target);
        return;
    }

    auto balloon = std::make_unique<NinePatchControl>(kFirstFrameSpriteId, kFrameCornerSize);
    balloon->setTag(nextBalloonId());
    auto label = std::make_unique<Label>(text);
    label->setTextColor(Color(255, 255, 255, 255));
    ToolTipEntry& entry = entries[target];
    entry.component = component;
    entry.label = label.get();
    entry.balloon = balloon.get();
    entry.positionType = positionType;
    entry.autoHide = autoHide;
    entry.displayTime = displayTime;
    balloon->addChild(std::move(label));
    addChild(std::move(balloon));
    // After adding, which hands the child the tool tip's own alpha.
    entry.balloon->setAlpha(kBalloonAlpha);
    placeBalloon(entry, *target);

    // Without an animation manager no fade would ever end, so the balloon shows at once.
    if (animated && canAnimate()) {
        startFadeIn(entry);
    } else if (autoHide) {
        hideEntry(target, animatedAutoHide, displayTime);
    }
}

void ToolTip::hideToolTip(Component* component, bool animated, float delay) { hideEntry(component, animated, delay); }

void ToolTip::hideEntry(const Component* component, bool animated, float delay) {
    if (component == nullptr) {
        return;
    }
    auto found = entries.find(component);
    if (found == entries.end()) {
        return;
    }
    if (found->second.isHiding) {
        if (!animated) {
            stopBalloonAnimation(found->second.balloon);
        }
        return;
    }
    // Stopping completes a fade-in, whose end handler may already schedule the automatic hide.
    stopBalloonAnimation(found->second.balloon);
    found = entries.find(component);
    if (found == entries.end()) {
        return;
    }
    ToolTipEntry& entry = found->second;
    if (delay != 0.0f) {
        discardHideTimer(entry);
        entry.animatedHide = animated;
        entry.hideTimer = std::make_unique<Timer>(entry.balloon->getTag(), static_cast<double>(delay), false);
        entry.hideTimer->listener = getWeak<TimerEventListener>();
        entry.hideTimer->start();
    } else if (animated && canAnimate()) {
        entry.isHiding = true;
        startFadeOut(entry);
    } else {
        removeEntryAtOnce(found);
    }
}

void ToolTip::removeEntryAtOnce(EntryMap::iterator found) {
    std::unique_ptr<Component> balloon = removeChild(found->second.balloon);
    discardHideTimer(found->second);
    entries.erase(found);
    // Inside an animation's end report the balloon may be the caller: it must outlive it.
    if (animationCallbackDepth > 0) {
        disposeBalloon(std::move(balloon));
    }
}

void ToolTip::disposeBalloon(std::unique_ptr<Component> balloon) {
    if (!balloon) {
        return;
    }
    if (!ThreadManager::isInitialized()) {
        parkedBalloons.push_back(std::move(balloon));
        return;
    }
    ThreadManager::getInstance()->dispatchMainThreadTaskAndDelete(
        std::make_unique<DelayedDeleteTask<Component>>(std::move(balloon)), kDelayedDeleteCode, false);
}

const ToolTipEntry* ToolTip::findEntry(const Component* component) const {
    const auto found = entries.find(component);
    return found == entries.end() ? nullptr : &found->second;
}

int32_t ToolTip::nextBalloonId() {
    const auto id = static_cast<int32_t>(static_cast<uint32_t>(kFirstBalloonId) + balloonCounter);
    balloonCounter = balloonCounter >= kLastBalloonCounter ? 0 : balloonCounter + 1;
    return id;
}

ToolTip::EntryMap::iterator ToolTip::findEntryOfBalloon(const Component* balloon) {
    return std::find_if(entries.begin(), entries.end(),
                        [balloon](const auto& item) { return item.second.balloon == balloon; });
}

ToolTip::EntryMap::iterator ToolTip::findEntryOfTag(int32_t tag) {
    // Balloon ids past 28 bits are matched on the bits an animation tag can carry.
    return std::find_if(entries.begin(), entries.end(), [tag](const auto& item) {
        return (item.second.balloon->getTag() & kBalloonIdMask) == (tag & kBalloonIdMask);
    });
}

// Placing.

bool ToolTip::computeOffset(int positionType, const Vector& balloonSize, const Vector& componentSize,
                            bool alignInside, Vector& out) {
    const float W = balloonSize.x;
    const float H = balloonSize.y;
    const float w = componentSize.x;
    const float h = componentSize.y;
    const float centreX = std::trunc((w - W) / 2.0f);
    const float centreY = std::trunc((h - H) / 2.0f);
    const float leftX = alignInside ? 0.0f : -kGap - W;
    const float rightX = alignInside ? w - W : w + kGap;
    const float aboveY = -kGap - H;
    const float belowY = h + kGap;
    switch (static_cast<LayoutAlignment>(positionType)) {
        case LayoutAlignment::Top:
            out = Vector(centreX, aboveY);
            return true;
        case LayoutAlignment::Right:
            out = Vector(rightX, centreY);
            return true;
        case LayoutAlignment::Bottom:
            out = Vector(centreX, belowY);
            return true;
        case LayoutAlignment::Left:
            out = Vector(leftX, centreY);
            return true;
        case LayoutAlignment::Center:
            out = Vector(centreX, centreY);
            return true;
        case LayoutAlignment::LeftTop:
            out = Vector(leftX, aboveY);
            return true;
        case LayoutAlignment::RightTop:
            out = Vector(rightX, aboveY);
            return true;
        case LayoutAlignment::LeftBottom:
            out = Vector(leftX, belowY);
            return true;
        case LayoutAlignment::RightBottom:
            out = Vector(rightX, belowY);
            return true;
    }
    return false;
}

Vector ToolTip::computeEdgeShift(const Rectangle& frame, const Rectangle& area) {
    // The far edge is tried first, so that a balloon larger than the area keeps its start
    // (left or top) edge visible.
    auto shift = [](float start, float size, float areaStart, float areaSize) {
        float moved = start;
        if (moved + size > areaStart + areaSize) {
            moved = areaStart + areaSize - size;
        }
        if (moved < areaStart) {
            moved = areaStart;
        }
        return moved - start;
    };
    return Vector(shift(frame.x, frame.width, area.x, area.width), shift(frame.y, frame.height, area.y, area.height));
}

bool ToolTip::getVisibleArea(Rectangle& out) const {
    if (auto* screen = dynamic_cast<EngineView*>(getView())) {
        Rectangle inset;
        screen->getContentInsets(&inset);
        const Component* viewComponent = screen->getComponent();
        const Vector origin = viewComponent != nullptr ? viewComponent->getPosition() : Vector();
        out = Rectangle(inset.x + origin.x, inset.y + origin.y, std::max(inset.width, 0.0f),
                        std::max(inset.height, 0.0f));
        return true;
    }
    const int monitor = DeviceInformation::getPrimaryMonitorIndex();
    out = Rectangle(0.0f, 0.0f, DeviceInformation::getMonitorWidth(monitor),
                    DeviceInformation::getMonitorHeight(monitor));
    if (out.width < 0.0f) {
        out.x += out.width;
        out.width = -out.width;
    }
    if (out.height < 0.0f) {
        out.y += out.height;
        out.height = -out.height;
    }
    return false;
}

void ToolTip::placeBalloon(ToolTipEntry& entry, Component& component) {
    Rectangle area;
    const bool inView = getVisibleArea(area);
    Label& label = *entry.label;
    NinePatchControl& balloon = *entry.balloon;
    const float labelWidth = area.width - 2.0f * kTextInset;
    label.setFontSize(kFontSize);
    label.setSize(labelWidth, kFontSize, true);
    const Vector text = TextControlBase::getTextDrawingSize(label.getText(), label.getFontName(), kFontSize, 0.0f);
    label.setLabelType(text.x > labelWidth ? TextControlBase::kLabelTypeSmall : TextControlBase::kLabelTypeNormal);
    label.setSize(text.x, text.y, true);
    balloon.setSize(text.x + 2.0f * kTextInset, text.y + 2.0f * kTextInset, true);
    label.setPosition(kTextInset, (balloon.getHeight() - label.getHeight()) / 2.0f, true);

    Vector offset;
    if (!computeOffset(entry.positionType, balloon.getSize(), component.getSize(), alignInside, offset)) {
        return;
    }
    Vector componentOrigin;
    component.getAbsolutePosition(componentOrigin, nullptr);
    Vector ownOrigin;
    getAbsolutePosition(ownOrigin, nullptr);
    Vector position = componentOrigin - ownOrigin + offset;
    if (inView && edgeMode == kEdgeModeMoveInside) {
        position = position + computeEdgeShift(Rectangle(ownOrigin + position, balloon.getSize()), area);
    }
    balloon.setPosition(position, true);
}

void ToolTip::layoutSubComponents() {
    Control::layoutSubComponents();
    for (auto& [key, entry] : entries) {
        if (Component* component = entry.component.get()) {
            placeBalloon(entry, *component);
        }
    }
}

// Fading.

bool ToolTip::canAnimate() const { return getAnimationManager() != nullptr; }

void ToolTip::stopBalloonAnimation(Component* balloon) {
    if (balloon == nullptr) {
        return;
    }
    Animation* animation = balloon->getAnimation();
    if (animation == nullptr) {
        return;
    }
    AnimationManager* manager = getAnimationManager();
    // An animation started on another screen's manager still has this tool tip as its
    // listener: it is stopped all the same, so that no end report outlives the tool tip.
    if (manager != nullptr && manager->contains(animation)) {
        manager->stopAnimation(animation);
    } else {
        animation->stop();
    }
}

void ToolTip::startFade(ToolTipEntry& entry, float from, float to, int32_t tagBit) {
    if (entry.balloon == nullptr || entry.label == nullptr) {
        return;
    }
    stopBalloonAnimation(entry.balloon);
    AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return;
    }
    auto fade = std::make_unique<FadeAnimation>(entry.balloon->getWeak<Component>(), fadeDuration);
    fade->startAlpha = from;
    fade->endAlpha = to;
    fade->setId((entry.balloon->getTag() & kBalloonIdMask) | tagBit);
    fade->setListener(this);
    manager->startAnimation(std::move(fade));
}

void ToolTip::startFadeIn(ToolTipEntry& entry) { startFade(entry, 0.0f, kBalloonAlpha, kFadeInTagBit); }

void ToolTip::startFadeOut(ToolTipEntry& entry) { startFade(entry, kBalloonAlpha, 0.0f, kFadeOutTagBit); }

void ToolTip::onAnimationEnded(Animation* animation) {
    const int32_t tag = animation->getId();
    if ((tag & (kFadeInTagBit | kFadeOutTagBit)) == 0) {
        return;
    }
    const auto found = findEntryOfTag(tag);
    if (found == entries.end()) {
        return;
    }
    struct CallbackDepth {
        int& depth;
        explicit CallbackDepth(int& value) : depth(value) { ++depth; }
        ~CallbackDepth() { --depth; }
    } inCallback(animationCallbackDepth);
    if ((tag & kFadeInTagBit) == 0) {
        removeEntryAtOnce(found);
        return;
    }
    if (found->second.autoHide && !isDestroying) {
        hideEntry(found->first, true, found->second.displayTime);
    }
}

// Timers.

void ToolTip::discardHideTimer(ToolTipEntry& entry) {
    if (!entry.hideTimer) {
        return;
    }
    entry.hideTimer->listener = Weak<TimerEventListener>();
    entry.hideTimer->stop();
    if (entry.hideTimer.get() == firingTimer) {
        retireTimer(std::move(entry.hideTimer));
    } else {
        entry.hideTimer.reset();
    }
}

void ToolTip::retireTimer(std::unique_ptr<Timer> timer) {
    Timer* raw = timer.get();
    retiredTimers.push_back(std::move(timer));
    if (ThreadManager::isInitialized()) {
        ThreadManager::getInstance()->dispatchMainThreadTask(this, kTaskDeleteTimer, raw, false, false);
    }
}

void ToolTip::onTimerElapsed(Timer* timer) {
    // The timer must outlive its own call-back: whatever would delete it hands it to a task.
    firingTimer = timer;
    struct FiringReset {
        Timer*& firing;
        ~FiringReset() { firing = nullptr; }
    } reset{firingTimer};
    const auto found = std::find_if(entries.begin(), entries.end(), [timer](const auto& item) {
        return item.second.balloon->getTag() == timer->getId();
    });
    if (found == entries.end()) {
        return;
    }
    ToolTipEntry& entry = found->second;
    if (entry.animatedHide && canAnimate()) {
        if (!entry.isHiding) {
            entry.isHiding = true;
            startFadeOut(entry);
        }
    } else if (entry.isHiding) {
        stopBalloonAnimation(entry.balloon);
    } else {
        removeEntryAtOnce(found);
    }
}

void ToolTip::runTask(int what, void* parameter) {
    if (what != kTaskDeleteTimer || parameter == nullptr) {
        return;
    }
    const auto found = std::find_if(retiredTimers.begin(), retiredTimers.end(),
                                    [parameter](const std::unique_ptr<Timer>& timer) { return timer.get() == parameter; });
    if (found != retiredTimers.end()) {
        (*found)->listener = Weak<TimerEventListener>();
        retiredTimers.erase(found);
    }
}

}  // namespace brelo
