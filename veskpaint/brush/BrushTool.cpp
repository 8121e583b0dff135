#include "veskpaint/brush/BrushTool.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "brelo/geometry/Vector2d.h"
#include "brelo/geometry/Vector3d.h"
#include "veskpaint/brush/BrushToolBlur.h"
#include "veskpaint/brush/BrushToolBrush.h"
#include "veskpaint/brush/BrushToolEraser.h"
#include "veskpaint/brush/BrushToolSmudge.h"
#include "veskpaint/brush/PaintToolEventListener.h"
#include "veskpaint/brush/StrokeRecordListener.h"
#include "veskpaint/brush/StrokeStabilization.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/PointSubChunk.h"

namespace veskpaint {

namespace {

StrokeStabilization& passThroughStabilization() {
    static StrokeStabilization instance;
    return instance;
}

// 0 stays 0; otherwise the remainder by 360, lifted into [0, 360).
float reduceAngle(double degrees) {
    if (degrees == 0.0) {
        return 0.0f;
    }
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) {
        d += 360.0;
    }
    if (d >= 360.0) {
        d = 0.0;
    }
    return static_cast<float>(d);
}

// Pen elevation and direction interpolated through their 3-D unit vectors, so that a turn
// across 0 degrees goes the short way.
void interpolateTilt(float altitudeA, float azimuthA, float altitudeB, float azimuthB, double t, float* altitude,
                     float* azimuth) {
    const brelo::Vector3d a = brelo::Vector3d::fromAngles(altitudeA, azimuthA);
    const brelo::Vector3d b = brelo::Vector3d::fromAngles(altitudeB, azimuthB);
    const brelo::Vector3d m = brelo::Vector3d::interpolate(a, b, t);
    *altitude = static_cast<float>(m.getElevation());
    *azimuth = reduceAngle(m.getAzimuth());
}

}  // namespace

BrushTool::BrushTool(int16_t kind) : brushKind(kind) {}

BrushTool::~BrushTool() = default;

std::unique_ptr<BrushTool> BrushTool::create(int16_t kind) {
    switch (kind) {
        case kKindEraser:
            return std::make_unique<BrushToolEraser>();
        case kKindSmudge:
            return std::make_unique<BrushToolSmudge>();
        case kKindBlur:
            return std::make_unique<BrushToolBlur>();
        default:
            return std::make_unique<BrushToolBrush>();
    }
}

int32_t BrushTool::getToolTypeOfBrushKind(int16_t kind) {
    switch (kind) {
        case kKindEraser:
            return 1;
        case kKindSmudge:
            return 6;
        case kKindBlur:
            return 7;
        default:
            return 0;
    }
}

void BrushTool::getToolButtonImageIds(int32_t* normal, int32_t* selected) const {
    *normal = 4;
    *selected = 558;
}

// The brush tool's own layer rules (locked and hidden layers, vector layers) come with the
// layer checks of the editing screen; a missing layer is refused here.
int32_t BrushTool::checkLayerDrawable(const Layer* layer) const {
    return layer == nullptr ? kLayerRefused : kLayerDrawable;
}

void BrushTool::startTouch(const brelo::PointerPosition& sample) { handleTouch(TouchType::Began, sample); }

void BrushTool::moveTouch(const brelo::PointerPosition& sample) { handleTouch(TouchType::Moved, sample); }

void BrushTool::endTouch(const brelo::PointerPosition& sample) { handleTouch(TouchType::Ended, sample); }

// The press and the release of a click arrive as startTouch and endTouch already.
void BrushTool::clickTouch(const brelo::PointerPosition& sample) { (void)sample; }

void BrushTool::enterTouch(const brelo::PointerPosition& sample) { handleTouch(TouchType::Began, sample); }

void BrushTool::cancelTouch() {
    eventQueue.clear();
    points.reset(true);
    pendingPoints.clear();
    record.reset();
    phase = kPhaseIdle;
}

void BrushTool::initializeRandom() {
    const double seed = recordedSeedTime >= 0.0 ? recordedSeedTime : strokeTime;
    random.setSeed(static_cast<int64_t>(seed * 1000.0));
    strokeColorChosen = false;
}

void BrushTool::setDrawingParameter(const BrushParameterSubChunk& parameter) { drawingParameter = parameter; }

void BrushTool::setCanvasView(bool present, int32_t width, int32_t height) {
    canvasViewPresent = present;
    canvasWidth = width;
    canvasHeight = height;
}

float BrushTool::getCanvasShortSide() const {
    return std::max(256.0f, static_cast<float>(std::min(canvasWidth, canvasHeight)));
}

brelo::Rectangle BrushTool::getCanvasRectangle() const {
    return {0.0f, 0.0f, static_cast<float>(canvasWidth), static_cast<float>(canvasHeight)};
}

void BrushTool::setStabilization(StrokeStabilization* value) { stabilization = value; }

StrokeStabilization& BrushTool::stabilizationTool() const {
    return stabilization != nullptr ? *stabilization : passThroughStabilization();
}

void BrushTool::setPressureMultipliers(float thickness, float opacity) {
    thicknessPressureMultiplier = thickness;
    opacityPressureMultiplier = opacity;
}

float BrushTool::getTouchInterpolationStep(bool selectionActive, float thickness, float maxThickness) const {
    (void)selectionActive;
    (void)thickness;
    (void)maxThickness;
    return 0.0f;
}

// --- Input ---------------------------------------------------------------------------------

void BrushTool::handleTouch(TouchType type, const brelo::PointerPosition& sample) {
    TouchEvent event(sample, type);
    if (drawingVersion < 22 && drawingVersion != 8 && drawingParameter.Thickness < 1.0f) {
        event.pressure *= drawingParameter.Thickness;
    }
    StrokeStabilization& stabilizer = stabilizationTool();
    if (stabilizer.maySmooth(brushKind)) {
        if (type == TouchType::Began || points.getTouchPointCount() == 0) {
            stabilizer.reset(brushKind);
        }
        stabilizer.feed(event);
    }
    // Pressure stays linear: no stylus pressure curve is applied.
    if (getIsTouchInterpolated()) {
        addInterpolatedEvent(event);
    } else {
        eventQueue.push_back(event);
    }
}

TouchPoint BrushTool::touchPointOf(const TouchEvent& event) {
    TouchPoint point;
    point.x = event.position.x;
    point.y = event.position.y;
    point.time = event.time;
    point.pressure = event.pressure;
    point.altitude = event.altitude;
    point.azimuth = event.orientation;
    point.roll = event.spareValue;
    return point;
}

bool BrushTool::getStartPoint(TouchPoint* start) const {
    if (!eventQueue.empty() &&
        !(eventQueue.back().type == TouchType::ReplayMarker && drawingVersion >= 26)) {
        *start = touchPointOf(eventQueue.back());
        return true;
    }
    if (points.getTouchPointCount() == 0) {
        return false;
    }
    *start = points.touchPoints.back();
    return true;
}

void BrushTool::addInterpolatedEvent(const TouchEvent& event) {
    TouchPoint start;
    const bool redrawing = stabilizationTool().isRedrawingStabilizedStroke();
    const bool skip = !getIsTouchInterpolated() || event.type == TouchType::Began ||
                      event.type == TouchType::Cancelled || (drawingVersion >= 15 && drawingVersion <= 21) ||
                      (drawingVersion >= 22 && isFreehandDrawingMode(drawingModeType) == redrawing) ||
                      !getStartPoint(&start);
    if (!skip) {
        const TouchPoint end = touchPointOf(event);
        const float distance = std::hypot(end.x - start.x, end.y - start.y);
        const float step =
            getTouchInterpolationStep(false, drawingParameter.Thickness, drawingParameter.MaxThickness);
        const brelo::Vector from(start.x, start.y);
        const brelo::Vector delta(end.x - start.x, end.y - start.y);
        addInterpolatedEvents([from, delta](double t) { return from + delta * static_cast<float>(t); }, start, end,
                              distance, step);
    }
    eventQueue.push_back(event);
}

// Every generated event carries the sample before it, stamped with its own time; the real
// event that follows carries the last one.
void BrushTool::addInterpolatedEvents(const std::function<brelo::Vector(double)>& positionAt, const TouchPoint& start,
                                      const TouchPoint& end, float distance, float step) {
    if (step == 0.0f || step >= distance) {
        return;
    }
    const float stride = step * 0.999f;
    brelo::Vector previousPosition(start.x, start.y);
    float previousPressure = start.pressure;
    float previousAltitude = start.altitude;
    float previousAzimuth = start.azimuth;
    float previousRoll = start.roll;
    for (int k = 1;; ++k) {
        const float d = static_cast<float>(k) * stride;
        if (d >= distance) {
            break;
        }
        const double t = static_cast<double>(d) / distance;
        const brelo::Vector position = positionAt(t);
        const double time = start.time + t * (end.time - start.time);
        float pressure = start.pressure;
        if (start.pressure != end.pressure) {
            pressure = static_cast<float>((1.0 - t) * start.pressure + t * end.pressure);
        }
        float altitude = start.altitude;
        float azimuth = start.azimuth;
        if (start.altitude != end.altitude || start.azimuth != end.azimuth) {
            interpolateTilt(start.altitude, start.azimuth, end.altitude, end.azimuth, t, &altitude, &azimuth);
        }
        float roll = start.roll;
        if (start.roll != end.roll) {
            roll = interpolateAngle(start.roll, end.roll, t);
        }
        TouchEvent generated;
        generated.type = TouchType::Moved;
        generated.position = previousPosition;
        generated.secondPosition = previousPosition;
        generated.previousPosition = position;
        generated.pressure = previousPressure;
        generated.altitude = previousAltitude;
        generated.orientation = previousAzimuth;
        generated.spareValue = previousRoll;
        generated.time = time;
        generated.penEnd = 0;
        generated.device = 0;
        generated.flags = 0;
        generated.pointerId = -1;
        eventQueue.push_back(generated);
        previousPosition = position;
        previousPressure = pressure;
        previousAltitude = altitude;
        previousAzimuth = azimuth;
        previousRoll = roll;
    }
}

// --- The frame drain -----------------------------------------------------------------------

void BrushTool::processPendingWork() {
    for (;;) {
        if (!eventQueue.empty()) {
            processQueuedTouchEvents();
        } else if (phase == kPhaseEnded) {
            finishPendingStroke();
        }
        if (eventQueue.empty() && phase != kPhaseEnded) {
            break;
        }
    }
}

void BrushTool::processQueuedTouchEvents() {
    bool replayed = false;
    brelo::Rectangle localArea;
    while (!eventQueue.empty()) {
        const TouchEvent event = eventQueue.front();
        eventQueue.pop_front();
        switch (event.type) {
            case TouchType::Began:
                doStartTouch(event, replayed, &localArea);
                break;
            case TouchType::Moved:
                doMoveTouch(event, replayed, &localArea);
                break;
            case TouchType::Ended:
                doEndTouch(event, replayed, &changedArea);
                return;
            case TouchType::Cancelled:
                // The stroke is dropped with everything still queued for it.
                cancelTouch();
                return;
            case TouchType::ReplayMarker:
                replayed = true;
                break;
        }
    }
}

void BrushTool::doStartTouch(const TouchEvent& event, bool replayed, brelo::Rectangle* area) {
    if (phase != kPhaseIdle && phase != kPhaseBegan) {
        return;
    }
    phase = kPhaseBegan;
    points.reset(true);
    changedArea = brelo::Rectangle();
    strokeTime = event.time;
    initializeRandom();
    if (!replayed && !replayDrawing) {
        createDrawChunk(event.time);
    }
    addPoint(event, TouchType::Began, replayed, area);
    if (!replayed && getPaintToolEventListener() != nullptr) {
        getPaintToolEventListener()->onToolTouchBegan(this, event.position);
    }
}

void BrushTool::doMoveTouch(const TouchEvent& event, bool replayed, brelo::Rectangle* area) {
    if (phase == kPhaseEnded) {
        return;
    }
    if (points.getTouchPointCount() == 0) {
        doStartTouch(event, replayed, area);
        return;
    }
    phase = kPhaseMoving;
    if (replayed || replayDrawing || isFreehandDrawingMode(drawingModeType)) {
        addPoint(event, TouchType::Moved, replayed, area);
    }
    if (!replayed && getPaintToolEventListener() != nullptr) {
        getPaintToolEventListener()->onToolTouchMoved(this, event, event.secondPosition);
    }
}

void BrushTool::doEndTouch(const TouchEvent& event, bool replayed, brelo::Rectangle* area) {
    if (phase == kPhaseEnded) {
        return;
    }
    if (points.getTouchPointCount() == 0) {
        doStartTouch(event, replayed, area);
    }
    phase = kPhaseEnded;
    addPoint(event, TouchType::Ended, replayed, area);
    if (record) {
        record->EndTime = event.time;
        record->setPoints(std::move(pendingPoints));
        record->DrawDirection = static_cast<int16_t>(record->DrawDirection & ~0xFF);
    }
    pendingPoints.clear();
    if (!replayed && getPaintToolEventListener() != nullptr) {
        getPaintToolEventListener()->onToolFinished(this);
    }
}

void BrushTool::finishPendingStroke() {
    phase = kPhaseIdle;
    if (record && !temporaryStroke && recordListener != nullptr) {
        recordListener->addStrokeRecord(*record);
        record.reset();
    }
}

void BrushTool::addPoint(const TouchEvent& event, TouchType touchPhase, bool replayed, brelo::Rectangle* area) {
    const float pressure = event.pressure;
    const bool suppressDuplicates = !shapeDrawingMode && drawingModeType == 0;
    const bool duplicate = suppressDuplicates && points.getTouchPointCount() > 0 &&
                           event.position.x == points.lastAddedPosition.x &&
                           event.position.y == points.lastAddedPosition.y;
    if (!duplicate) {
        TouchPoint point = touchPointOf(event);
        point.pressure = pressure;
        point.isPlane = false;
        points.touchPoints.pushBack(point);
        points.lastAddedPosition = event.position;
        addPointSubChunk(event.position, pressure, event.altitude, event.orientation, event.spareValue, event.time);
    } else if (touchPhase == TouchType::Ended && points.getTouchPointCount() >= 2) {
        TouchPoint& last = points.touchPoints.back();
        last.x = event.position.x;
        last.y = event.position.y;
        last.pressure = pressure;
        last.altitude = event.altitude;
        last.azimuth = event.orientation;
        last.roll = event.spareValue;
        if (record && !temporaryStroke && !pendingPoints.empty()) {
            PointSubChunk& stored = *pendingPoints.back();
            stored.X = event.position.x;
            stored.Y = event.position.y;
            stored.Pressure = pressure;
            stored.Altitude = event.altitude;
            stored.Azimuth = event.orientation;
            stored.Roll = event.spareValue;
        }
    }
    if (record) {
        // Pressure is linear: full pressure maps to itself.
        record->FullPressure = 1.0f;
    }
    if (touchPhase == TouchType::Moved || touchPhase == TouchType::Ended) {
        drawSegmentsToLayer(touchPhase == TouchType::Ended, replayed, false, area);
    }
}

void BrushTool::drawSegmentsToLayer(bool last, bool replayed, bool offscreen, brelo::Rectangle* area) {
    (void)replayed;
    (void)offscreen;
    (void)area;
    if (drawingVersion < 4) {
        addLinearSegments(last, points);
    } else {
        updatePointSpeeds(true);
        addSegments(last, points, {});
    }
}

// --- Speeds and interpolation --------------------------------------------------------------

float BrushTool::limitSpeedChange(float speed, float previousSpeed, double timeStep) {
    if (!(timeStep != 0.0 && std::isfinite(timeStep))) {
        return speed;
    }
    const double change = (static_cast<double>(speed) - previousSpeed) / timeStep;
    const double bounded = std::min(static_cast<double>(kMaxSpeedChangePerSecond), std::fabs(change)) * timeStep;
    return static_cast<float>(previousSpeed + std::copysign(bounded, static_cast<double>(speed) - previousSpeed));
}

void BrushTool::calculatePointSpeeds(float scale, int32_t from, CenterPointsInfo& holder) {
    auto& p = holder.touchPoints.current();
    const auto n = static_cast<int32_t>(p.size());
    if (n < 2) {
        return;
    }
    auto dt = [&](int32_t i) { return p[static_cast<size_t>(i + 1)].time - p[static_cast<size_t>(i)].time; };
    auto v = [&](int32_t i) {
        const auto& a = p[static_cast<size_t>(i)];
        const auto& b = p[static_cast<size_t>(i + 1)];
        const double length = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
        return static_cast<float>(length * scale / dt(i));
    };
    for (int32_t i = std::max(from - 1, 0); i < n; ++i) {
        auto& point = p[static_cast<size_t>(i)];
        if (i == 0) {
            if (from <= 0) {
                point.speed = v(0);
            }
        } else if (i < n - 1) {
            if (i >= from) {
                point.speed = limitSpeedChange((v(i - 1) + v(i)) * 0.5f, p[static_cast<size_t>(i - 1)].speed,
                                               (dt(i - 1) + dt(i)) * 0.5);
            }
        } else if (i >= from) {
            point.speed = limitSpeedChange(v(n - 2), p[static_cast<size_t>(n - 2)].speed, dt(n - 2) * 0.5);
        }
    }
}

void BrushTool::updatePointSpeeds(bool useViewScale) {
    if (!canvasViewPresent || !hasSpeedDynamics()) {
        return;
    }
    calculatePointSpeeds(useViewScale ? viewScale : speedScale, points.processedTouchCount, points);
}

float BrushTool::interpolateAngle(float a, float b, double t) {
    const brelo::Vector2d va(a);
    const brelo::Vector2d vb(b);
    const brelo::Vector2d m = va * (1.0 - t) + vb * t;
    return reduceAngle(m.getAngle());
}

void BrushTool::interpolateTouchPoint(TouchPoint* out, const TouchPoint& a, const TouchPoint& b, double t) {
    const double w = 1.0 - t;
    const auto tf = static_cast<float>(t);
    const auto wf = static_cast<float>(w);
    TouchPoint result;
    result.x = wf * a.x + tf * b.x;
    result.y = wf * a.y + tf * b.y;
    result.time = w * a.time + t * b.time;
    result.pressure = wf * a.pressure + tf * b.pressure;
    result.speed = wf * a.speed + tf * b.speed;
    interpolateTilt(a.altitude, a.azimuth, b.altitude, b.azimuth, t, &result.altitude, &result.azimuth);
    result.roll = interpolateAngle(a.roll, b.roll, t);
    result.isPlane = a.isPlane;
    *out = result;
}

}  // namespace veskpaint
