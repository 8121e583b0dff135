// Pointer tracking and delivery of the screen view: the ten pointer slots, the six batch
// operations, the pointed target and the component chains events travel along.

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "brelo/engine/SystemClock.h"
#include "brelo/input/PointerInformation.h"
#include "brelo/ui/view/View.h"
#include "brelo/ui/view/ViewWindow.h"

namespace brelo {

namespace {

PointerPosition offsetSample(const PointerPosition& sample, const Vector& offset) {
    PointerPosition moved = sample;
    moved.position = sample.position - offset;
    moved.secondPosition = sample.secondPosition - offset;
    moved.previousPosition = sample.previousPosition - offset;
    return moved;
}

bool isViewItself(const Component* component) {
    const ComponentView* view = component->getView();
    return view != nullptr && const_cast<ComponentView*>(view)->getComponent() == component;
}

// Runs the given action once when the scope ends, on every path.
template <typename F>
class PointerBatchGuard {
public:
    explicit PointerBatchGuard(F action) : action(std::move(action)) {}
    PointerBatchGuard(const PointerBatchGuard&) = delete;
    PointerBatchGuard& operator=(const PointerBatchGuard&) = delete;
    ~PointerBatchGuard() { action(); }

private:
    F action;
};

}  // namespace

// Samples.

PointerPosition View::storedSample(int slot) const {
    const PointerRecord& record = records[static_cast<size_t>(slot)];
    if (record.orderIndex >= 0) {
        return getPointerPosition(positions.data(), record.orderIndex);
    }
    return record.lastPosition;
}

PointerPosition View::translatedTo(const PointerPosition& sample, Component* target) const {
    if (target == nullptr) {
        return sample;
    }
    Vector origin;
    target->getAbsolutePosition(origin, nullptr);
    return offsetSample(sample, origin);
}

PointerPosition View::withPrimary(PointerPosition sample, bool on) const {
    if (on) {
        sample.flags |= kPrimaryButtonBit;
    }
    return sample;
}

bool View::sampleForSlot(int slot, const PointerPosition* argument, PointerPosition& out) const {
    const PointerRecord& record = records[static_cast<size_t>(slot)];
    if (!record.active) {
        return false;
    }
    if (record.orderIndex >= 0) {
        const PointerPosition& stored = positions[static_cast<size_t>(record.orderIndex)];
        out = argument != nullptr && argument->pointerId == stored.pointerId ? *argument : stored;
        return true;
    }
    if (record.releaseDeferred) {
        out = withPrimary(record.endPosition, true);
        return true;
    }
    return false;
}

// Id matching and the batches.

int View::matchPointerIds(const PointerInformation& info, int count, int expectedCount,
                          const std::array<PointerPosition, kMaxPointers>& known,
                          std::array<int, kMaxPointers>& out) const {
    out.fill(-1);
    if (count == 1 && expectedCount == 1 && info.getCount() == 1 && info.get(0).pointerId == known[0].pointerId) {
        out[0] = 0;
        return 1;
    }
    int matched = 0;
    const int limit = std::min(count, kMaxPointers);
    for (int i = 0; i < info.getCount(); ++i) {
        const int id = info.get(i).pointerId;
        if (id == -1) {
            continue;
        }
        for (int order = 0; order < limit; ++order) {
            if (known[static_cast<size_t>(order)].pointerId == id) {
                out[static_cast<size_t>(order)] = i;
                ++matched;
                break;
            }
        }
    }
    return matched;
}

void View::finishBatch() {
    if (cancelRequested) {
        cancelRequested = false;
        cancelCurrentPointers();
    }
}

void View::beginPointers(const PointerInformation& info, double time) {
    const bool newGesture = begunCount == 0;
    if (newGesture) {
        cancelRequested = false;
        pointingSlot = 0;
        slotOfOrder.fill(-1);
        for (PointerRecord& record : records) {
            record.reset();
        }
        pointerCount = 0;
        pressCount = 0;
        buttonPressCount = 0;
    }
    begunCount += info.getCount();
    for (int i = 0; i < info.getCount() && !cancelRequested; ++i) {
        const PointerPosition p = info.get(i);
        if (p.pointerId == -1) {
            continue;
        }
        if (pointerCount >= kMaxPointers) {
            if (isTapPending) {
                abandonTap(p.time, time);
            }
            continue;
        }
        const int order = pointerCount;
        int slot = order;
        if (records[static_cast<size_t>(slot)].orderIndex != -1) {
            for (slot = 0; slot < kMaxPointers && records[static_cast<size_t>(slot)].orderIndex != -1; ++slot) {
            }
        }
        PointerRecord& record = records[static_cast<size_t>(slot)];
        if (record.active && isTapPending && tapStartTime <= record.lastEventTime) {
            abandonTap(p.time, time);
        }
        positions[static_cast<size_t>(order)] = p;
        slotOfOrder[static_cast<size_t>(order)] = slot;
        record.reset();
        record.active = true;
        record.beginPositionTime = p.time;
        record.orderIndex = order;
        record.lastEventTime = time;
        ++pointerCount;
        if (newGesture && i == 0) {
            pointedTarget = weakOf(findComponentAt(p, false));
        }
        InFlightScope scope(record, &p);
        if (Component* pointed = pointedTarget.get()) {
            notifyPointerEnter(pointed, slot, p, time, nullptr);
        }
        handlePointerBegin(slot, p, time);
    }
    finishBatch();
}

void View::movePointers(const PointerInformation& info, double time) {
    std::array<int, kMaxPointers> map{};
    const int matched = matchPointerIds(info, pointerCount, begunCount, positions, map);
    const int pressesBefore = pressCount;
    int order0 = -1;
    int order1 = -1;
    int last = pointerCount - 1;
    for (int k = 0; k < pointerCount; ++k) {
        if (map[static_cast<size_t>(k)] == -1) {
            continue;
        }
        const PointerPosition p = info.get(map[static_cast<size_t>(k)]);
        const int slot = slotOfOrder[static_cast<size_t>(k)];
        PointerRecord& record = records[static_cast<size_t>(slot)];
        {
            InFlightScope scope(record, &p);
            if (slot == pointingSlot) {
                updatePointedTarget(p, time);
            }
            handlePointerMove(slot, p, matched, time);
        }
        if (record.pressRank == 0) {
            order0 = k;
        } else if (record.pressRank == 1) {
            order1 = k;
        }
        if (cancelRequested) {
            last = k;
            break;
        }
    }
    if (pressCount == pressesBefore && pointerCount > 1 && pressCount > 1 && matched > 0 && !cancelRequested) {
        if (Component* target = touchTarget.get()) {
            target->handleTwoFingerTouchBegan();
        }
        if (order0 != -1 && order1 != -1) {
            handleTwoPointerMove(info, map, order0, order1, time);
        } else if (order0 != -1 || order1 != -1) {
            handleOnePointerOfTwoMove(info, map, order0, order1, time);
        }
    }
    for (int k = 0; k <= last && k < pointerCount; ++k) {
        if (map[static_cast<size_t>(k)] == -1) {
            continue;
        }
        positions[static_cast<size_t>(k)] = info.get(map[static_cast<size_t>(k)]);
        records[static_cast<size_t>(slotOfOrder[static_cast<size_t>(k)])].lastEventTime = time;
    }
    finishBatch();
}

void View::updatePointers(const PointerInformation& info, double time) {
    std::array<int, kMaxPointers> map{};
    matchPointerIds(info, pointerCount, begunCount, positions, map);
    for (int k = 0; k < pointerCount && !cancelRequested; ++k) {
        if (map[static_cast<size_t>(k)] == -1) {
            continue;
        }
        const PointerPosition p = info.get(map[static_cast<size_t>(k)]);
        const int slot = slotOfOrder[static_cast<size_t>(k)];
        {
            InFlightScope scope(records[static_cast<size_t>(slot)], &p);
            handlePointerUpdate(slot, p, time);
        }
        positions[static_cast<size_t>(k)] = p;
        records[static_cast<size_t>(slot)].lastEventTime = time;
    }
    finishBatch();
}

void View::scrollPointers(const PointerInformation& info, const Vector& delta, double time) {
    std::array<int, kMaxPointers> map{};
    matchPointerIds(info, pointerCount, begunCount, positions, map);
    for (int k = 0; k < pointerCount && !cancelRequested; ++k) {
        if (map[static_cast<size_t>(k)] == -1) {
            continue;
        }
        const PointerPosition p = info.get(map[static_cast<size_t>(k)]);
        const int slot = slotOfOrder[static_cast<size_t>(k)];
        {
            InFlightScope scope(records[static_cast<size_t>(slot)], &p);
            if (slot == pointingSlot) {
                updatePointedTarget(p, time);
            }
            handlePointerScroll(slot, p, delta, time);
        }
        positions[static_cast<size_t>(k)] = p;
        records[static_cast<size_t>(slot)].lastEventTime = time;
    }
    finishBatch();
}

void View::endPointers(const PointerInformation& info, double time) {
    endOrCancelPointers(info, time, false);
}

void View::cancelPointers(const PointerInformation& info, double time) {
    endOrCancelPointers(info, time, true);
}

void View::endOrCancelPointers(const PointerInformation& info, double time, bool cancel) {
    const int n = info.getCount();
    begunCount = std::max(begunCount - n, 0);
    std::array<int, kMaxPointers> map{};
    matchPointerIds(info, pointerCount, begunCount + n, positions, map);
    std::array<bool, kMaxPointers> processed{};
    PointerBatchGuard guard([this, &map, &processed, time] {
        // Pointers a cancellation stopped the loop before stay tracked, so that the
        // cancellation that follows reaches them with their buttons and leaves.
        const bool cancelling = cancelRequested;
        int ended = 0;
        for (int k = 0; k < kMaxPointers; ++k) {
            if (map[static_cast<size_t>(k)] != -1 && !processed[static_cast<size_t>(k)]) {
                map[static_cast<size_t>(k)] = -1;
            }
            if (map[static_cast<size_t>(k)] != -1) {
                ++ended;
            }
        }
        pointerCount = std::max(pointerCount - ended, 0);
        if (cancelling) {
            cancelRequested = false;
            removeEndedPointers(map, time, false);
            cancelCurrentPointers();
        } else {
            removeEndedPointers(map, time, true);
        }
    });
    for (int k = 0; k < pointerCount && !cancelRequested; ++k) {
        if (map[static_cast<size_t>(k)] == -1) {
            continue;
        }
        const PointerPosition p = info.get(map[static_cast<size_t>(k)]);
        const int slot = slotOfOrder[static_cast<size_t>(k)];
        PointerRecord& record = records[static_cast<size_t>(slot)];
        {
            InFlightScope scope(record, &p);
            if (slot == pointingSlot) {
                updatePointedTarget(p, time);
            }
            if (cancel) {
                cancelPointerButtons(slot, p, time);
            } else {
                releasePointerButtons(slot, p, time);
            }
            Component* pointed = pointedTarget.get();
            if (pointed != nullptr && (cancel || !record.releaseDeferred)) {
                notifyPointerLeave(pointed, slot, p, time, nullptr);
            }
        }
        record.endPosition = p;
        record.lastPosition = positions[static_cast<size_t>(k)];
        record.orderIndex = -1;
        processed[static_cast<size_t>(k)] = true;
    }
}

void View::removeEndedPointers(const std::array<int, kMaxPointers>& orderMap, double time, bool notify) {
    for (int n = kMaxPointers - 1; n >= 0; --n) {
        if (orderMap[static_cast<size_t>(n)] == -1) {
            continue;
        }
        const int removedSlot = slotOfOrder[static_cast<size_t>(n)];
        if (removedSlot == pointingSlot) {
            pointingSlot = -1;
        }
        if (removedSlot >= 0 && records[static_cast<size_t>(removedSlot)].orderIndex == n) {
            records[static_cast<size_t>(removedSlot)].orderIndex = -1;
        }
        for (int i = n; i < kMaxPointers - 1; ++i) {
            positions[static_cast<size_t>(i)] = positions[static_cast<size_t>(i + 1)];
            slotOfOrder[static_cast<size_t>(i)] = slotOfOrder[static_cast<size_t>(i + 1)];
        }
        positions[kMaxPointers - 1] = PointerPosition();
        slotOfOrder[kMaxPointers - 1] = -1;
        for (int i = n; i < kMaxPointers; ++i) {
            const int moved = slotOfOrder[static_cast<size_t>(i)];
            if (moved != -1 && i < pointerCount) {
                records[static_cast<size_t>(moved)].orderIndex = i;
            }
        }
    }
    if (pointerCount == 0) {
        pointedTarget = Weak<Component>();
    }
    if (!notify) {
        return;
    }
    begunCount = std::max(begunCount, pointerCount);
    if (pointerCount == 0 || pointingSlot != -1) {
        return;
    }
    int elected = -1;
    double earliest = 0.0;
    for (int slot = 0; slot < kMaxPointers; ++slot) {
        const PointerRecord& record = records[static_cast<size_t>(slot)];
        if (!record.active || (record.orderIndex < 0 && !record.releaseDeferred)) {
            continue;
        }
        // The earliest non-zero begin time wins; a candidate without one yields to any other.
        if (elected == -1 || earliest == 0.0 ||
            (record.beginPositionTime != 0.0 && record.beginPositionTime < earliest)) {
            elected = slot;
            earliest = record.beginPositionTime;
        }
    }
    if (elected != -1) {
        pointingSlot = elected;
        const PointerRecord& record = records[static_cast<size_t>(elected)];
        const PointerPosition sample = record.orderIndex < 0 ? record.endPosition
                                                             : positions[static_cast<size_t>(record.orderIndex)];
        updatePointedTarget(sample, time);
        return;
    }
    for (int slot = kMaxPointers - 1; slot >= 0; --slot) {
        PointerPosition sample;
        Component* pointed = pointedTarget.get();
        if (pointed != nullptr && sampleForSlot(slot, nullptr, sample)) {
            notifyPointerLeave(pointed, slot, sample, time, nullptr);
        }
    }
    pointedTarget = Weak<Component>();
}

void View::cancelCurrentPointers() {
    if (cancelRequested || cancelling) {
        return;
    }
    for (const PointerRecord& record : records) {
        if (record.currentPosition != nullptr) {
            cancelRequested = true;
            return;
        }
    }
    PointerInformation list;
    for (int slot = 0; slot < kMaxPointers; ++slot) {
        const PointerRecord& record = records[static_cast<size_t>(slot)];
        if (record.orderIndex < 0) {
            continue;
        }
        PointerPosition sample = positions[static_cast<size_t>(record.orderIndex)];
        sample.flags &= ~kButtonBits;
        sample.time = SystemClock::getEventTime();
        list.add(sample);
    }
    if (list.getCount() == 0) {
        begunCount = 0;
        return;
    }
    cancelling = true;
    PointerBatchGuard guard([this] { cancelling = false; });
    cancelPointers(list, SystemClock::getCurrentTime());
    begunCount = 0;
}

void View::resetPointers() {
    positions.fill(PointerPosition());
    slotOfOrder.fill(-1);
    for (PointerRecord& record : records) {
        record.reset();
    }
    pointerCount = 0;
    pressCount = 0;
    begunCount = 0;
    pointingSlot = -1;
    pointedTarget = Weak<Component>();
    cancelRequested = false;
    cancelling = false;
    touchTarget = Weak<Component>();
    touchEnteredComponent = Weak<Component>();
    dragDirection = 0;
    pressOrigin = Vector();
    primarySlot = -1;
    lastTapTarget = Weak<Component>();
    lastTapTime = 0.0;
    isLongPressFired = false;
    isMultiTouch = false;
    isTapPending = false;
    tapStartTime = 0.0;
    tapPressCount = 0;
    tapReleaseCount = 0;
    outsideTapWindow = Weak<Component>();
    firstHitComponent = Weak<Component>();
    buttonPressCount = 0;
}

// Component chains.

void View::buildComponentChain(Component* target, std::vector<Component*>& chain, std::vector<Vector>& offsets) {
    chain.clear();
    offsets.clear();
    for (Component* c = target; c != nullptr; c = c->getParent()) {
        chain.push_back(c);
        const bool scrolls = c->isScrollableContainer();
        const Vector scroll = scrolls ? c->getContainerScrollOffset() : Vector();
        const Vector content = c->isContainer() ? c->getContentOffset() : Vector();
        const float degrees = c->getRotation();
        const float radians = degrees * static_cast<float>(M_PI) / 180.0f;
        const float cosine = std::cos(radians);
        const float sine = std::sin(radians);
        for (Vector& offset : offsets) {
            if (scrolls) {
                offset = offset - scroll;
            }
            offset = offset + content + c->getPivot();
            if (degrees != 0.0f) {
                offset = Vector(offset.x * cosine - offset.y * sine, offset.y * cosine + offset.x * sine);
            }
            offset = offset + c->getPosition();
        }
        offsets.push_back(isViewItself(c) ? Vector() : c->getPosition());
    }
}

void View::notifyFromTargetToRoot(Component* target, int slot, const PointerPosition& position, double time,
                                  Component* stop, const Notification& notification) {
    if (target == nullptr || (stop != nullptr && target->isContainer() && target->isAncestorOf(stop))) {
        return;
    }
    std::vector<Component*> chain;
    std::vector<Vector> offsets;
    buildComponentChain(target, chain, offsets);
    for (size_t i = 0; i < chain.size(); ++i) {
        if (chain[i] == stop) {
            break;
        }
        if (!notification(chain[i], slot, offsetSample(position, offsets[i]), time)) {
            break;
        }
    }
}

void View::notifyFromRootToTarget(Component* target, int slot, const PointerPosition& position, double time,
                                  Component* stop, const Notification& notification) {
    if (target == nullptr || (stop != nullptr && target->isContainer() && target->isAncestorOf(stop))) {
        return;
    }
    std::vector<Component*> chain;
    std::vector<Vector> offsets;
    buildComponentChain(target, chain, offsets);
    size_t begin = chain.size();
    if (stop != nullptr) {
        auto found = std::find(chain.begin(), chain.end(), stop);
        if (found == chain.end()) {
            return;
        }
        begin = static_cast<size_t>(found - chain.begin());
    }
    for (size_t i = begin; i-- > 0;) {
        if (!notification(chain[i], slot, offsetSample(position, offsets[i]), time)) {
            break;
        }
    }
}

Component* View::findCommonAncestor(Component* a, Component* b) {
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    std::unordered_set<Component*> ancestorsOfA;
    for (Component* c = a; c != nullptr; c = c->getParent()) {
        ancestorsOfA.insert(c);
    }
    for (Component* c = b; c != nullptr; c = c->getParent()) {
        if (ancestorsOfA.count(c) != 0) {
            return c;
        }
    }
    return nullptr;
}

void View::notifyPointerEnter(Component* target, int slot, const PointerPosition& position, double time,
                              Component* stop) {
    notifyFromRootToTarget(target, slot, position, time, stop,
                           [](Component* c, int s, const PointerPosition& p, double t) {
                               c->handlePointerEntered(s, p, t);
                               return true;
                           });
}

void View::notifyPointerLeave(Component* target, int slot, const PointerPosition& position, double time,
                              Component* stop) {
    notifyFromTargetToRoot(target, slot, position, time, stop,
                           [](Component* c, int s, const PointerPosition& p, double t) {
                               c->handlePointerExited(s, p, t);
                               return true;
                           });
}

void View::notifyTouchEnter(Component* target, const PointerPosition& position, double time, Component* stop) {
    notifyFromRootToTarget(target, 0, position, time, stop, [](Component* c, int, const PointerPosition& p, double t) {
        c->handleTouchEntered(p, t);
        return true;
    });
}

void View::notifyTouchLeave(Component* target, const PointerPosition& position, double time, Component* stop) {
    notifyFromTargetToRoot(target, 0, position, time, stop, [](Component* c, int, const PointerPosition& p, double t) {
        c->handleTouchExited(p, t);
        return true;
    });
}

void View::notifyPointerPressToPointedTarget(int slot, const PointerPosition& position, PointerButtonType button,
                                             double time) {
    notifyFromRootToTarget(pointedTarget.get(), slot, position, time, nullptr,
                           [button](Component* c, int s, const PointerPosition& p, double t) {
                               c->handlePointerPressed(s, p, button, t);
                               return true;
                           });
}

void View::notifyPointerReleaseToPointedTarget(int slot, const PointerPosition& position, PointerButtonType button,
                                               double time) {
    notifyFromTargetToRoot(pointedTarget.get(), slot, position, time, nullptr,
                           [button](Component* c, int s, const PointerPosition& p, double t) {
                               c->handlePointerReleased(s, p, button, t);
                               return true;
                           });
}

void View::notifyPointerClickToPointedTarget(int slot, const PointerPosition& position, PointerButtonType button,
                                             double time) {
    notifyFromRootToTarget(pointedTarget.get(), slot, position, time, nullptr,
                           [button](Component* c, int s, const PointerPosition& p, double t) {
                               c->handlePointerClicked(s, p, button, t);
                               return true;
                           });
}

void View::notifyPointerDoubleClickToTarget(int slot, const PointerPosition& position, PointerButtonType button,
                                            double time) {
    notifyFromRootToTarget(pointedTarget.get(), slot, position, time, nullptr,
                           [button](Component* c, int s, const PointerPosition& p, double t) {
                               c->handlePointerDoubleClicked(s, p, button, t);
                               return true;
                           });
}

void View::notifyPointerCancelToPointedTarget(int slot, const PointerPosition& position, PointerButtonType button,
                                              double time) {
    notifyFromRootToTarget(pointedTarget.get(), slot, position, time, nullptr,
                           [button](Component* c, int s, const PointerPosition& p, double t) {
                               c->handlePointerCancelled(s, p, button, t);
                               return true;
                           });
}

void View::notifyPointerMoveToPointedTarget(int slot, const PointerPosition& position, double time) {
    notifyFromRootToTarget(pointedTarget.get(), slot, position, time, nullptr,
                           [](Component* c, int s, const PointerPosition& p, double t) {
                               c->handlePointerMoved(s, p, t);
                               return true;
                           });
}

void View::notifyPointerUpdateToPointedTarget(int slot, const PointerPosition& position, double time) {
    notifyFromTargetToRoot(pointedTarget.get(), slot, position, time, nullptr,
                           [](Component* c, int s, const PointerPosition& p, double t) {
                               c->handlePointerUpdated(s, p, t);
                               return true;
                           });
}

void View::notifyPointerScrollToPointedTarget(int slot, const PointerPosition& position, const Vector& delta,
                                              double time) {
    notifyFromTargetToRoot(pointedTarget.get(), slot, position, time, nullptr,
                           [&delta](Component* c, int s, const PointerPosition& p, double t) {
                               return c->handlePointerScrolled(s, p, delta, t);
                           });
}

void View::updatePointedTarget(const PointerPosition& position, double time) {
    Component* target = touchTarget.get();
    Component* candidate = nullptr;
    if (target != nullptr && isDragDecided && (dragDirection != 0 || target->getDragDirections() != 0)) {
        candidate = target;
    } else {
        candidate = findComponentAt(position, isMultiTouch);
        if (target != nullptr && isMultiTouch && candidate != nullptr &&
            target->getPointerPriority() > candidate->getPointerPriority()) {
            candidate = target;
        }
    }
    if (candidate != pointedTarget.get()) {
        updateEnteredComponent(candidate, position, time);
    }
}

void View::updateEnteredComponent(Component* newTarget, const PointerPosition& position, double time) {
    Component* old = pointedTarget.get();
    if (newTarget == old) {
        return;
    }
    Component* ancestor = findCommonAncestor(old, newTarget);
    if (old != nullptr) {
        for (int slot = kMaxPointers - 1; slot >= 0; --slot) {
            Component* current = pointedTarget.get();
            if (current == nullptr) {
                break;
            }
            PointerPosition sample;
            if (sampleForSlot(slot, &position, sample)) {
                notifyPointerLeave(current, slot, sample, time, ancestor);
            }
        }
    }
    pointedTarget = weakOf(newTarget);
    if (newTarget == nullptr) {
        return;
    }
    for (int slot = 0; slot < kMaxPointers; ++slot) {
        Component* current = pointedTarget.get();
        if (current == nullptr) {
            break;
        }
        PointerPosition sample;
        if (sampleForSlot(slot, &position, sample)) {
            notifyPointerEnter(current, slot, sample, time, ancestor);
        }
    }
}

// The screen's hit test: wait indicator, modal window, top window, floating windows, then
// the screen's own children.

Component* View::hitWindow(ViewWindow* window, const Vector& point, bool multiTouch) {
    if (window == nullptr) {
        return nullptr;
    }
    PointerPosition local;
    local.position = point - getPosition() - getContentOrigin();
    local.previousPosition = local.position;
    local.secondPosition = local.position;
    return window->getControl()->findComponentAt(local, multiTouch);
}

Component* View::findComponentAt(const PointerPosition& position, bool multiTouch) {
    const Vector& point = position.position;
    if (Component* hit = hitWindow(waitIndicator.get(), point, multiTouch)) {
        return hit;
    }
    if (Component* hit = hitWindow(modalWindow.get(), point, multiTouch)) {
        return hit;
    }
    if (ViewWindow* top = getTopWindow()) {
        if (Component* hit = hitWindow(top, point, multiTouch)) {
            return hit;
        }
        if (top->isInputBlocking()) {
            return nullptr;
        }
        const Vector local = point - getPosition() - getContentOrigin();
        auto topAt = std::find_if(windowStack.begin(), windowStack.end(),
                                  [top](const std::unique_ptr<ViewWindow>& w) { return w.get() == top; });
        for (auto it = std::make_reverse_iterator(topAt + 1); it != windowStack.rend(); ++it) {
            if ((*it)->getControl()->containsPoint(local)) {
                return nullptr;
            }
        }
    }
    for (auto it = floatingWindows.rbegin(); it != floatingWindows.rend(); ++it) {
        ViewWindow* window = it->get();
        if (window->isPassive()) {
            continue;
        }
        const Vector local = point - getPosition() - getContentOrigin();
        if (!window->getControl()->containsPoint(local)) {
            continue;
        }
        if (Component* hit = hitWindow(window, point, multiTouch)) {
            return hit;
        }
    }
    return Control::findComponentAt(position, multiTouch);
}

// Repair of every reference when a component leaves the screen.

bool View::isAffected(Component* reference, Component* removed) const {
    return reference != nullptr && removed != nullptr && (reference == removed || reference->isDescendantOf(removed));
}

void View::onComponentDetached(Component* component) {
    handleComponentRemoved(component);
}

void View::handleComponentRemoved(Component* c) {
    if (c == nullptr || destroying || c == this) {
        return;
    }
    Component* replacement = c->getParent();
    double sampleTime = SystemClock::getEventTime();
    double notificationTime = SystemClock::getCurrentTime();
    for (int k = 0; k < pointerCount; ++k) {
        sampleTime = std::max(sampleTime, positions[static_cast<size_t>(k)].time);
    }
    for (const PointerRecord& record : records) {
        if (record.currentPosition != nullptr) {
            sampleTime = std::max(sampleTime, record.currentPosition->time);
        }
        if (record.orderIndex >= 0) {
            notificationTime = std::max(notificationTime, record.lastEventTime);
        }
    }
    // The newest sample of a slot: in flight, else stored, else the deferred end.
    const auto newestSample = [this, sampleTime](int slot, bool& found) {
        const PointerRecord& record = records[static_cast<size_t>(slot)];
        PointerPosition sample;
        found = true;
        if (record.currentPosition != nullptr) {
            sample = *record.currentPosition;
        } else if (record.orderIndex >= 0) {
            sample = positions[static_cast<size_t>(record.orderIndex)];
        } else if (record.releaseDeferred) {
            sample = record.endPosition;
        } else {
            found = false;
        }
        sample = withPrimary(sample, record.releaseDeferred);
        sample.time = sampleTime;
        return sample;
    };

    Component* entered = touchEnteredComponent.get();
    if (isAffected(entered, c) && replacement != entered) {
        if (primarySlot >= 0) {
            const PointerRecord& primary = records[static_cast<size_t>(primarySlot)];
            if (primary.orderIndex >= 0 &&
                (positions[static_cast<size_t>(primary.orderIndex)].flags & kPrimaryButtonBit) != 0) {
                PointerPosition sample;
                const PointerRecord* pointing =
                    pointingSlot >= 0 ? &records[static_cast<size_t>(pointingSlot)] : nullptr;
                if (pointing != nullptr && pointing->currentPosition != nullptr) {
                    sample = *pointing->currentPosition;
                } else {
                    sample = positions[static_cast<size_t>(primary.orderIndex)];
                }
                sample.time = sampleTime;
                notifyTouchLeave(entered, sample, notificationTime, replacement);
            }
        }
        touchEnteredComponent = weakOf(replacement);
    }

    Component* oldTouchTarget = touchTarget.get();
    bool touchTargetChanged = false;
    if (isAffected(oldTouchTarget, c)) {
        touchTarget = weakOf(replacement);
        touchTargetChanged = replacement != oldTouchTarget;
        if (touchTargetChanged && replacement != nullptr) {
            isDragDecided = !isMultiTouch;
            uint64_t count = 0;
            const auto pressOnto = [&](int slot) {
                const PointerRecord& record = records[static_cast<size_t>(slot)];
                bool found = false;
                PointerPosition sample = newestSample(slot, found);
                if (!found || !((sample.flags & kPrimaryButtonBit) != 0 || record.releaseDeferred)) {
                    return;
                }
                pressTouchTarget(translatedTo(sample, touchTarget.get()), notificationTime, ++count);
            };
            if (primarySlot >= 0) {
                const PointerRecord& primary = records[static_cast<size_t>(primarySlot)];
                if ((primary.orderIndex >= 0 && primary.pressRank >= 0) || primary.releaseDeferred) {
                    pressOnto(primarySlot);
                }
            }
            for (int slot = 0; slot < kMaxPointers && touchTarget.get() != nullptr; ++slot) {
                const PointerRecord& record = records[static_cast<size_t>(slot)];
                if (slot == primarySlot || !record.active || record.orderIndex < 0) {
                    continue;
                }
                if (record.pressRank >= 0 || record.releaseDeferred) {
                    pressOnto(slot);
                }
            }
        }
    }

    Component* lastTapped = lastTapTarget.get();
    if (isAffected(lastTapped, c) || (touchTargetChanged && lastTapped != nullptr && lastTapped == oldTouchTarget)) {
        lastTapTarget = Weak<Component>();
        lastTapTime = 0.0;
    }
    if (isAffected(firstHitComponent.get(), c)) {
        firstHitComponent = weakOf(replacement);
    }
    if (auto* focused = dynamic_cast<Control*>(focusedControl.get())) {
        if (isAffected(focused, c) || (touchTargetChanged && focused == oldTouchTarget)) {
            focused->releaseFocus();
            focusedControl = Weak<Component>();
        }
    }
    std::vector<Control*> leavingCandidates;
    std::erase_if(focusCandidates, [&](const Weak<Component>& weak) {
        Component* candidate = weak.get();
        if (candidate == nullptr) {
            return true;
        }
        if (isAffected(candidate, c)) {
            leavingCandidates.push_back(static_cast<Control*>(candidate));
            return true;
        }
        return false;
    });
    for (Control* control : leavingCandidates) {
        onFocusCandidateRemoved(control);
    }
    std::vector<Control*> leavingWebViews;
    std::erase_if(webViewControls, [&](const Weak<Component>& weak) {
        Component* control = weak.get();
        if (control == nullptr) {
            return true;
        }
        if (isAffected(control, c)) {
            leavingWebViews.push_back(static_cast<Control*>(control));
            return true;
        }
        return false;
    });
    for (Control* control : leavingWebViews) {
        onWebViewControlUnregistered(control);
    }

    Component* oldPointed = pointedTarget.get();
    bool pointedChanged = false;
    if (isAffected(oldPointed, c) && oldPointed != replacement) {
        pointedChanged = true;
        for (int slot = kMaxPointers - 1; slot >= 0 && pointedTarget.get() != nullptr; --slot) {
            const PointerRecord& record = records[static_cast<size_t>(slot)];
            if (!record.active) {
                continue;
            }
            bool found = false;
            PointerPosition sample = newestSample(slot, found);
            if (found) {
                notifyPointerLeave(oldPointed, slot, sample, notificationTime, replacement);
            }
        }
        pointedTarget = weakOf(replacement);
    }
    for (PointerRecord& record : records) {
        for (size_t b = 0; b < record.clickTargets.size(); ++b) {
            Component* clicked = record.clickTargets[b].get();
            if (clicked == nullptr) {
                continue;
            }
            if (isAffected(clicked, c) || (pointedChanged && clicked == oldPointed)) {
                record.clickTargets[b] = Weak<Component>();
                record.clickTimes[b] = 0.0;
            }
        }
    }
}

}  // namespace brelo
