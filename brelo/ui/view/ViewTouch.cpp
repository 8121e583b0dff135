// Touch handling of the screen view: pointer buttons, the touch target of each touch
// sequence, taps, double taps, multi-finger taps, long presses, drag hand-off and the
// two-finger moves.

#include <algorithm>
#include <cmath>

#include "brelo/engine/SystemClock.h"
#include "brelo/engine/Timer.h"
#include "brelo/input/PointerInformation.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewWindow.h"

namespace brelo {

namespace {

constexpr float kTouchDegreesPerRadian = 180.0f / static_cast<float>(M_PI);

bool hasButton(const PointerPosition& sample, int button) {
    return (sample.flags & (1 << button)) != 0;
}

bool hasPrimary(const PointerPosition& sample) {
    return hasButton(sample, 0);
}

PointerPosition withoutPrimary(PointerPosition sample) {
    sample.flags &= ~View::kPrimaryButtonBit;
    return sample;
}

Vector midpoint(const Vector& a, const Vector& b) {
    return Vector((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
}

// The pen direction of (altitude, azimuth) as a unit vector, altitude from the surface.
void penDirection(float altitude, float azimuth, double out[3]) {
    const double a = altitude / kTouchDegreesPerRadian;
    const double z = azimuth / kTouchDegreesPerRadian;
    out[0] = std::cos(a) * std::cos(z);
    out[1] = std::cos(a) * std::sin(z);
    out[2] = std::sin(a);
}

}  // namespace

void View::pressTouchTarget(const PointerPosition& position, double time, uint64_t count) {
    Component* target = touchTarget.get();
    if (target == nullptr) {
        return;
    }
    Component* root = target->getRoot() != nullptr ? target->getRoot() : target;
    for (const std::unique_ptr<ViewWindow>& window : floatingWindows) {
        Control* control = window->getControl();
        if (control == target || control == root) {
            bringFloatingWindowToFront(window.get());
            break;
        }
    }
    if (Component* current = touchTarget.get()) {
        current->handleTouchPressed(position, time, count);
    }
}

void View::cancelTouchTarget(const PointerPosition& position, double time, uint64_t count) {
    if (Component* target = touchTarget.get()) {
        target->handleTouchCancelled(position, time, count);
    }
}

void View::moveTouchTarget(const PointerPosition& position, double time) {
    if (Component* target = touchTarget.get()) {
        target->handleTouchMoved(position, time);
    }
}

bool View::isMultiFingerTapPending() const {
    return isTapPending && SystemClock::getCurrentTime() - tapStartTime <= kMultiFingerTapInterval;
}

void View::stopLongPressTimer() {
    longPressTimer->stop();
}

void View::abandonTap(double sampleTime, double time) {
    isTapPending = false;
    flushDeferredReleases(sampleTime, time);
}

// Per-pointer handlers.

void View::handlePointerBegin(int slot, const PointerPosition& position, double time) {
    for (int b = 0; b < PointerRecord::kButtonCount; ++b) {
        if (hasButton(position, b)) {
            handlePointerPress(slot, position, static_cast<PointerButtonType>(b), time);
        }
    }
}

void View::releasePointerButtons(int slot, const PointerPosition& position, double time) {
    const PointerPosition stored = storedSample(slot);
    for (int b = PointerRecord::kButtonCount - 1; b >= 0; --b) {
        if (hasButton(stored, b)) {
            handlePointerRelease(slot, position, static_cast<PointerButtonType>(b), time);
        }
    }
}

void View::cancelPointerButtons(int slot, const PointerPosition& position, double time) {
    const PointerPosition stored = storedSample(slot);
    for (int b = PointerRecord::kButtonCount - 1; b >= 0; --b) {
        if (hasButton(stored, b)) {
            handlePointerCancel(slot, position, static_cast<PointerButtonType>(b), time);
        }
    }
}

void View::handlePointerMove(int slot, const PointerPosition& p, int movedCount, double time) {
    const PointerPosition stored = storedSample(slot);
    const int pressesBefore = pressCount;
    for (int b = 0; b < PointerRecord::kButtonCount; ++b) {
        if (hasButton(p, b) && !hasButton(stored, b)) {
            handlePointerPress(slot, p, static_cast<PointerButtonType>(b), time);
        } else if (!hasButton(p, b) && hasButton(stored, b)) {
            handlePointerRelease(slot, p, static_cast<PointerButtonType>(b), time);
        }
    }
    PointerRecord& record = records[static_cast<size_t>(slot)];
    if (hasPrimary(stored) && hasPrimary(p) && pressCount == pressesBefore && isTapPending && tapPressCount > 0) {
        if (time - tapStartTime > kMultiFingerTapInterval ||
            p.position.getDistance(record.tapPressLocation) > kMultiFingerTapSlop) {
            abandonTap(p.time, time);
        }
    }
    const PointerPosition forPointer = withPrimary(p, record.releaseDeferred);
    notifyPointerMoveToPointedTarget(slot, forPointer, time);
    if (slot == primarySlot) {
        updateTouchEnteredComponent(p, time);
    }
    Component* target = touchTarget.get();
    if (target == nullptr) {
        return;
    }
    PointerPosition translated = translatedTo(forPointer, target);
    if (slot == primarySlot && pressCount == 1 && hasPrimary(stored) && hasPrimary(p)) {
        Vector origin;
        target->getAbsolutePosition(origin, nullptr);
        if (handOffDrag(p, time, stored, record.lastEventTime, origin, false)) {
            translated = translatedTo(forPointer, touchTarget.get());
        }
        moveTouchTarget(translated, time);
    } else if (pressCount > 1 && hasPrimary(stored) && hasPrimary(p)) {
        target->handleMultiTouchMoved(translated, time, static_cast<uint64_t>(pressCount));
    }
}

void View::handlePointerUpdate(int slot, const PointerPosition& p, double time) {
    const PointerPosition stored = storedSample(slot);
    for (int b = 0; b < PointerRecord::kButtonCount; ++b) {
        if (hasButton(p, b) && !hasButton(stored, b)) {
            handlePointerPress(slot, p, static_cast<PointerButtonType>(b), time);
        } else if (!hasButton(p, b) && hasButton(stored, b)) {
            handlePointerRelease(slot, p, static_cast<PointerButtonType>(b), time);
        }
    }
    const PointerRecord& record = records[static_cast<size_t>(slot)];
    if (record.active && record.orderIndex >= 0) {
        notifyPointerUpdateToPointedTarget(slot, withPrimary(p, record.releaseDeferred), time);
    }
}

void View::handlePointerScroll(int slot, const PointerPosition& p, const Vector& delta, double time) {
    const PointerPosition stored = storedSample(slot);
    for (int b = 0; b < PointerRecord::kButtonCount; ++b) {
        if (hasButton(p, b) && !hasButton(stored, b)) {
            handlePointerPress(slot, p, static_cast<PointerButtonType>(b), time);
        } else if (!hasButton(p, b) && hasButton(stored, b)) {
            handlePointerRelease(slot, p, static_cast<PointerButtonType>(b), time);
        }
    }
    const PointerRecord& record = records[static_cast<size_t>(slot)];
    if (record.active && record.orderIndex >= 0) {
        notifyPointerScrollToPointedTarget(slot, withPrimary(p, record.releaseDeferred), delta, time);
    }
}

void View::handlePointerPress(int slot, const PointerPosition& p, PointerButtonType button, double time) {
    PointerRecord& record = records[static_cast<size_t>(slot)];
    const bool primary = button == PointerButtonType::First;
    const bool firstPress = primary && pressCount == 0;
    if (firstPress) {
        pressOrigin = p.position;
        primarySlot = slot;
        isMultiTouch = false;
        isLongPressFired = false;
        isDragDecided = false;
        isTapPending = true;
        tapStartTime = 0.0;
        tapPressCount = 0;
        tapReleaseCount = 0;
    }
    if (primary) {
        if (pressCount > 0 && !isMultiTouch) {
            isMultiTouch = true;
            isDragDecided = true;
        }
        stopLongPressTimer();
        record.pressRank = pressCount;
        record.lastPressRank = pressCount;
        ++pressCount;
        if (isTapPending) {
            const int registered = tapPressCount;
            if ((registered >= 1 && time - tapStartTime > kMultiFingerTapInterval) ||
                registered >= kMultiFingerTapMaxPresses) {
                abandonTap(p.time, time);
            } else if (std::isnan(record.tapPressLocation.x) || record.tapPressTime < tapStartTime) {
                if (registered == 0) {
                    tapStartTime = time;
                }
                record.tapPressLocation = p.position;
                record.tapPressTime = time;
                ++tapPressCount;
            } else {
                abandonTap(p.time, time);
            }
        }
    }
    ++buttonPressCount;
    Component* hit = findComponentAt(p, isMultiTouch);
    if (firstHitComponent.get() == nullptr) {
        firstHitComponent = weakOf(hit);
    }
    if (firstPress) {
        Component* first = firstHitComponent.get();
        touchTarget = weakOf(first != nullptr && first->isCapturingPointerAt(p) ? first : hit);
        dragDirection = 0;
        touchEnteredComponent = weakOf(hit);
        ViewWindow* outside = findOutsideTapWindow(p.position);
        outsideTapWindow = weakOf(outside != nullptr ? outside->getControl() : nullptr);
    } else {
        outsideTapWindow = Weak<Component>();
    }

    PointerPosition pressSample = p;
    Component* target = touchTarget.get();
    if (primary && pressCount == 2 && target != nullptr && hit != nullptr && target != hit &&
        target->getPointerPriority() < hit->getPointerPriority() && primarySlot >= 0) {
        // A second finger on a component of higher priority takes the touch sequence.
        PointerPosition reference = storedSample(primarySlot);
        reference.secondPosition = reference.position;
        reference.previousPosition = reference.position;
        reference.time = p.time;
        Component* entered = touchEnteredComponent.get();
        Component* ancestor = findCommonAncestor(entered, hit);
        notifyTouchLeave(entered, reference, time, ancestor);
        touchEnteredComponent = weakOf(hit);
        target->handleTouchCancelled(withoutPrimary(translatedTo(reference, target)), time, 1);
        updateEnteredComponent(hit, p, time);
        touchTarget = weakOf(hit);
        dragDirection = 0;
        pressTouchTarget(withPrimary(translatedTo(reference, hit), true), time, 1);
        notifyTouchEnter(hit, reference, time, ancestor);
        pressSample.secondPosition = p.position;
        pressSample.previousPosition = p.position;
    }
    if (pointedTarget.get() != nullptr) {
        notifyPointerPressToPointedTarget(slot, p, button, time);
    }
    if (!primary) {
        return;
    }
    pressTouchTarget(translatedTo(pressSample, touchTarget.get()), time, static_cast<uint64_t>(pressCount));
    if (firstPress && pressCount == 1) {
        if (Component* entered = touchEnteredComponent.get()) {
            notifyTouchEnter(entered, p, time, nullptr);
        }
    }
    target = touchTarget.get();
    if (allowsLongPress(p) && target != nullptr && !longPressTimer->isRunning() &&
        Timer::getTimerAdapter() != nullptr) {
        double duration = 0.0;
        Component* ancestor = target->findHoldTargetAncestor();
        if (ancestor != nullptr && ancestor->getHoldTime() > 0.0) {
            duration = ancestor->getHoldTime();
        } else if (target->getHoldTime() > 0.0) {
            duration = target->getHoldTime();
        }
        if (duration > 0.0) {
            longPressTimer->setInterval(duration);
            longPressTimer->start();
        }
    }
}

void View::handlePointerRelease(int slot, const PointerPosition& p, PointerButtonType button, double time) {
    PointerRecord& record = records[static_cast<size_t>(slot)];
    const PointerPosition reference = storedSample(slot);
    PointerPosition source = p;
    source.position = reference.position;
    source.previousPosition = reference.previousPosition;
    const int rank = record.lastPressRank;
    const bool primary = button == PointerButtonType::First;
    const int b = static_cast<int>(button);
    if (primary) {
        record.pressRank = -1;
        if (isTapPending) {
            const bool recognised = recognizeMultiFingerTap(slot, p, time);
            if (isTapPending || recognised) {
                return;
            }
        }
    }
    if (primary && slot == primarySlot) {
        updateTouchEnteredComponent(p, time);
        if (Component* entered = touchEnteredComponent.get()) {
            notifyTouchLeave(entered, p, time, nullptr);
            touchEnteredComponent = Weak<Component>();
        }
        if (pressCount == 1 && !isMultiTouch && touchTarget.get() != nullptr) {
            Vector origin;
            touchTarget.get()->getAbsolutePosition(origin, nullptr);
            handOffDrag(p, time, reference, record.lastEventTime, origin, true);
        }
    }
    PointerPosition translated = translatedTo(source, touchTarget.get());
    if (primary) {
        if (Component* target = touchTarget.get()) {
            target->handleTouchReleased(translated, time, static_cast<uint64_t>(pressCount));
        }
    }
    if (pointedTarget.get() != nullptr) {
        notifyPointerReleaseToPointedTarget(slot, p, button, time);
        notifyPointerClickToPointedTarget(slot, p, button, time);
    }
    bool tapped = false;
    if (primary && slot == primarySlot && pressCount == 1 && !isMultiTouch) {
        Component* target = touchTarget.get();
        if (target != nullptr && target == findComponentAt(p, false)) {
            closeOutsideTapWindow(p.position);
            tapped = true;
            if (!isLongPressFired) {
                if (Component* still = touchTarget.get()) {
                    still->onTap(translated, time);
                }
            }
        } else if (target == nullptr) {
            closeOutsideTapWindow(reference.position);
        }
    }
    if (Component* pointed = pointedTarget.get()) {
        if (record.clickTargets[static_cast<size_t>(b)].get() == pointed &&
            time - record.clickTimes[static_cast<size_t>(b)] <= kDoubleTapInterval) {
            notifyPointerDoubleClickToTarget(slot, p, button, time);
            record.clickTargets[static_cast<size_t>(b)] = Weak<Component>();
            record.clickTimes[static_cast<size_t>(b)] = 0.0;
        } else {
            record.clickTargets[static_cast<size_t>(b)] = weakOf(pointed);
            record.clickTimes[static_cast<size_t>(b)] = time;
        }
    } else {
        record.clickTargets[static_cast<size_t>(b)] = Weak<Component>();
        record.clickTimes[static_cast<size_t>(b)] = 0.0;
    }
    if (tapped && !isLongPressFired) {
        Component* target = touchTarget.get();
        if (target != nullptr && lastTapTarget.get() == target && time - lastTapTime <= kDoubleTapInterval) {
            target->onDoubleTap(translated, time);
            lastTapTarget = Weak<Component>();
            lastTapTime = 0.0;
        } else {
            lastTapTarget = weakOf(target);
            lastTapTime = time;
        }
    }
    if (primary) {
        if (primarySlot == slot) {
            primarySlot = -1;
        }
        for (int other = 0; other < kMaxPointers; ++other) {
            PointerRecord& r = records[static_cast<size_t>(other)];
            if (r.orderIndex >= 0 && r.pressRank > rank) {
                --r.pressRank;
                --r.lastPressRank;
                if (r.pressRank == 0) {
                    primarySlot = other;
                }
            }
        }
        pressCount = std::max(pressCount - 1, 0);
        if (pressCount == 0) {
            touchTarget = Weak<Component>();
            dragDirection = 0;
            stopLongPressTimer();
            outsideTapWindow = Weak<Component>();
        }
        isLongPressFired = keepsLongPressState(p, pressCount);
    }
    buttonPressCount = std::max(buttonPressCount - 1, 0);
    if (buttonPressCount == 0) {
        firstHitComponent = Weak<Component>();
    }
}

void View::handlePointerCancel(int slot, const PointerPosition& p, PointerButtonType button, double time) {
    PointerRecord& record = records[static_cast<size_t>(slot)];
    const PointerPosition reference = storedSample(slot);
    PointerPosition source = reference;
    source.secondPosition = p.position;
    source.time = p.time;
    source.pointerId = p.pointerId;
    source = withoutPrimary(source);
    const int rank = record.lastPressRank;
    const bool primary = button == PointerButtonType::First;
    if (primary) {
        record.pressRank = -1;
        if (isTapPending && (time - tapStartTime > kMultiFingerTapInterval || !std::isnan(record.tapPressLocation.x))) {
            abandonTap(p.time, time);
        }
    }
    if (primary && slot == primarySlot) {
        updateTouchEnteredComponent(p, time);
        if (Component* entered = touchEnteredComponent.get()) {
            notifyTouchLeave(entered, p, time, nullptr);
            touchEnteredComponent = Weak<Component>();
        }
    }
    if (primary) {
        if (Component* target = touchTarget.get()) {
            target->handleTouchCancelled(translatedTo(source, target), time, static_cast<uint64_t>(pressCount));
        }
    }
    if (pointedTarget.get() != nullptr) {
        notifyPointerCancelToPointedTarget(slot, p, button, time);
    }
    if (primary) {
        if (primarySlot == slot) {
            primarySlot = -1;
        }
        for (int other = 0; other < kMaxPointers; ++other) {
            PointerRecord& r = records[static_cast<size_t>(other)];
            if (r.orderIndex >= 0 && r.pressRank > rank) {
                --r.pressRank;
                --r.lastPressRank;
                if (r.pressRank == 0) {
                    primarySlot = other;
                }
            }
        }
        pressCount = std::max(pressCount - 1, 0);
        if (pressCount == 0) {
            touchTarget = Weak<Component>();
            dragDirection = 0;
            stopLongPressTimer();
            outsideTapWindow = Weak<Component>();
            isLongPressFired = false;
        } else {
            isLongPressFired = keepsLongPressState(p, pressCount);
        }
    }
    buttonPressCount = std::max(buttonPressCount - 1, 0);
    if (buttonPressCount == 0) {
        firstHitComponent = Weak<Component>();
    }
}

// Multi-finger taps.

bool View::recognizeMultiFingerTap(int slot, const PointerPosition& p, double time) {
    if (!isTapPending || tapStartTime == 0.0 || tapPressCount == 0) {
        return false;
    }
    PointerRecord& record = records[static_cast<size_t>(slot)];
    bool abandoned = time - tapStartTime > kMultiFingerTapInterval;
    if (!abandoned) {
        record.tapReleaseLocation = p.position;
        record.tapReleaseTime = time;
        ++tapReleaseCount;
        abandoned = !(p.position.getDistance(record.tapPressLocation) <= kMultiFingerTapSlop) || tapPressCount < 2;
    }
    if (abandoned) {
        abandonTap(p.time, time);
        return false;
    }
    if (tapPressCount != tapReleaseCount) {
        record.releaseDeferred = true;
        return false;
    }
    isTapPending = false;
    std::vector<int> taking;
    for (int s = 0; s < kMaxPointers; ++s) {
        const PointerRecord& r = records[static_cast<size_t>(s)];
        if (r.active && !std::isnan(r.tapPressLocation.x) && r.tapPressTime >= tapStartTime) {
            taking.push_back(s);
        }
    }
    for (int s : taking) {
        PointerRecord& r = records[static_cast<size_t>(s)];
        if (r.orderIndex >= 0) {
            positions[static_cast<size_t>(r.orderIndex)].flags &= ~kPrimaryButtonBit;
        } else {
            r.lastPosition.flags &= ~kPrimaryButtonBit;
        }
    }
    const size_t limit = std::min<size_t>(static_cast<size_t>(std::min(tapReleaseCount, kMaxPointers)), taking.size());
    for (size_t i = 0; i < limit; ++i) {
        const int s = taking[i];
        PointerRecord& r = records[static_cast<size_t>(s)];
        PointerPosition sample = s == slot ? p : (r.orderIndex >= 0 ? positions[static_cast<size_t>(r.orderIndex)]
                                                                    : r.endPosition);
        sample = withoutPrimary(sample);
        sample.time = p.time;
        handlePointerCancel(s, sample, PointerButtonType::First, time);
        if (r.orderIndex < 0) {
            if (Component* pointed = pointedTarget.get()) {
                notifyPointerLeave(pointed, s, sample, time, nullptr);
            }
        }
        r.releaseDeferred = false;
    }
    touchTarget = Weak<Component>();
    primarySlot = -1;
    outsideTapWindow = Weak<Component>();
    if (tapPressCount == 2) {
        onGestureTouch(kTwoFingerTap);
    } else if (tapPressCount == 3) {
        onGestureTouch(kThreeFingerTap);
    }
    return true;
}

void View::flushDeferredReleases(double sampleTime, double time) {
    if (tapReleaseCount == 0) {
        return;
    }
    for (int s = 0; s < kMaxPointers; ++s) {
        PointerRecord& r = records[static_cast<size_t>(s)];
        if (!r.active || !r.releaseDeferred) {
            continue;
        }
        r.releaseDeferred = false;
        PointerPosition sample = r.orderIndex >= 0 ? positions[static_cast<size_t>(r.orderIndex)] : r.endPosition;
        sample.time = sampleTime;
        handlePointerRelease(s, sample, PointerButtonType::First, time);
        if (r.orderIndex < 0) {
            if (Component* pointed = pointedTarget.get()) {
                notifyPointerLeave(pointed, s, sample, time, nullptr);
            }
        }
    }
}

void View::updateTouchEnteredComponent(const PointerPosition& p, double time) {
    Component* target = touchTarget.get();
    Component* candidate = nullptr;
    if (target != nullptr && isDragDecided && (dragDirection != 0 || target->getDragDirections() != 0)) {
        candidate = target;
    } else {
        candidate = findComponentAt(p, isMultiTouch);
        if (isMultiTouch && target != nullptr && candidate != nullptr &&
            target->getPointerPriority() > candidate->getPointerPriority()) {
            candidate = target;
        }
    }
    Component* old = touchEnteredComponent.get();
    if (candidate == old) {
        return;
    }
    Component* ancestor = findCommonAncestor(old, candidate);
    notifyTouchLeave(old, p, time, ancestor);
    touchEnteredComponent = weakOf(candidate);
    notifyTouchEnter(candidate, p, time, ancestor);
}

bool View::handOffDrag(const PointerPosition& p, double time, const PointerPosition& pressSample,
                       double lastEventTime, Vector& origin, bool keepEnteredComponents) {
    Component* target = touchTarget.get();
    if (target == nullptr || isDragDecided || target->getDragHandOffMode() == Component::kDragHandOffKeep ||
        target->getScrollableDirections() != 0) {
        return false;
    }
    const Vector d = p.position - pressOrigin;
    if (d.getLength() <= kDragHandOffSlop) {
        return false;
    }
    const int direction = std::fabs(d.x) > std::fabs(d.y) ? kDragHorizontal : kDragVertical;
    if ((target->getDragDirections() & direction) != 0) {
        isDragDecided = true;
        return false;
    }
    Component* scroller = target->findScrollableAncestor(direction);
    if (scroller == nullptr) {
        return false;
    }
    if (!keepEnteredComponents) {
        if (Component* entered = touchEnteredComponent.get()) {
            notifyTouchLeave(entered, p, time, scroller);
            touchEnteredComponent = weakOf(scroller);
        }
    }
    PointerPosition cancelled = withoutPrimary(p);
    cancelled.position = cancelled.position - origin;
    cancelled.secondPosition = cancelled.secondPosition - origin;
    cancelled.previousPosition = cancelled.previousPosition - origin;
    target->handleTouchCancelled(cancelled, time, 1);
    if (!keepEnteredComponents) {
        updateEnteredComponent(scroller, p, time);
    }
    touchTarget = weakOf(scroller);
    scroller->getAbsolutePosition(origin, nullptr);
    dragDirection = direction;
    pressTouchTarget(translatedTo(pressSample, scroller), time, 1);
    isDragDecided = true;
    return true;
}

// Two-finger moves.

void View::handleTwoPointerMove(const PointerInformation& info, const std::array<int, kMaxPointers>& map,
                                int order0, int order1, double time) {
    twoPointerMove(info, map, order0, order1, time, true);
}

void View::handleOnePointerOfTwoMove(const PointerInformation& info, const std::array<int, kMaxPointers>& map,
                                     int order0, int order1, double time) {
    twoPointerMove(info, map, order0, order1, time, false);
}

void View::twoPointerMove(const PointerInformation& info, const std::array<int, kMaxPointers>& map, int order0,
                          int order1, double time, bool bothInBatch) {
    if (bothInBatch && (order0 == -1 || order1 == -1)) {
        return;
    }
    if (!bothInBatch) {
        // The finger that did not move is found by its press rank.
        const int missingRank = order0 == -1 ? 0 : 1;
        int found = -1;
        for (int k = 0; k < pointerCount; ++k) {
            const PointerRecord& r = records[static_cast<size_t>(slotOfOrder[static_cast<size_t>(k)])];
            if (r.pressRank == missingRank && hasPrimary(positions[static_cast<size_t>(k)])) {
                found = k;
                break;
            }
        }
        if (found == -1) {
            return;
        }
        (order0 == -1 ? order0 : order1) = found;
    }
    Component* target = touchTarget.get();
    Vector origin;
    if (target != nullptr) {
        target->getAbsolutePosition(origin, nullptr);
    }
    const auto sampleOf = [&](int order) {
        const int index = map[static_cast<size_t>(order)];
        return index != -1 ? info.get(index) : positions[static_cast<size_t>(order)];
    };
    const PointerPosition new0 = sampleOf(order0);
    const PointerPosition new1 = sampleOf(order1);
    const Vector old0 = positions[static_cast<size_t>(order0)].position;
    const Vector old1 = positions[static_cast<size_t>(order1)].position;
    for (int order : {order0, order1}) {
        if (map[static_cast<size_t>(order)] != -1) {
            positions[static_cast<size_t>(order)] = sampleOf(order);
            records[static_cast<size_t>(slotOfOrder[static_cast<size_t>(order)])].lastEventTime = time;
        }
    }
    const auto fingerSample = [&origin](const PointerPosition& now, const Vector& before) {
        PointerPosition sample = now;
        sample.previousPosition = before;
        sample.position = sample.position - origin;
        sample.secondPosition = sample.secondPosition - origin;
        sample.previousPosition = sample.previousPosition - origin;
        return sample;
    };
    const PointerPosition finger0 = fingerSample(new0, old0);
    const PointerPosition finger1 = fingerSample(new1, old1);

    PointerPosition centre;
    centre.position = midpoint(new0.position, new1.position) - origin;
    centre.secondPosition = midpoint(new0.secondPosition, new1.secondPosition) - origin;
    centre.previousPosition = midpoint(old0, old1) - origin;
    centre.pressure = (new0.pressure + new1.pressure) * 0.5f;
    double d0[3];
    double d1[3];
    penDirection(new0.altitude, new0.orientation, d0);
    penDirection(new1.altitude, new1.orientation, d1);
    const double x = (d0[0] + d1[0]) * 0.5;
    const double y = (d0[1] + d1[1]) * 0.5;
    const double z = (d0[2] + d1[2]) * 0.5;
    centre.altitude = static_cast<float>(std::atan2(z, std::hypot(x, y))) * kTouchDegreesPerRadian;
    centre.orientation = static_cast<float>(std::atan2(y, x)) * kTouchDegreesPerRadian;
    const float roll0 = new0.spareValue / kTouchDegreesPerRadian;
    const float roll1 = new1.spareValue / kTouchDegreesPerRadian;
    centre.spareValue =
        std::atan2(std::sin(roll0) + std::sin(roll1), std::cos(roll0) + std::cos(roll1)) * kTouchDegreesPerRadian;
    centre.time = std::max(new0.time, new1.time);
    centre.penEnd = std::max(new0.penEnd, new1.penEnd);
    centre.device = std::max(new0.device, new1.device);
    centre.flags = new0.flags | new1.flags;
    centre.pointerId = -1;

    const bool close = new0.position.getDistance(new1.position) < kTwoFingerCloseDistance ||
                       old0.getDistance(old1) < kTwoFingerCloseDistance;
    const Vector nowLine = new0.position - new1.position;
    const Vector oldLine = old0 - old1;
    const float angle = std::atan2(nowLine.y, nowLine.x) * kTouchDegreesPerRadian -
                        std::atan2(oldLine.y, oldLine.x) * kTouchDegreesPerRadian;
    if (target == nullptr) {
        return;
    }
    if (angle != 0.0f) {
        target->handleTwoFingerRotated(angle, midpoint(old0, old1) - origin, time, close);
    }
    if (Component* still = touchTarget.get()) {
        still->handleTwoFingerTouchMoved(finger0, finger1, time, close);
    }
    if (Component* still = touchTarget.get()) {
        still->handleTwoFingerCenterMoved(centre, time, close);
    }
}

// Long press.

void View::onTimerElapsed(Timer* timer) {
    if (timer == nullptr || timer->getId() != kLongPressTimerId) {
        return;
    }
    if (pressCount == 1 && !isMultiTouch && !isLongPressFired) {
        handleLongPressTimer();
    }
}

void View::handleLongPressTimer() {
    Component* target = touchTarget.get();
    if (target == nullptr || primarySlot < 0) {
        isLongPressFired = false;
        return;
    }
    PointerPosition sample = storedSample(primarySlot);
    sample.time = SystemClock::getEventTime();
    Vector origin;
    target->getAbsolutePosition(origin, nullptr);
    const bool inside = target->containsRelativePoint(sample.position - origin);
    Component* ancestor = target->findHoldTargetAncestor();
    auto* handOver = dynamic_cast<Control*>(ancestor);
    if (inside && ancestor != nullptr) {
        if (handOver != nullptr) {
            handOver->beginLongPressHandOver();
        }
        const double now = SystemClock::getCurrentTime();
        if (Component* entered = touchEnteredComponent.get()) {
            notifyTouchLeave(entered, sample, now, ancestor);
        }
        target->handleTouchCancelled(withoutPrimary(translatedTo(sample, target)), now, 1);
        updateEnteredComponent(ancestor, sample, now);
        touchEnteredComponent = weakOf(ancestor);
        touchTarget = weakOf(ancestor);
        pressTouchTarget(translatedTo(sample, ancestor), now, 1);
    }
    if (inside) {
        if (Component* receiver = touchTarget.get()) {
            PointerPosition local = translatedTo(sample, receiver);
            local.previousPosition = local.position;
            receiver->handleTouchRetargeted(local, SystemClock::getCurrentTime());
        }
        if (handOver != nullptr) {
            handOver->endLongPressHandOver();
        }
    }
    isLongPressFired = true;
}

}  // namespace brelo
