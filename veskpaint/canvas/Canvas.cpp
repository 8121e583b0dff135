#include "veskpaint/canvas/Canvas.h"

#include <algorithm>
#include <cmath>

#include "brelo/engine/SystemClock.h"
#include "brelo/gl/GlState.h"
#include "brelo/thread/ThreadManager.h"
#include "veskpaint/canvas/CanvasEditRecorder.h"
#include "veskpaint/canvas/CanvasGesture.h"
#include "veskpaint/canvas/CanvasPaintTool.h"
#include "veskpaint/canvas/CanvasView.h"
#include "veskpaint/chunk/PanZoomChunk.h"
#include "veskpaint/config/ConfigurationChunk.h"
#include "veskpaint/layer/LayerManager.h"

namespace veskpaint {

using brelo::Rectangle;
using brelo::Vector;

namespace {

float sigma() { return LinearTransform::getScreenScale(); }

int32_t roundQuarter(float degrees) { return static_cast<int32_t>(std::round(degrees / 90.0f)); }

}  // namespace

Canvas::Canvas(int32_t id, float artworkWidth, float artworkHeight, CanvasView* view)
    : Control(id, 0.0f, 0.0f, artworkWidth, artworkHeight), canvasView(view),
      artworkSize(artworkWidth, artworkHeight) {
    if (view != nullptr) {
        setSize(view->getWidth(), view->getHeight(), false);
    }
    pressTime = brelo::SystemClock::getCurrentTime();
    gesture = new CanvasGesture(this);
    setGesture(gesture);
    gesture->setListener(this);
    int32_t flags = brelo::TwoFingersGesture::kFlagFitSnap | brelo::TwoFingersGesture::kFlagSnapScaleOne |
                    brelo::TwoFingersGesture::kFlagSnapFitWidth | brelo::TwoFingersGesture::kFlagSnapFitHeight |
                    brelo::TwoFingersGesture::kFlagRotationSnap | brelo::TwoFingersGesture::kFlagKeepInArea;
    bool rotation = true;
    if (view != nullptr) {
        ConfigurationChunk* configuration = ConfigurationChunk::getConfigurationChunk();
        rotation = configuration->getEnableCanvasRotation();
        setLongPressSetting(configuration->getQuickSpuitStartUpTime());
    }
    if (rotation) {
        flags |= brelo::TwoFingersGesture::kFlagRotationEnabled;
    }
    gesture->setFlags(gesture->getFlags() | flags);
    gesture->setRotationEnabled(rotation);
    gesture->setRotationSnapStep(90.0f);
    gesture->setMinScale(kMinScaleFactor, false);
    gesture->setMaxScale(getMaxZoom(), false);
    gesture->setBaseSize(artworkSize / sigma());
    if (view != nullptr) {
        gesture->setView(view);
    }
}

Canvas::~Canvas() {
    if (temporarySpuitTool) {
        CanvasPaintTool* tool = temporarySpuitTool.get();
        if (tool->isActive()) {
            tool->setIsActive(false);
            tool->onDeactivate();
        }
        if (tool->isStarted()) {
            tool->setIsStarted(false);
            tool->onStop();
        }
        if (tool->isSelected()) {
            tool->setIsSelected(false);
            tool->onDeselect();
        }
    }
}

// ---- view state ----

LinearTransform Canvas::getCurrentTransform() const { return LinearTransform(getPosition(), zoom, getRotation()); }

LinearTransform Canvas::getLinearTransform(bool live) const {
    if (live) {
        return fitTransform.getRelativeTransform(false, getPosition(), zoom, getRotation());
    }
    return relativeTransform;
}

void Canvas::setRelativeTransform(const LinearTransformInfo& transform, bool notify) {
    relativeTransform = LinearTransform(transform);
    const LinearTransform absolute = fitTransform.concatenate(false, transform);
    zoom = absolute.scale;
    setPosition(absolute.translation, false);
    setRotation(absolute.rotation, false);
    synchroniseGestureScale();
    if (notify && canvasView != nullptr) {
        canvasView->onCanvasZoomChanged(zoom);
    }
}

void Canvas::setDisplaySize(const Vector& size, bool animate) { setSize(size * zoom, true); }

void Canvas::setZoom(float value) { setZoom(value, true, true); }

void Canvas::setZoom(float value, bool notify, bool synchronise) {
    zoom = value;
    if (synchronise) {
        synchroniseGestureScale();
    }
    if (notify && canvasView != nullptr) {
        canvasView->onCanvasZoomChanged(zoom);
    }
}

void Canvas::setArtworkSize(const Vector& size) {
    if (size.x != artworkSize.x || size.y != artworkSize.y) {
        artworkSize = size;
        gesture->setBaseSize(fitScale * artworkSize / sigma());
    }
}

void Canvas::setArtworkSizeOrdered(const Vector& size) {
    setArtworkSize(size.x <= size.y ? size : Vector(size.y, size.x));
}

float Canvas::getMaxZoom(float viewMinSide, float artworkMinSide) {
    return sigma() * std::max(2.0f * viewMinSide / artworkMinSide, 64.0f);
}

float Canvas::getMaxZoom() const {
    Vector viewSize = canvasView != nullptr ? canvasView->getSize() : getSize();
    return getMaxZoom(std::min(viewSize.x, viewSize.y), std::min(artworkSize.x, artworkSize.y));
}

void Canvas::synchroniseGestureScale() {
    gesture->setScale(zoom / fitScale, false, false);
    gesture->setReferenceFactor(fitScale / sigma() *
                                (brelo::GlState::hasInstance() ? brelo::GlState::getInstance()->getZoomFactor() : 1.0f));
}

void Canvas::writeSizeDirectly() { setSize(artworkSize / sigma() * zoom, false); }

Rectangle Canvas::getCanvasArea() const {
    if (canvasView != nullptr) {
        return canvasView->getCanvasArea();
    }
    return Rectangle(0.0f, 0.0f, getWidth(), getHeight());
}

LinearTransform Canvas::computeFitTransform(const Rectangle& rect, const Vector& size, int32_t a, int32_t b,
                                            bool remember) {
    const int32_t e = canvasView != nullptr ? canvasView->getStoredCanvasQuarterTurns() : 0;
    if (remember) {
        rememberedQuarterTurns = b;
        hasRememberedQuarterTurns = true;
    } else if (hasRememberedQuarterTurns) {
        b = rememberedQuarterTurns;
        a = rememberedQuarterTurns;
    }
    fitQuarterTurns = (b - e) & 3;
    const int32_t m = (a - e) & 3;
    fitOrientation = m;
    fitOrientationAngle = static_cast<float>(m) * 90.0f;
    fitOrientationOdd = (m & 1) != 0;
    float g = size.x;
    float h = size.y;
    if ((m & 1) != 0 && size.x != size.y) {
        fitTurnedOdd = true;
    } else {
        fitTurnedOdd = false;
        if ((m & 1) == 0) {
            std::swap(g, h);
        }
    }
    const float s = sigma();
    const float u = std::min(s * rect.height / g, s * rect.width / h);
    const float shownWidth = u * h / s;
    const float shownHeight = u * g / s;
    LinearTransform result(Vector((rect.width - shownWidth) * 0.5f + rect.x, (rect.height - shownHeight) * 0.5f + rect.y),
                           u, static_cast<float>(((-e) & 3) * 90));
    if (m == 1) {
        result.translation.x += shownWidth;
    } else if (m == 2) {
        result.translation.x += shownWidth;
        result.translation.y += shownHeight;
    } else if (m == 3) {
        result.translation.y += shownHeight;
    }
    return result;
}

void Canvas::fitToViewRect(const Rectangle& rect, const Vector& size, int32_t turns, bool remember) {
    fitToViewRect(rect, size, turns, turns, remember);
}

void Canvas::fitToViewRect(const Rectangle& rect, const Vector& size, int32_t turns, int32_t defaultTurns,
                           bool remember) {
    // Without a monitor of its own the screen's size stands for it.
    Vector monitor = canvasView != nullptr ? canvasView->getSize() : getSize();
    fitToViewRectForMonitor(rect, size, turns, defaultTurns, remember, monitor);
}

void Canvas::fitToViewRectForMonitor(const Rectangle& rect, const Vector& size, int32_t turns, int32_t defaultTurns,
                                     bool remember, const Vector& monitor) {
    if (monitor.x <= 0.0f || monitor.y <= 0.0f) {
        return;
    }
    // The unit of the gesture's scale is the fit with the artwork's long side along the
    // monitor's long side, so that turning the device does not change it.
    float x = size.x;
    float y = size.y;
    if ((size.y < size.x) == (monitor.x > monitor.y)) {
        x = size.y;
        y = size.x;
    }
    const float s = sigma();
    fitScale = std::min(s * rect.height / x, s * rect.width / y);
    fitTransform = computeFitTransform(rect, size, turns, defaultTurns, remember);
    gesture->setBaseSize(fitScale * artworkSize / s);
    synchroniseGestureScale();
}

void Canvas::fitAndCenter(bool applyZoom) {
    if (canvasView == nullptr) {
        setPosition(Vector(), false);
        setRotation(static_cast<float>(roundQuarter(getRotation()) * 90), false);
        return;
    }
    Vector b = artworkSize;
    if ((roundQuarter(getRotation()) & 1) != 0) {
        b = Vector(b.y, b.x);
    }
    const Rectangle area = getCanvasArea();
    const float s = sigma();
    const float f = std::min(s * area.height / b.y, s * area.width / b.x);
    if (applyZoom) {
        zoom = f;
        synchroniseGestureScale();
        setSize(artworkSize / s * zoom, true);
    }
    const float left = (area.width - f * b.x / s) * 0.5f + area.x;
    const float right = left + f * b.x / s;
    const float top = (area.height - f * b.y / s) * 0.5f + area.y;
    const float bottom = top + f * b.y / s;
    switch (roundQuarter(getRotation()) & 3) {
    case 0: setPosition(Vector(left, top), false); break;
    case 1: setPosition(Vector(right, top), false); break;
    case 2: setPosition(Vector(right, bottom), false); break;
    default: setPosition(Vector(left, bottom), false); break;
    }
    setRotation(static_cast<float>(roundQuarter(getRotation()) * 90), false);
}

void Canvas::fitToView(bool notify, bool record) {
    if (record) {
        startPanZoomRecord();
    }
    zoom = fitScale;
    synchroniseGestureScale();
    if (notify && canvasView != nullptr) {
        canvasView->onCanvasZoomChanged(zoom);
    }
    writeSizeDirectly();
    gesture->setScale(1.0f, false, true);
    fitAndCenter(true);
    if (record) {
        startPanZoomRecord();
        commitPanZoomRecord();
    }
}

void Canvas::resetTransform(int32_t quarterTurns, bool notify) {
    setRelativeTransform(LinearTransformInfo(Vector(), 1.0f, static_cast<float>(quarterTurns) * 90.0f), notify);
    writeSizeDirectly();
    gesture->setScale(zoom / fitScale, false, true);
}

Rectangle Canvas::getClampArea() const {
    const Rectangle area = getCanvasArea();
    Rectangle clamp(area.x + area.width / 4.0f, area.y + area.height / 4.0f, area.width / 2.0f, area.height / 2.0f);
    if (clamp.width < 0.0f) {
        clamp.x += clamp.width;
        clamp.width = -clamp.width;
    }
    if (clamp.height < 0.0f) {
        clamp.y += clamp.height;
        clamp.height = -clamp.height;
    }
    return clamp;
}

void Canvas::updateGestureBounds() {
    const Rectangle area = getCanvasArea();
    gesture->setFitRectangle(area);
    gesture->setMovableArea(getClampArea(), false);
    gesture->setFitSize(Vector(area.width, area.height));
}

Vector Canvas::clampTranslation(const Vector& translation, float zoomValue, float rotationValue) const {
    return brelo::TwoFingersGesture::constrainToArea(translation, artworkSize / sigma() * zoomValue, rotationValue,
                                                      getClampArea());
}

LinearTransform Canvas::clampRelativeTransform(const Vector& translation, float scale, float rotationValue) const {
    const LinearTransform relative(translation, scale, rotationValue);
    const LinearTransform absolute = fitTransform.concatenate(false, relative);
    const Vector clamped = clampTranslation(absolute.translation, absolute.scale, absolute.rotation);
    if (clamped.x == absolute.translation.x && clamped.y == absolute.translation.y) {
        return relative;
    }
    return fitTransform.getRelativeTransform(false, clamped, absolute.scale, absolute.rotation);
}

Vector Canvas::transformPointWithRelative(const LinearTransformInfo& relative, const Vector& p) const {
    return fitTransform.concatenate(false, relative).transformPoint(p);
}

Vector Canvas::inverseTransformPointWithRelative(const LinearTransformInfo& relative, const Vector& q) const {
    return fitTransform.concatenate(false, relative).inverseTransformPoint(q);
}

Vector Canvas::canvasToView(const Vector& p) const { return getCurrentTransform().transformPoint(p); }

Vector Canvas::viewToCanvas(const Vector& q) const { return getCurrentTransform().inverseTransformPoint(q); }

Vector Canvas::canvasToPixels(const Vector& p) const { return getCurrentTransform().transformPointToPixels(p); }

void Canvas::zoomBy(float factor) {
    const float maxZoom = getMaxZoom() * fitScale;
    const float minZoom = fitScale * kMinScaleFactor;
    float next = zoom * factor;
    if (next > maxZoom) {
        next = maxZoom;
    } else if (next < minZoom) {
        next = minZoom;
    }
    const float r = next / zoom;
    const Vector viewSize = canvasView != nullptr ? canvasView->getSize() : getSize();
    const Vector size = getSize() * r;
    Vector position = getPosition() * r - viewSize * 0.5f * (r - 1.0f);
    position = clampTranslation(position, next, getRotation());
    startPanZoomRecord();
    setSize(size, true);
    setPosition(position, true);
    zoom = next;
    synchroniseGestureScale();
    if (canvasView != nullptr) {
        canvasView->onCanvasZoomChanged(zoom);
    }
    startPanZoomRecord();
    commitPanZoomRecord();
    savedRelativeTransform.reset();
    if (canvasView != nullptr) {
        canvasView->fadeZoomLabel();
    }
}

bool Canvas::isRotationEnabled() const {
    return (gesture->getFlags() & brelo::TwoFingersGesture::kFlagRotationEnabled) != 0;
}

void Canvas::rotateBy(float degrees) {
    if (!isRotationEnabled()) {
        return;
    }
    float cx = getWidth() / 2.0f;
    float cy = getHeight() / 2.0f;
    if ((artworkQuarterTurns & 1) != 0) {
        std::swap(cx, cy);
    }
    LinearTransform a = fitTransform.concatenate(false, getLinearTransform(true));
    const float e = a.rotation;
    const float n = e + degrees;
    const float er = e * 3.1415927f / 180.0f;
    const float nr = n * 3.1415927f / 180.0f;
    a.translation.x += std::cos(er) * cx - std::sin(er) * cy - (std::cos(nr) * cx - std::sin(nr) * cy);
    a.translation.y += std::sin(er) * cx + std::cos(er) * cy - (std::sin(nr) * cx + std::cos(nr) * cy);
    a.rotation = n;
    LinearTransform relative = fitTransform.getRelativeTransform(false, a);
    const LinearTransform clamped = clampRelativeTransform(relative.translation, relative.scale, relative.rotation);
    relative.translation = clamped.translation;
    setRelativeTransform(relative, false);
}

void Canvas::toggleSavedView() {
    if (savedRelativeTransform) {
        startPanZoomRecord();
        LinearTransform saved = *savedRelativeTransform;
        if (!isRotationEnabled()) {
            saved.rotation = static_cast<float>(fitQuarterTurns) * 90.0f;
            saved = LinearTransform(clampRelativeTransform(saved.translation, saved.scale, saved.rotation).translation,
                                    saved.scale, saved.rotation);
        }
        setRelativeTransform(saved, true);
        setSize(artworkSize / sigma() * zoom, true);
        startPanZoomRecord();
        commitPanZoomRecord();
        savedRelativeTransform.reset();
    } else {
        savedRelativeTransform = std::make_unique<LinearTransform>(getLinearTransform(true));
        startPanZoomRecord();
        setRelativeTransform(LinearTransformInfo(Vector(), 1.0f, static_cast<float>(fitQuarterTurns) * 90.0f), true);
        writeSizeDirectly();
        gesture->setScale(zoom / fitScale, false, true);
        startPanZoomRecord();
        commitPanZoomRecord();
    }
    if (canvasView != nullptr) {
        canvasView->fadeZoomLabel();
    }
}

void Canvas::onRotationSettingChanged() {
    const bool wasEnabled = isRotationEnabled();
    const bool enabled = ConfigurationChunk::getConfigurationChunk()->getEnableCanvasRotation();
    gesture->setRotationEnabled(enabled);
    int32_t flags = gesture->getFlags();
    flags = enabled ? (flags | brelo::TwoFingersGesture::kFlagRotationEnabled)
                    : (flags & ~brelo::TwoFingersGesture::kFlagRotationEnabled);
    gesture->setFlags(flags);
    if (wasEnabled && !enabled) {
        setRotation(static_cast<float>(roundQuarter(getRotation()) * 90), false);
    }
    const Rectangle area = getCanvasArea();
    const Vector centre = canvasToView(artworkSize * 0.5f);
    const Vector target(area.x + area.width * 0.5f, area.y + area.height * 0.5f);
    setPosition(getPosition() + (target - centre), true);
}

void Canvas::startPanZoomRecord() {
    if (canvasView != nullptr) {
        brelo::ViewWindow* front = getFrontWindow();
        if (front != nullptr && !front->isInputBlocking()) {
            return;
        }
    }
    const LinearTransform current = getLinearTransform(true);
    if (!panZoomChunk) {
        panZoomChunk = std::make_unique<PanZoomChunk>();
        panZoomChunk->setStartTime(brelo::SystemClock::getCurrentTime());
        panZoomChunk->StartOriginX = current.translation.x;
        panZoomChunk->StartOriginY = current.translation.y;
        panZoomChunk->StartZoom = current.scale;
        panZoomChunk->StartAngle = current.rotation;
        panZoomChunk->StartDirection = 0;
        panZoomChunk->ViewMode = static_cast<int16_t>(
            canvasView != nullptr && canvasView->getToolbarPosition() != 0 ? PanZoomChunk::kViewModeFullScreen
                                                                           : PanZoomChunk::kViewModeToolbar);
    }
    panZoomChunk->EndOriginX = current.translation.x;
    panZoomChunk->EndOriginY = current.translation.y;
    panZoomChunk->EndZoom = current.scale;
    panZoomChunk->EndAngle = current.rotation;
    panZoomChunk->EndDirection = 0;
}

void Canvas::commitPanZoomRecord() {
    if (!panZoomChunk) {
        return;
    }
    panZoomChunk->EndTime = brelo::SystemClock::getCurrentTime();
    std::unique_ptr<PanZoomChunk> chunk = std::move(panZoomChunk);
    CanvasEditRecorder* recorder = canvasView != nullptr ? canvasView->getEditRecorder() : nullptr;
    if (recorder != nullptr && recorder->isDrawingFileOpen()) {
        recorder->addChunkToPaintVectorFile(std::move(chunk));
    }
}

void Canvas::setLongPressSetting(int32_t value) {
    if (value == 9) {
        setHoldTime(0.5);
        return;
    }
    const double seconds = static_cast<double>(value) / 100.0;
    setHoldTime(seconds);
    longPressDuration = seconds;
}

// ---- quarter turns ----

int32_t Canvas::getQuarterTurnIndex() const { return roundQuarter(getRotation()) & 3; }

int32_t Canvas::getRelativeQuarterTurnIndex() const {
    return roundQuarter(fitTransform.getRotationDifference(getRotation())) & 3;
}

Vector Canvas::getRotationOriginOffset() const {
    switch (artworkQuarterTurns) {
    case 1: return Vector(getWidth(), 0.0f);
    case 2: return Vector(getWidth(), getHeight());
    case 3: return Vector(0.0f, getHeight());
    default: return Vector();
    }
}

float Canvas::getRelativeRotation(bool live) const {
    return live ? fitTransform.getRotationDifference(getRotation()) : relativeTransform.rotation;
}

float Canvas::getRelativeScale(bool live) const {
    return live ? fitTransform.unscaleLength(zoom) : relativeTransform.scale;
}

float Canvas::addQuarterTurnOffset(int32_t type, const Vector& offset, Vector* point) {
    switch (type) {
    case 1: point->x += offset.x; return point->x;
    case 2: point->x += offset.x; point->y += offset.y; return point->x;
    case 3: point->y += offset.y; return point->y;
    default: return 0.0f;
    }
}

// ---- drawing ----

void Canvas::drawContent() {
    if (firstDrawPending) {
        firstDrawPending = false;
        if (canvasView != nullptr) {
            if (LayerManager* layers = canvasView->getLayerManager(); layers != nullptr) {
                layers->setCanvasSize(artworkSize);
            }
            startLayerInitialization();
        }
    }
    if (!drawingEnabled) {
        return;
    }
    CanvasPaintTool* tool = getCurrentPaintTool();
    if (tool != nullptr) {
        tool->preDraw();
    }
    const int32_t q = artworkQuarterTurns & 3;
    const Vector origin = getRotationOriginOffset();
    const Vector drawn = (q & 1) == 0 ? getSize() : Vector(getHeight(), getWidth());
    const float angle = static_cast<float>(q) * 90.0f;
    LayerManager* layers = canvasView != nullptr ? canvasView->getLayerManager() : nullptr;
    if (layers == nullptr || layers->getCanvasLayerIfAny() == nullptr) {
        return;
    }
    const bool hasCurrentLayer = layers->getCurrentLayer() != nullptr;
    layers->drawCanvas(origin.x, origin.y, drawn.x, drawn.y, angle, shouldDrawCanvasElements, false, false, true,
                       shouldDrawCanvasElements && hasCurrentLayer, getAlpha());
    if (shouldDrawCanvasElements && tool != nullptr) {
        tool->drawCanvasOverlay(drawn, zoom, getAlpha());
    }
}

}  // namespace veskpaint
