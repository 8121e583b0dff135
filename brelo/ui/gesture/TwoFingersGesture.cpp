#include "brelo/ui/gesture/TwoFingersGesture.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "brelo/ui/control/Control.h"
#include "brelo/ui/gesture/TwoFingersGestureListener.h"
#include "brelo/ui/gesture/ViewGestureTranslator.h"

namespace brelo {

namespace {

constexpr float kGestureRadiansPerDegree = static_cast<float>(M_PI) / 180.0f;

// v turned by the given degrees: x' = x cos - y sin, y' = x sin + y cos.
Vector turned(const Vector& v, float degrees) {
    const float r = degrees * kGestureRadiansPerDegree;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return Vector(v.x * c - v.y * s, v.x * s + v.y * c);
}

bool sameArea(const Rectangle& a, const Rectangle& b) {
    if (a.state != b.state) {
        return false;
    }
    return a.state != Rectangle::kStateNormal ||
           (a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height);
}

float intoTurn(float degrees) {
    float result = std::fmod(degrees, 360.0f);
    if (result < 0.0f) {
        result += 360.0f;
    }
    return result >= 360.0f ? 0.0f : result;
}

// Corners in the order top-left, top-right, bottom-left, bottom-right.
void cornersOf(float x, float y, float w, float h, Vector out[4]) {
    out[0] = Vector(x, y);
    out[1] = Vector(x + w, y);
    out[2] = Vector(x, y + h);
    out[3] = Vector(x + w, y + h);
}

// The nearest point of a rectangle's boundary: the nearest corner, then the feet of the
// perpendiculars on the two edges meeting there when they lie on the edge and are nearer.
Vector nearestBoundaryPoint(const Vector corners[4], const Vector& point) {
    int nearest = 0;
    float best = point.getDistance(corners[0]);
    for (int i = 1; i < 4; ++i) {
        const float d = point.getDistance(corners[i]);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    // Edges leave corners 0 and 3 towards 1 and 2, and corners 1 and 2 towards 0 and 3.
    const int partners[4][2] = {{1, 2}, {0, 3}, {0, 3}, {1, 2}};
    Vector result = corners[nearest];
    for (int other : partners[nearest]) {
        const Vector a = corners[nearest];
        const Vector edge = corners[other] - a;
        const float length2 = edge.x * edge.x + edge.y * edge.y;
        if (length2 <= 0.0f) {
            continue;
        }
        const float t = ((point.x - a.x) * edge.x + (point.y - a.y) * edge.y) / length2;
        if (t < 0.0f || t > 1.0f) {
            continue;
        }
        const Vector foot = a + edge * t;
        const float d = point.getDistance(foot);
        if (d < best) {
            best = d;
            result = foot;
        }
    }
    return result;
}

}  // namespace

TwoFingersGesture::TwoFingersGesture(Control* target)
    : TouchGesture(target),
      maxScale(FLT_MAX),
      movableArea(-FLT_MAX, -FLT_MAX, FLT_MAX, FLT_MAX),
      translator(std::make_unique<ViewGestureTranslator>()) {
    flags = kFlagEnabled | kFlagRotationEnabled | kFlagCompensateOffset;
    translator->setListener(this);
    translator->setTarget(target);
}

TwoFingersGesture::~TwoFingersGesture() {
    translator->setListener(nullptr);
}

int TwoFingersGesture::countFor() const {
    return translatorGestureActive ? translator->getTouchCount() : touchCount;
}

// Settings.

void TwoFingersGesture::setScale(float value, bool clamp, bool notify) {
    if (value == scale) {
        return;
    }
    const float old = scale;
    scale = value;
    translator->setScale(value);
    if (clamp) {
        clampScale();
    }
    if (notify && listener != nullptr) {
        listener->onTwoFingersGestureScaled(this, old, scale, countFor(), lastSource);
    }
}

void TwoFingersGesture::setMinScale(float value, bool clamp) {
    if (value == minScale) {
        return;
    }
    minScale = value;
    translator->setMinScale(value);
    if (clamp) {
        clampScale();
    }
}

void TwoFingersGesture::setMaxScale(float value, bool clamp) {
    if (value == maxScale) {
        return;
    }
    maxScale = value;
    translator->setMaxScale(value);
    if (clamp) {
        clampScale();
    }
}

void TwoFingersGesture::setRotationEnabled(bool value) {
    if (has(kFlagRotationEnabled) == value) {
        return;
    }
    set(kFlagRotationEnabled, value);
    translator->rotateEnabled = value;
}

void TwoFingersGesture::setFitRectangle(const Rectangle& value) {
    if (sameArea(fitRectangle, value)) {
        return;
    }
    fitRectangle = value;
    translator->setBounds(value);
}

void TwoFingersGesture::setMovableArea(const Rectangle& area, bool constrainNow) {
    if (sameArea(movableArea, area)) {
        return;
    }
    movableArea = area;
    if (has(kFlagKeepInArea) && constrainNow && target != nullptr) {
        target->setPosition(constrainToArea(target->getPosition(), target->getSize(), target->getRotation(), movableArea),
                            true);
    }
}

void TwoFingersGesture::setWheelZoomStopFactor(float value) {
    if (value == 0.0f || value == wheelZoomStopFactor) {
        return;
    }
    wheelZoomStopFactor = value;
    translator->setWheelZoomStopFactor(value);
}

void TwoFingersGesture::setView(View* view) {
    translator->setView(view);
}

void TwoFingersGesture::syncWithTarget() {
    if (target != nullptr) {
        position = target->getPosition();
        rotation = target->getRotation();
    }
}

void TwoFingersGesture::commitPendingTranslation() {
    position = position + pendingTranslation;
    pendingTranslation = Vector();
}

void TwoFingersGesture::setTarget(Control* value) {
    if (value == target) {
        return;
    }
    target = value;
    translator->setTarget(value);
}

// Beginning and ending.

void TwoFingersGesture::announce(int source) {
    if (touchGestureActive) {
        return;
    }
    touchGestureActive = true;
    if (listener != nullptr) {
        listener->onTwoFingersGestureBegan(this, touchCount, source);
    }
    lastSource = source;
}

void TwoFingersGesture::endAnnounced(bool cancelled) {
    touchGestureActive = false;
    if (listener == nullptr) {
        return;
    }
    if (cancelled) {
        listener->onTwoFingersGestureCancelled(this, touchCount, lastSource);
    } else {
        listener->onTwoFingersGestureEnded(this, touchCount, lastSource);
    }
}

void TwoFingersGesture::onTouchBegan(const PointerPosition& p, double time, uint64_t count) {
    if (touchCount == 1 && target != nullptr) {
        onPanBegan(p, time);
    }
}

void TwoFingersGesture::onPanBegan(const PointerPosition& p, double time) {
    if (!isEnabled() || !has(kFlagOneFingerPan) || translatorGestureActive) {
        return;
    }
    syncWithTarget();
    pendingTranslation = Vector();
    announce(kSourceOneFinger);
}

void TwoFingersGesture::onTouchMoved(const PointerPosition& p, double time) {
    if (touchCount == 1 && target != nullptr && isEnabled() && has(kFlagOneFingerPan) && !translatorGestureActive) {
        translate(p.position - p.previousPosition, time, 1, kSourceOneFinger);
    }
}

void TwoFingersGesture::onTouchEnded(const PointerPosition& p, double time) {
    if (touchCount == 0) {
        onPanEnded(p, time);
    }
}

void TwoFingersGesture::onTouchCancelled(const PointerPosition& p, double time) {
    if (touchCount == 0) {
        onPanCancelled(p, time);
    }
}

void TwoFingersGesture::onPanEnded(const PointerPosition& p, double time) {
    if (!isEnabled() || !has(kFlagOneFingerPan) || translatorGestureActive || !touchGestureActive) {
        return;
    }
    pendingTranslation = Vector();
    endAnnounced(isCancelled());
}

void TwoFingersGesture::onPanCancelled(const PointerPosition& p, double time) {
    if (!isEnabled() || !has(kFlagOneFingerPan) || translatorGestureActive || !touchGestureActive) {
        return;
    }
    pendingTranslation = Vector();
    endAnnounced(true);
}

void TwoFingersGesture::onTwoTouchesBegan(const PointerPosition& p, double time, uint64_t count) {
    if (touchCount == 2 && target != nullptr) {
        onPinchBegan(p, time);
    }
}

void TwoFingersGesture::onPinchBegan(const PointerPosition& p, double time) {
    if (!isEnabled() || translatorGestureActive || has(kFlagOneFingerPan)) {
        return;
    }
    syncWithTarget();
    announce(kSourceTwoFingers);
}

void TwoFingersGesture::onTwoTouchesEnded(const PointerPosition& p, double time) {
    if (touchCount == 1 && target != nullptr) {
        onPinchEnded(p, time);
    }
}

void TwoFingersGesture::onTwoTouchesCancelled(const PointerPosition& p, double time) {
    if (touchCount == 1 && target != nullptr) {
        onPinchCancelled(p, time);
    }
}

void TwoFingersGesture::onPinchEnded(const PointerPosition& p, double time) {
    if (!isEnabled() || translatorGestureActive || !touchGestureActive) {
        return;
    }
    resetGestureState();
    if (!has(kFlagOneFingerPan)) {
        endAnnounced(false);
    }
}

void TwoFingersGesture::onPinchCancelled(const PointerPosition& p, double time) {
    if (!isEnabled() || translatorGestureActive || !touchGestureActive) {
        return;
    }
    resetGestureState();
    if (!has(kFlagOneFingerPan)) {
        endAnnounced(true);
    }
}

void TwoFingersGesture::onDisabled() {
    if (translatorGestureActive) {
        translatorGestureActive = false;
        if (listener != nullptr) {
            listener->onTwoFingersGestureEnded(this, translator->getTouchCount(), lastSource);
        }
        translator->reset();
        resetGestureState();
        pendingTranslation = Vector();
    } else if (touchGestureActive) {
        touchGestureActive = false;
        if (listener != nullptr) {
            listener->onTwoFingersGestureEnded(this, touchCount, lastSource);
        }
        resetGestureState();
        pendingTranslation = Vector();
    }
}

void TwoFingersGesture::onEnabled() {
    translator->reset();
    translator->setScale(scale);
    const PointerPosition none;
    if (touchCount >= 1) {
        onPanBegan(none, 0.0);
    }
    if (touchCount >= 2) {
        onPinchBegan(none, 0.0);
    }
}

// Event routing.

Vector TwoFingersGesture::compensation() const {
    return target != nullptr ? target->getPosition() - position : Vector();
}

PointerPosition TwoFingersGesture::compensated(const PointerPosition& p) const {
    if (!has(kFlagCompensateOffset)) {
        return p;
    }
    const Vector offset = compensation();
    PointerPosition moved = p;
    moved.position = p.position + offset;
    moved.secondPosition = p.secondPosition + offset;
    moved.previousPosition = p.previousPosition + offset;
    return moved;
}

void TwoFingersGesture::handleTouchPressed(const PointerPosition& p, double time, uint64_t count) {
    translator->handleTouchPressed(p, time);
    TouchGesture::handleTouchPressed(p, time, count);
}

void TwoFingersGesture::handleTouchReleased(const PointerPosition& p, double time, uint64_t count) {
    translator->handleTouchReleased(p, time);
    TouchGesture::handleTouchReleased(p, time, count);
}

void TwoFingersGesture::handleTouchCancelled(const PointerPosition& p, double time, uint64_t count) {
    translator->handleTouchCancelled(p, time);
    TouchGesture::handleTouchCancelled(p, time, count);
}

void TwoFingersGesture::handleTouchMoved(const PointerPosition& p, double time) {
    translator->handleTouchMoved(p, time);
    TouchGesture::handleTouchMoved(p, time);
}

void TwoFingersGesture::handleTwoFingerTouchMoved(const PointerPosition& first, const PointerPosition& second,
                                                  const Vector& centre, double time, bool close) {
    if (has(kFlagCompensateOffset)) {
        const PointerPosition a = compensated(first);
        const PointerPosition b = compensated(second);
        const Vector mid((a.previousPosition.x + b.previousPosition.x) * 0.5f,
                         (a.previousPosition.y + b.previousPosition.y) * 0.5f);
        TouchGesture::handleTwoFingerTouchMoved(a, b, mid, time, close);
        return;
    }
    TouchGesture::handleTwoFingerTouchMoved(first, second, centre, time, close);
}

void TwoFingersGesture::handleTwoFingerRotated(float degrees, const Vector& centre, double time, bool close) {
    const Vector moved = has(kFlagCompensateOffset) ? centre + compensation() : centre;
    TouchGesture::handleTwoFingerRotated(degrees, moved, time, close);
}

void TwoFingersGesture::handleTwoFingerCenterMoved(const PointerPosition& centre, double time, bool close) {
    if (has(kFlagCompensateOffset)) {
        commitPendingTranslation();
        TouchGesture::handleTwoFingerCenterMoved(compensated(centre), time, close);
        return;
    }
    TouchGesture::handleTwoFingerCenterMoved(centre, time, close);
}

void TwoFingersGesture::handlePointerPressed(int32_t slot, const PointerPosition& p, PointerButtonType button,
                                             double time) {
    translator->endWheelGestureIfDone(compensated(p), time);
}

void TwoFingersGesture::handlePointerMoved(int32_t slot, const PointerPosition& p, double time) {
    translator->endWheelGestureIfDone(compensated(p), time);
}

void TwoFingersGesture::handlePointerReleased(int32_t slot, const PointerPosition& p, PointerButtonType button,
                                              double time) {
    translator->endWheelGestureIfDone(compensated(p), time);
}

void TwoFingersGesture::handlePointerUpdated(int32_t slot, const PointerPosition& p, double time) {
    translator->endWheelGestureIfDone(compensated(p), time);
}

void TwoFingersGesture::handlePointerCancelled(int32_t slot, const PointerPosition& p, PointerButtonType button,
                                               double time) {
    translator->endWheelGestureIfDone(compensated(p), time);
}

void TwoFingersGesture::handlePointerEntered(int32_t slot, const PointerPosition& p, double time) {
    translator->handlePointerEntered(slot, compensated(p), time);
}

void TwoFingersGesture::handlePointerExited(int32_t slot, const PointerPosition& p, double time) {
    translator->handlePointerExited(slot, compensated(p), time);
}

bool TwoFingersGesture::handlePointerScrolled(int32_t slot, const PointerPosition& p, const Vector& delta,
                                              double time) {
    if (!touchGestureActive && !translatorGestureActive) {
        syncWithTarget();
    }
    return translator->handlePointerScroll(slot, compensated(p), delta, time);
}

// Two-finger moves.

void TwoFingersGesture::onTwoTouchesMoving() {
    if (touchCount != 2 || !isEnabled() || translatorGestureActive) {
        return;
    }
    pendingScale = 1.0f;
    pendingRotation = 0.0f;
    pendingTranslation = Vector();
}

void TwoFingersGesture::onTwoTouchesRotated(float degrees, const Vector& centre, double time, bool close) {
    if (touchCount != 2 || !isEnabled() || translatorGestureActive) {
        return;
    }
    if (!has(kFlagRotationEnabled) || has(kFlagFitLock) || close) {
        return;
    }
    pendingRotation = degrees;
    onRotationComputed();
    pendingTranslation = centre - turned(centre, degrees);
    onTranslationComputed();
}

void TwoFingersGesture::onTwoTouchesMoved(const PointerPosition& first, const PointerPosition& second,
                                          const Vector& centre, double time, bool close) {
    if (touchCount != 2 || !isEnabled() || translatorGestureActive) {
        return;
    }
    pendingScale = 1.0f;
    if (has(kFlagFitLock)) {
        return;
    }
    const float previous = second.previousPosition.getDistance(first.previousPosition);
    const float ratio = previous == 0.0f ? 1.0f : second.position.getDistance(first.position) / previous;
    if ((flags & kScaleLocks) != 0 || close) {
        pendingScale = scale;
        onScaleComputed();
        return;
    }
    scaleAround(ratio * scale, centre, time);
}

void TwoFingersGesture::onTwoTouchesCentreMoved(const PointerPosition& centre, double time, bool close) {
    if (touchCount != 2 || !isEnabled() || translatorGestureActive || target == nullptr) {
        return;
    }
    if (has(kFlagFitLock)) {
        if (time - fitLockTime > lockDuration) {
            set(kFlagFitLock, false);
            fitLockTime = 0.0;
        }
        return;
    }
    if (close) {
        flags &= ~kArmedSnaps;
    }
    pendingTranslation = pendingTranslation + (centre.position - centre.previousPosition);
    onTranslationComputed();
    applyTransform(centre.previousPosition, time, touchCount, kSourceTwoFingers);
    flags &= ~kArmedSnaps;
}

// Transforms.

void TwoFingersGesture::expireFitLock(double time) {
    if (time - fitLockTime > lockDuration) {
        set(kFlagFitLock, false);
        fitLockTime = 0.0;
    }
}

void TwoFingersGesture::translate(const Vector& delta, double time, int count, int source) {
    if (has(kFlagFitLock)) {
        expireFitLock(time);
        return;
    }
    armFitSnap();
    pendingTranslation = delta;
    onTranslationComputed();
    pendingScale = scale;
    onScaleComputed();
    pendingRotation = 0.0f;
    onRotationComputed();
    applyTransform(Vector(), time, count, source);
}

void TwoFingersGesture::scaleAround(float value, const Vector& centre, double time) {
    set(kFlagScaleOneArmed, false);
    const float next = std::min(std::max(value, minScale), maxScale);
    const float c = next / scale;
    flags &= ~(kFlagFitWidthArmed | kFlagFitHeightArmed);
    const float fw = getFitWidthScale();
    const float fh = getFitHeightScale();
    if (fw < fh) {
        set(kFlagFitWidthArmed, has(kFlagSnapFitWidth) && isApproachingFitScale(scale, next, fw, scaleSnapTolerance + 1.0f));
    } else {
        set(kFlagFitHeightArmed,
            has(kFlagSnapFitHeight) && isApproachingFitScale(scale, next, fh, scaleSnapTolerance + 1.0f));
    }
    pendingTranslation = centre - turned(centre, pendingRotation) * c;
    onTranslationComputed();
    pendingScale = next;
    onScaleComputed();
}

bool TwoFingersGesture::isApproachingFitScale(float current, float next, float fit, float limit) const {
    if (current * next <= 0.0f || next * fit <= 0.0f) {
        return false;
    }
    if (next < 0.0f) {
        current = -current;
        next = -next;
        fit = -fit;
    }
    const float r1 = std::max(next, fit) / std::min(next, fit);
    const float r0 = std::max(current, fit) / std::min(current, fit);
    return r1 < r0 && r1 < limit;
}

void TwoFingersGesture::applySize() {
    if (target != nullptr) {
        target->setSize(baseSize * scale, true);
    }
}

void TwoFingersGesture::applyTransform(const Vector& centre, double time, int count, int source) {
    if (target == nullptr) {
        return;
    }
    const Vector oldPosition = target->getPosition();
    const float oldScale = scale;
    const float oldRotation = target->getRotation();
    const auto expireScaleLock = [this, time](int32_t lock) {
        if (has(lock) && time - scaleLockTime > lockDuration) {
            set(lock, false);
            scaleLockTime = 0.0;
        }
    };
    const auto snapScaleTo = [this, time, count](float snapped, int32_t lock) {
        const float old = scale;
        if (scale != snapped) {
            scale = snapped;
            translator->setScale(snapped);
            clampScale();
            if (listener != nullptr) {
                listener->onTwoFingersGestureScaled(this, old, scale, count, lastSource);
            }
        }
        target->setSize(baseSize * scale, true);
        set(lock, true);
        scaleLockTime = time;
    };
    if (has(kFlagScaleOneLock)) {
        expireScaleLock(kFlagScaleOneLock);
    } else if (has(kFlagScaleOneArmed) && scale != 1.0f && has(kFlagSnapScaleOne)) {
        snapScaleTo(1.0f, kFlagScaleOneLock);
    }
    expireScaleLock(kFlagFitWidthLock);
    expireScaleLock(kFlagFitHeightLock);

    const bool widthReady = has(kFlagFitWidthArmed) && !has(kFlagFitWidthLock);
    const bool heightReady = has(kFlagFitHeightArmed) && !has(kFlagFitHeightLock);
    if ((widthReady || heightReady) && isNearFitPosition()) {
        if (has(kFlagFitWidthArmed) && scale != getFitWidthScale() && has(kFlagSnapFitWidth)) {
            snapScaleTo(getFitWidthScale(), kFlagFitWidthLock);
        }
        if (has(kFlagFitHeightArmed) && scale != getFitHeightScale() && has(kFlagSnapFitHeight)) {
            snapScaleTo(getFitHeightScale(), kFlagFitHeightLock);
        }
        snapToFit(time);
    } else {
        if ((flags & kScaleLocks) == 0) {
            if (scale != pendingScale) {
                scale = pendingScale;
                translator->setScale(scale);
            }
            applySize();
        } else {
            expireScaleLock(kFlagScaleOneLock);
            expireScaleLock(kFlagFitWidthLock);
            expireScaleLock(kFlagFitHeightLock);
        }
        float r = rotation + pendingRotation;
        while (r > 180.0f) {
            r -= 360.0f;
        }
        while (r < -180.0f) {
            r += 360.0f;
        }
        const float m = std::fabs(std::fmod(r, rotationSnapStep));
        Vector newPosition;
        float applied = r;
        if (has(kFlagRotationSnap) && (m < rotationSnapTolerance || m > rotationSnapStep - rotationSnapTolerance)) {
            const Vector pivot = position + centre;
            rotation = r;
            position = position + pendingTranslation;
            const float snapped = std::round(r / rotationSnapStep) * rotationSnapStep;
            newPosition = pivot + turned(position - pivot, snapped - r);
            applied = snapped;
        } else {
            rotation = r;
            position = position + pendingTranslation;
            newPosition = position;
        }
        if (has(kFlagKeepInArea)) {
            newPosition = constrainToArea(newPosition, baseSize * scale, applied, movableArea);
        }
        target->setPosition(newPosition, true);
        target->setRotation(applied, true);
    }
    if (listener != nullptr) {
        const Vector nowPosition = target->getPosition();
        if (nowPosition.x != oldPosition.x || nowPosition.y != oldPosition.y) {
            listener->onTwoFingersGestureMoved(this, oldPosition, nowPosition, count, source);
        }
        if (scale != oldScale) {
            listener->onTwoFingersGestureScaled(this, oldScale, scale, count, source);
        }
        if (target->getRotation() != oldRotation) {
            listener->onTwoFingersGestureRotated(this, oldRotation, target->getRotation(), count, source);
        }
    }
    lastSource = source;
}

// Fit scales and positions.

float TwoFingersGesture::getFitWidthScale() const {
    const float degrees = target != nullptr ? target->getRotation() : 0.0f;
    const float q = std::round(degrees / 90.0f) * 90.0f;
    const float turn = intoTurn(q);
    const bool odd = q != 0.0f && (turn == 90.0f || turn == 270.0f);
    return fitSize.x / (odd ? baseSize.y : baseSize.x);
}

float TwoFingersGesture::getFitHeightScale() const {
    const float degrees = target != nullptr ? target->getRotation() : 0.0f;
    const float q = std::round(degrees / 90.0f) * 90.0f;
    const float turn = intoTurn(q);
    const bool odd = q != 0.0f && (turn == 90.0f || turn == 270.0f);
    return fitSize.y / (odd ? baseSize.x : baseSize.y);
}

Vector TwoFingersGesture::getFitPosition(const Vector& size, float degrees) const {
    if (std::fmod(degrees, 90.0f) != 0.0f) {
        return Vector(fitRectangle.x, fitRectangle.y);
    }
    const float turn = intoTurn(degrees);
    const Vector extent = (turn == 90.0f || turn == 270.0f) ? Vector(size.y, size.x) : size;
    return Vector(fitRectangle.x + (fitRectangle.width - extent.x) / 2.0f,
                  fitRectangle.y + (fitRectangle.height - extent.y) / 2.0f);
}

bool TwoFingersGesture::isNearFitPosition() const {
    if (target == nullptr || !has(kFlagFitSnap) || std::fmod(target->getRotation(), 90.0f) != 0.0f) {
        return false;
    }
    const float w = target->getWidth();
    const float h = target->getHeight();
    const Vector p = target->getPosition();
    const float turn = intoTurn(target->getRotation());
    Vector corner = p;
    if (turn == 90.0f) {
        corner = Vector(p.x - h, p.y);
    } else if (turn == 180.0f) {
        corner = Vector(p.x - w, p.y - h);
    } else if (turn == 270.0f) {
        corner = Vector(p.x, p.y - w);
    }
    const Vector fit = getFitPosition(Vector(w, h), target->getRotation());
    const float d1 = (corner + pendingTranslation).getDistance(fit);
    const float d0 = corner.getDistance(fit);
    return d1 < d0 && d1 < std::min(w, h) * scaleSnapTolerance;
}

void TwoFingersGesture::snapToFit(double time) {
    if (target == nullptr || !has(kFlagFitSnap) || (scale != getFitWidthScale() && scale != getFitHeightScale())) {
        return;
    }
    const float q = intoTurn(std::round(target->getRotation() / rotationSnapStep) * rotationSnapStep);
    const float w = target->getWidth();
    const float h = target->getHeight();
    const Vector fit = getFitPosition(Vector(w, h), q);
    Vector placed;
    if (q == 0.0f) {
        placed = fit;
    } else if (q == 90.0f) {
        placed = Vector(fit.x + h, fit.y);
    } else if (q == 180.0f) {
        placed = Vector(fit.x + w, fit.y + h);
    } else if (q == 270.0f) {
        placed = Vector(fit.x, fit.y + w);
    }
    target->setPosition(placed, true);
    target->setRotation(q, true);
    anchorPosition = target->getPosition();
    anchorRotation = target->getRotation();
    set(kFlagFitLock, true);
    fitLockTime = time;
}

void TwoFingersGesture::armFitSnap() {
    set(kFlagScaleOneArmed, false);
    const float fw = getFitWidthScale();
    const float fh = getFitHeightScale();
    if (fw < fh) {
        set(kFlagFitWidthArmed, fw * scaleSnapTolerance >= std::fabs(scale - fw));
        set(kFlagFitHeightArmed, false);
    } else {
        set(kFlagFitWidthArmed, false);
        set(kFlagFitHeightArmed, fh * scaleSnapTolerance >= std::fabs(scale - fh));
    }
}

void TwoFingersGesture::resetGestureState() {
    flags &= ~(kFlagFitLock | kScaleLocks | kArmedSnaps);
    set(kFlagScaleOneArmed, has(kFlagSnapScaleOne));
    set(kFlagFitWidthArmed, has(kFlagSnapFitWidth));
    set(kFlagFitHeightArmed, has(kFlagSnapFitHeight));
    fitLockTime = 0.0;
    scaleLockTime = 0.0;
    syncWithTarget();
}

void TwoFingersGesture::clampScale() {
    const float old = scale;
    scale = std::max(std::min(scale, maxScale), minScale);
    if (scale != old) {
        applySize();
    }
}

Vector TwoFingersGesture::constrainToArea(const Vector& p, const Vector& size, float degrees, const Rectangle& area) {
    Vector origin;
    Vector extent = size;
    if (extent.x < 0.0f) {
        origin.x += extent.x;
        extent.x = -extent.x;
    }
    if (extent.y < 0.0f) {
        origin.y += extent.y;
        extent.y = -extent.y;
    }
    const Rectangle placed(p.x + origin.x, p.y + origin.y, extent.x, extent.y);
    if (placed.intersectsRotated(area, 0.0f, degrees)) {
        return p;
    }
    Vector local[4];
    cornersOf(origin.x, origin.y, extent.x, extent.y, local);
    Vector areaCorners[4];
    cornersOf(area.x, area.y, area.width, area.height, areaCorners);
    float best = FLT_MAX;
    Vector bestOffset;
    bool secondKind = false;
    for (const Vector& corner : local) {
        const Vector point = turned(corner, degrees) + p;
        const Vector offset = nearestBoundaryPoint(areaCorners, point) - point;
        if (offset.getLength() < best) {
            best = offset.getLength();
            bestOffset = offset;
            secondKind = false;
        }
    }
    for (const Vector& corner : areaCorners) {
        const Vector point = turned(corner - p, -degrees);
        const Vector offset = nearestBoundaryPoint(local, point) - point;
        if (offset.getLength() < best) {
            best = offset.getLength();
            bestOffset = offset;
            secondKind = true;
        }
    }
    return secondKind ? p - turned(bestOffset, degrees) : p + bestOffset;
}

// The translator's gestures.

void TwoFingersGesture::onViewGestureBegan(ViewGestureTranslator* source, const PointerPosition& p) {
    if (source != translator.get() || !isEnabled()) {
        return;
    }
    translatorGestureActive = true;
    if (target != nullptr) {
        anchorPosition = target->getPosition();
        anchorRotation = target->getRotation();
    }
    if (touchGestureActive) {
        return;
    }
    syncWithTarget();
    pendingTranslation = Vector();
    const int touches = translator->getTouchCount();
    const int kind = touches == 0 ? kSourceWheel : (touches == 1 ? kSourceOneFinger : kSourceTwoFingers);
    lastSource = kind;
    if (listener != nullptr) {
        listener->onTwoFingersGestureBegan(this, touches, kind);
    }
}

void TwoFingersGesture::onViewGesturePanned(ViewGestureTranslator* source, const Vector& delta, double time) {
    if (source != translator.get() || !isEnabled() || !translatorGestureActive) {
        return;
    }
    translate(delta, time, translator->getTouchCount(), kSourceOneFinger);
    anchorPosition = position;
    anchorRotation = rotation;
}

void TwoFingersGesture::onViewGestureZoomed(ViewGestureTranslator* source, float newScale, float oldScale,
                                            const Vector& centre, bool byWheel, double time) {
    if (source != translator.get() || !isEnabled() || !translatorGestureActive) {
        return;
    }
    if (has(kFlagFitLock)) {
        expireFitLock(time);
        return;
    }
    pendingRotation = 0.0f;
    scaleAround(newScale, centre, time);
    applyTransform(centre, time, translator->getTouchCount(), byWheel ? kSourceWheel : kSourceOneFinger);
    anchorPosition = position;
    anchorRotation = rotation;
}

void TwoFingersGesture::onViewGestureRotated(ViewGestureTranslator* source, float newDegrees, float oldDegrees,
                                             const Vector& centre, bool byWheel, double time) {
    if (source != translator.get() || !isEnabled() || !translatorGestureActive || target == nullptr) {
        return;
    }
    if (has(kFlagFitLock)) {
        expireFitLock(time);
        return;
    }
    armFitSnap();
    pendingScale = scale;
    onScaleComputed();
    pendingRotation = newDegrees - oldDegrees;
    onRotationComputed();
    const Vector targetPosition = target->getPosition();
    const Vector pivot = centre + targetPosition - position;
    pendingTranslation = pivot + turned(anchorPosition - centre - targetPosition, newDegrees - anchorRotation);
    onTranslationComputed();
    applyTransform(pivot, time, translator->getTouchCount(), byWheel ? kSourceWheel : kSourceOneFinger);
}

void TwoFingersGesture::onViewGestureEnded(ViewGestureTranslator* source, const PointerPosition& p) {
    if (source != translator.get() || !isEnabled() || !translatorGestureActive) {
        return;
    }
    translatorGestureActive = false;
    resetGestureState();
    if (!touchGestureActive && listener != nullptr) {
        listener->onTwoFingersGestureEnded(this, translator->getTouchCount(), lastSource);
    }
}

}  // namespace brelo
