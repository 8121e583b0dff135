#include <cmath>

#include "brelo/ui/view/ViewWindow.h"
#include "veskpaint/canvas/Canvas.h"
#include "veskpaint/canvas/CanvasGesture.h"
#include "veskpaint/canvas/CanvasPaintTool.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/layer/LayerManager.h"

namespace veskpaint {

using brelo::PointerPosition;
using brelo::Vector;

namespace {

constexpr int32_t kFinger = PointerPosition::kDeviceTouch;
constexpr int32_t kPen = PointerPosition::kDevicePen;
constexpr uint32_t kGestureTouchModeFlag = 0x8000;

Layer* currentLayerOf(CanvasView* view) {
    LayerManager* layers = view != nullptr ? view->getLayerManager() : nullptr;
    return layers != nullptr ? layers->getCurrentLayer() : nullptr;
}

}  // namespace

CanvasPaintTool* Canvas::getCurrentPaintTool() const {
    return canvasView != nullptr ? canvasView->getCurrentPaintTool() : nullptr;
}

brelo::ViewWindow* Canvas::getFrontWindow() const {
    return canvasView != nullptr ? canvasView->getTopWindow() : nullptr;
}

bool Canvas::isInputBlocked(int32_t kind) const {
    brelo::ViewWindow* front = getFrontWindow();
    return front != nullptr && front->isInputBlocking();
}

PointerPosition Canvas::makeLocalPointerPosition(const PointerPosition& p) const {
    PointerPosition local;
    rotatePointerPosition(p, &local);
    return local;
}

PointerPosition Canvas::toCanvasPointerPosition(const PointerPosition& local, double time) const {
    const float factor = LinearTransform::getScreenScale() / zoom;
    PointerPosition out = local;
    out.position = local.position * factor;
    out.secondPosition = out.position;
    out.previousPosition = local.previousPosition * factor;
    if (!pressureSensitive) {
        out.pressure = 1.0f;
    }
    out.time = time;
    return out;
}

PointerPosition Canvas::viewToCanvasPointerPosition(const PointerPosition& p) const {
    const LinearTransform current = getCurrentTransform();
    PointerPosition out = p;
    out.position = current.inverseTransformPoint(p.position);
    out.secondPosition = out.position;
    out.previousPosition = current.inverseTransformPoint(p.previousPosition);
    return out;
}

bool Canvas::isPalmCompatible(const PointerPosition& p, const PointerPosition& first) const {
    if (canvasView == nullptr ||
        ConfigurationChunk::getConfigurationChunk()->getSelectionPalmRejectionType() != kPalmRejectionPen) {
        return true;
    }
    if (p.device == kPen && first.device == kPen) {
        return fingerCount == 0;
    }
    return !((p.device == kFinger && first.device == kPen) || (p.device == kPen && first.device == kFinger));
}

bool Canvas::isTouchLikePointer(const PointerPosition& p) const { return p.device == kFinger; }

bool Canvas::isPositionAcceptedByTool(const PointerPosition& p) const {
    CanvasPaintTool* tool = getCurrentPaintTool();
    if (canvasView == nullptr || tool == nullptr || gestureActive) {
        return false;
    }
    brelo::ViewWindow* front = getFrontWindow();
    if (front == nullptr) {
        return true;
    }
    if (!front->isInputBlocking()) {
        return tool->handlesTouchUnderWindow(p, front);
    }
    return false;
}

bool Canvas::isActiveTouchPosition(const PointerPosition& p) const { return touchActive && isPositionAcceptedByTool(p); }

bool Canvas::isBusy() const {
    return toolTouchActive || temporarySpuitActive || toolTemporarilySwitched || gestureActive ||
           gesture->isKeyDragActive();
}

void Canvas::setGestureTouchMode() {
    CanvasPaintTool* tool = getCurrentPaintTool();
    brelo::ViewWindow* front = getFrontWindow();
    bool on = false;
    if (front != nullptr && !front->isInputBlocking() &&
        (tool == nullptr || !tool->handlesTouchUnderWindow(firstPointer, front))) {
        on = true;
    }
    if (tool != nullptr && tool->isFigureEditing()) {
        on = true;
    }
    int32_t flags = gesture->getFlags();
    gesture->setFlags(on ? (flags | static_cast<int32_t>(kGestureTouchModeFlag))
                         : (flags & ~static_cast<int32_t>(kGestureTouchModeFlag)));
}

bool Canvas::isWithinTapSlop(const PointerPosition& local) const {
    if (isTouchLikePointer(local)) {
        return local.position.getDistance(lastPosition) <= 2.5f;
    }
    return local.position.getDistance(pressPosition) <= 2.0f && movementSum <= 2.0f;
}

void Canvas::addFinger(const PointerPosition& p) {
    if (p.device == kFinger && fingerIds.insert(p.pointerId).second) {
        ++fingerCount;
    }
}

void Canvas::removeFinger(const PointerPosition& p) {
    if (p.device == kFinger && fingerIds.erase(p.pointerId) != 0) {
        fingerCount = fingerCount > 0 ? fingerCount - 1 : 0;
    }
}

void Canvas::abandonToolTouch(CanvasPaintTool* tool, bool finish) {
    tool->setIsTouching(false);
    tool->cancelTouch();
    if (finish) {
        tool->finishTouch();
    }
}

void Canvas::switchTemporaryEraser(CanvasPaintTool* tool, const PointerPosition& p) {
    if (tool == nullptr || toolTemporarilySwitched || p.penEnd != PointerPosition::kPenEndEraser ||
        tool->getToolType() == CanvasView::kToolEraser) {
        return;
    }
    if (tool->hasTemporaryEraserMode()) {
        toolTemporarilySwitched = true;
        if (tool->isTouching()) {
            tool->flushTouch();
        }
        tool->setTemporaryEraserMode(true);
        if (temporaryToolListener != nullptr) {
            temporaryToolListener->onTemporaryEraserMode();
        }
    } else if (tool->canSwitchToEraser()) {
        toolTemporarilySwitched = true;
        temporarilyReplacedToolType = tool->getToolType();
        if (tool->isTouching()) {
            tool->flushTouch();
        }
        canvasView->changeCurrentTool(CanvasView::kToolEraser, true);
        if (temporaryToolListener != nullptr) {
            temporaryToolListener->onTemporaryToolSwitched();
        }
    }
}

void Canvas::handleTouchPressed(const PointerPosition& p, double time, uint64_t touchCount) {
    touchRejected = false;
    if (isInputBlocked(0)) {
        return;
    }
    // Read once per press rather than for every sample of the stroke.
    if (touchCount < 2) {
        pressureSensitive =
            canvasView == nullptr || ConfigurationChunk::getConfigurationChunk()->getEnablePressureSensitivity();
    }
    addFinger(p);
    bool primary = touchCount < 2;
    if (primary) {
        firstPointer = p;
    } else if (!isPalmCompatible(p, firstPointer)) {
        if (p.device == kFinger) {
            return;
        }
        if (p.device == kPen) {
            if (gestureActive) {
                return;
            }
            // The pen takes over from the palm, and the palm is judged against the pen.
            primary = true;
            toolTouchActive = false;
            firstPointer = p;
        }
    }
    if (gesture == nullptr) {
        return;
    }
    if (primary) {
        touchActive = true;
        gesture->syncWithTarget();
    }
    const PointerPosition local = makeLocalPointerPosition(p);
    const PointerPosition record = toCanvasPointerPosition(local, time);
    if (primary) {
        movementSum = 0.0f;
        pressTime = time;
    }
    setGestureTouchMode();
    gesture->handleTouchPressed(p, time, primary ? 1 : touchCount);
    if (isActiveTouchPosition(record)) {
        if (isBusy() || !primary) {
            cancelAll(false);
        } else {
            switchTemporaryEraser(getCurrentPaintTool(), record);
            CanvasPaintTool* tool = getCurrentPaintTool();
            if (tool != nullptr) {
                const int32_t s = tool->checkDrawable(currentLayerOf(canvasView));
                if (s != CanvasPaintTool::kDrawable) {
                    abandonToolTouch(tool, false);
                    showRefusalOnRelease = true;
                    toolTouchActive = false;
                } else {
                    tool->setIsTouching(true);
                    tool->prepareTouch();
                    tool->startTouch(record);
                    toolTouchActive = true;
                }
            }
        }
    }
    pressPosition = local.position;
    lastPosition = local.position;
}

void Canvas::handleTouchMoved(const PointerPosition& p, double time) {
    if (isInputBlocked(0)) {
        return;
    }
    if (fingerCount == 0 && p.device == kFinger) {
        addFinger(p);
    }
    // A palm that lands during a pen stroke was refused at its press; its moves are not
    // the stroke's.
    if (touchActive && p.pointerId != firstPointer.pointerId && !isPalmCompatible(p, firstPointer)) {
        return;
    }
    const PointerPosition local = makeLocalPointerPosition(p);
    const PointerPosition record = toCanvasPointerPosition(local, time);
    gesture->handleTouchMoved(p, time);
    if (!isPositionAcceptedByTool(record)) {
        return;
    }
    if (temporarySpuitActive) {
        moveTemporarySpuit(record);
        return;
    }
    CanvasPaintTool* tool = getCurrentPaintTool();
    if (tool != nullptr && tool->isTouching()) {
        if (tool->checkDrawable(currentLayerOf(canvasView)) != CanvasPaintTool::kDrawable) {
            abandonToolTouch(tool, true);
            toolTouchActive = false;
            restoreTemporaryTool();
        } else {
            tool->moveTouch(record);
        }
    }
    if (isTouchLikePointer(p) && time <= pressTime + 0.2) {
        lastPosition = local.position;
    } else {
        movementSum += local.position.getDistance(local.previousPosition);
    }
}

// A rejected palm's end keeps the pen's touch; the rejection holds for that one end only,
// so that the pen's own release then ends its touch.
void Canvas::finishRelease() {
    if (!touchRejected) {
        touchActive = false;
    }
    touchRejected = false;
}

void Canvas::handleTouchReleased(const PointerPosition& p, double time, uint64_t touchCount) {
    if (isInputBlocked(0)) {
        finishRelease();
        return;
    }
    bool primary = touchCount < 2;
    if (touchCount >= 2 && !isPalmCompatible(p, firstPointer)) {
        if (p.device == kFinger && !gestureActive) {
            touchRejected = true;
            removeFinger(p);
            finishRelease();
            return;
        }
        if (p.device == kPen && gestureActive) {
            touchRejected = true;
            finishRelease();
            return;
        }
        if (p.device == kPen) {
            primary = true;
        }
    }
    if (touchActive || gestureActive || static_cast<int64_t>(touchCount) == fingerCount) {
        removeFinger(p);
    }
    const PointerPosition local = makeLocalPointerPosition(p);
    const PointerPosition record = toCanvasPointerPosition(local, time);
    setGestureTouchMode();
    gesture->handleTouchReleased(p, time, primary ? 1 : touchCount);
    if (!isPositionAcceptedByTool(record)) {
        if (primary) {
            showRefusalOnRelease = false;
        }
    } else if (temporarySpuitActive) {
        endTemporarySpuit(record, 0);
        if (primary) {
            showRefusalOnRelease = false;
        }
    } else if (primary) {
        CanvasPaintTool* tool = getCurrentPaintTool();
        if (tool != nullptr && tool->isTouching()) {
            if (tool->checkDrawable(currentLayerOf(canvasView)) != CanvasPaintTool::kDrawable) {
                abandonToolTouch(tool, true);
            } else {
                tool->endTouch(record);
                tool->setIsTouching(false);
            }
            toolTouchActive = false;
            restoreTemporaryTool();
            showRefusalOnRelease = false;
        } else if (tool != nullptr && showRefusalOnRelease) {
            Layer* layer = currentLayerOf(canvasView);
            const int32_t s = tool->checkDrawable(layer);
            if (s == CanvasPaintTool::kRefusedByTool) {
                canvasView->showToolUnavailableMessage(tool->getUnavailableMessage(layer), false);
            } else if (s != CanvasPaintTool::kDrawable) {
                canvasView->showLayerRefusal(layer, s, s == 1 || s == 3);
            }
            showRefusalOnRelease = false;
        }
    }
    finishRelease();
}

void Canvas::handleTouchCancelled(const PointerPosition& p, double time, uint64_t touchCount) {
    if (isInputBlocked(0)) {
        finishRelease();
        return;
    }
    if (touchCount > 1 && !isPalmCompatible(p, firstPointer)) {
        if (p.device == kFinger && !gestureActive) {
            touchRejected = true;
            removeFinger(p);
            finishRelease();
            return;
        }
        if (p.device == kPen && gestureActive) {
            touchRejected = true;
            finishRelease();
            return;
        }
    }
    if (touchActive || gestureActive || static_cast<int64_t>(touchCount) == fingerCount) {
        removeFinger(p);
    }
    const PointerPosition local = makeLocalPointerPosition(p);
    const PointerPosition record = toCanvasPointerPosition(local, time);
    setGestureTouchMode();
    gesture->handleTouchCancelled(p, time, touchCount);
    if (isPositionAcceptedByTool(record)) {
        if (temporarySpuitActive) {
            cancelTemporarySpuitIfPointer(record, 0);
        } else if (CanvasPaintTool* tool = getCurrentPaintTool(); tool != nullptr && tool->isTouching()) {
            abandonToolTouch(tool, true);
            toolTouchActive = false;
            restoreTemporaryTool();
        }
    }
    finishRelease();
}

void Canvas::onTap(const PointerPosition& p, double time) {
    if (canvasView == nullptr || isInputBlocked(0)) {
        return;
    }
    setGestureTouchMode();
    gesture->onTap(p, time);
    const PointerPosition record = toCanvasPointerPosition(makeLocalPointerPosition(p), time);
    if (isActiveTouchPosition(record)) {
        if (temporarySpuitActive && temporarySpuitTool && temporarySpuitTool->isTouching()) {
            temporarySpuitTool->tapTouch(record);
        } else if (CanvasPaintTool* tool = getCurrentPaintTool(); tool != nullptr && tool->isTouching()) {
            if (tool->checkDrawable(currentLayerOf(canvasView)) != CanvasPaintTool::kDrawable) {
                abandonToolTouch(tool, true);
                toolTouchActive = false;
            } else {
                tool->tapTouch(record);
            }
        }
        restoreTemporaryTool();
    }
}

void Canvas::handleLongPress(const PointerPosition& p, double time) {
    if (isInputBlocked(0)) {
        return;
    }
    const PointerPosition local = makeLocalPointerPosition(p);
    const PointerPosition record = toCanvasPointerPosition(local, time);
    if (!isActiveTouchPosition(record)) {
        return;
    }
    CanvasPaintTool* tool = getCurrentPaintTool();
    if (tool != nullptr && tool->isTouching() && tool->acceptsLongPress()) {
        if (tool->checkDrawable(currentLayerOf(canvasView)) != CanvasPaintTool::kDrawable) {
            abandonToolTouch(tool, true);
            toolTouchActive = false;
        } else {
            tool->longPressTouch(record);
            toolTouchActive = true;
        }
        restoreTemporaryTool();
    } else if (!toolTemporarilySwitched && canUseTemporarySpuit(record) && !temporarySpuitActive &&
               isWithinTapSlop(local)) {
        startTemporarySpuit(record, 0);
    }
}

bool Canvas::handlePenTakeover(const PointerPosition& p, double time) {
    if (isPalmCompatible(p, firstPointer)) {
        return true;
    }
    if (p.device == kPen) {
        firstPointer = p;
        handleTouchMoved(p, time);
    }
    return false;
}

// The two-finger notifications reach the gesture as the component sends them: the gesture
// keeps the frame the control had when it began itself.
void Canvas::handleTwoFingerTouchMoved(const PointerPosition& first, const PointerPosition& second, double time,
                                       bool close) {
    if (!isInputBlocked(0)) {
        Control::handleTwoFingerTouchMoved(first, second, time, close);
    }
}

void Canvas::handleTwoFingerRotated(float degrees, const Vector& centre, double time, bool close) {
    if (!isInputBlocked(0)) {
        Control::handleTwoFingerRotated(degrees, centre, time, close);
    }
}

void Canvas::handleTwoFingerCenterMoved(const PointerPosition& midpoint, double time, bool close) {
    if (!isInputBlocked(0)) {
        Control::handleTwoFingerCenterMoved(midpoint, time, close);
    }
}

void Canvas::handlePointerPressed(int32_t index, const PointerPosition& p, brelo::PointerButtonType button,
                                  double time) {
    if (isPointerEventRefused(getPointersInside(), p, time)) {
        return;
    }
    const PointerPosition record = toCanvasPointerPosition(makeLocalPointerPosition(p), time);
    if (static_cast<int32_t>(button) == 1 && (record.flags & 0x1) == 0 && p.device != kPen &&
        canUseTemporarySpuit(record) && !isBusy()) {
        startTemporarySpuit(record, 1);
    }
    Control::handlePointerPressed(index, p, button, time);
}

bool Canvas::handlePointerScrolled(int32_t index, const PointerPosition& p, const Vector& delta, double time) {
    if (isPointerEventRefused(getPointersInside(), p, time)) {
        return true;
    }
    if (!gestureActive) {
        gesture->syncWithTarget();
    }
    return Control::handlePointerScrolled(index, p, delta, time);
}

// ---- quick eyedropper ----

bool Canvas::canUseTemporarySpuit(const PointerPosition& p) const {
    if (canvasView == nullptr || !isPositionAcceptedByTool(p)) {
        return false;
    }
    return !ConfigurationChunk::getConfigurationChunk()->getDisableTemporarySpuit() && canvasView->areToolbarsBuilt() &&
           canvasView->getPaintToolFactory() != nullptr;
}

CanvasPaintTool* Canvas::ensureTemporarySpuitTool() {
    if (!temporarySpuitTool && canvasView != nullptr && canvasView->getPaintToolFactory() != nullptr) {
        temporarySpuitTool = canvasView->getPaintToolFactory()->createPaintTool(CanvasView::kToolSpuit);
        if (CanvasPaintTool* tool = temporarySpuitTool.get(); tool != nullptr) {
            tool->setIsSelected(true);
            tool->onSelect();
            tool->setIsStarted(true);
            tool->onStart();
        }
    }
    return temporarySpuitTool.get();
}

void Canvas::startTemporarySpuit(const PointerPosition& p, int32_t button) {
    if (!canUseTemporarySpuit(p) || temporarySpuitActive) {
        return;
    }
    cancelAll(false);
    CanvasPaintTool* tool = ensureTemporarySpuitTool();
    if (tool == nullptr) {
        return;
    }
    tool->setIsTouching(true);
    tool->prepareTouch();
    temporarySpuitActive = true;
    temporarySpuitPointerId = p.pointerId;
    temporarySpuitButton = button;
    tool->startTouch(p);
}

void Canvas::moveTemporarySpuit(const PointerPosition& p) {
    if (!canUseTemporarySpuit(p)) {
        cancelTemporarySpuit();
        return;
    }
    if (temporarySpuitActive && p.pointerId == temporarySpuitPointerId && temporarySpuitTool &&
        temporarySpuitTool->isTouching()) {
        temporarySpuitTool->moveTouch(p);
    }
}

void Canvas::endTemporarySpuit(const PointerPosition& p, int32_t button) {
    if (!canUseTemporarySpuit(p)) {
        cancelTemporarySpuit();
        return;
    }
    if (temporarySpuitActive && p.pointerId == temporarySpuitPointerId && button == temporarySpuitButton) {
        temporarySpuitActive = false;
        if (temporarySpuitTool && temporarySpuitTool->isTouching()) {
            temporarySpuitTool->endTouch(p);
            temporarySpuitTool->setIsTouching(false);
        }
    }
}

void Canvas::cancelTemporarySpuit() {
    if (!temporarySpuitActive) {
        return;
    }
    temporarySpuitActive = false;
    if (temporarySpuitTool && temporarySpuitTool->isTouching()) {
        abandonToolTouch(temporarySpuitTool.get(), true);
    }
}

void Canvas::cancelTemporarySpuitIfPointer(const PointerPosition& p, int32_t button) {
    if (temporarySpuitActive && p.pointerId == temporarySpuitPointerId && button == temporarySpuitButton) {
        cancelTemporarySpuit();
    }
}

void Canvas::cancelAll(bool redraw) {
    cancelTemporarySpuit();
    if (CanvasPaintTool* tool = getCurrentPaintTool(); tool != nullptr) {
        if (tool->isTouching()) {
            abandonToolTouch(tool, true);
        } else if (redraw) {
            tool->finishTouch();
        }
    }
    toolTouchActive = false;
    restoreTemporaryTool();
}

void Canvas::restoreTemporaryTool() {
    if (!toolTemporarilySwitched || canvasView == nullptr) {
        return;
    }
    CanvasPaintTool* tool = getCurrentPaintTool();
    if (tool == nullptr) {
        canvasView->changeCurrentToolIfDifferent(temporarilyReplacedToolType);
    } else if (tool->hasTemporaryEraserMode()) {
        if (tool->isTouching()) {
            tool->flushTouch();
        }
        tool->setTemporaryEraserMode(false);
    } else {
        if (tool->isTouching()) {
            tool->flushTouch();
        }
        canvasView->changeCurrentToolIfDifferent(temporarilyReplacedToolType);
    }
    toolTemporarilySwitched = false;
    if (temporaryToolListener != nullptr) {
        temporaryToolListener->onTemporaryToolSwitched();
    }
}

// ---- two-finger gesture ----

void Canvas::onTwoFingersGestureBegan(brelo::TwoFingersGesture* g, int count, int source) {
    cancelAll(false);
    gestureActive = true;
    savedRelativeTransform.reset();
    gestureQuarterTurnIndex = static_cast<int32_t>(std::round(getRotation() / 90.0f)) & 3;
    gesture->setMinScale(kMinScaleFactor, false);
    gesture->setMaxScale(getMaxZoom(), false);
}

void Canvas::onTwoFingersGestureMoved(brelo::TwoFingersGesture* g, const Vector& oldPosition,
                                      const Vector& newPosition, int count, int source) {
    startPanZoomRecord();
}

void Canvas::onTwoFingersGestureScaled(brelo::TwoFingersGesture* g, float oldScale, float newScale, int count,
                                       int source) {
    zoom = newScale * fitScale;
    if (canvasView != nullptr) {
        canvasView->onCanvasZoomChanged(zoom);
    }
    startPanZoomRecord();
}

void Canvas::onTwoFingersGestureRotated(brelo::TwoFingersGesture* g, float oldDegrees, float newDegrees, int count,
                                        int source) {
    const int32_t q = static_cast<int32_t>(std::round(getRotation() / 90.0f)) & 3;
    if (q != gestureQuarterTurnIndex) {
        gestureQuarterTurnIndex = q;
    }
    startPanZoomRecord();
}

void Canvas::onTwoFingersGestureEnded(brelo::TwoFingersGesture* g, int count, int source) {
    gestureActive = false;
    gestureQuarterTurnIndex = 0;
    if (canvasView != nullptr) {
        canvasView->fadeZoomLabel();
    }
    if (panZoomChunk) {
        showRefusalOnRelease = false;
    }
    commitPanZoomRecord();
    if (canvasView != nullptr) {
        ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
        if (configuration->getTipsFlag(0x100u) && std::fmod(getRotation(), 90.0f) != 0.0f) {
            canvasView->showCanvasRotationNotice();
            configuration->setTipsFlag(0x100u, false);
            configuration->saveWithoutThrowing(false);
        }
    }
}

void Canvas::onTwoFingersGestureCancelled(brelo::TwoFingersGesture* g, int count, int source) {
    gestureActive = false;
    gestureQuarterTurnIndex = 0;
    if (canvasView != nullptr) {
        canvasView->fadeZoomLabel();
    }
    commitPanZoomRecord();
}

Vector Canvas::getGestureDragOrigin() const { return gesture->getDragOrigin(); }

}  // namespace veskpaint
