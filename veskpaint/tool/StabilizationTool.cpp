#include "veskpaint/tool/StabilizationTool.h"

#include <cmath>

#include "brelo/engine/Exception.h"
#include "veskpaint/chunk/DrawChunk.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/tool/FigureFrame.h"
#include "veskpaint/tool/StabilizationHost.h"
#include "veskpaint/tool/StabilizationPaintTool.h"
#include "veskpaint/tool/StabilizationSettingsStore.h"

namespace veskpaint {

using brelo::Vector;

namespace {

constexpr int32_t kSquaredWeighting = 2;
constexpr float kDegreesToRadians = 3.1415927f / 180.0f;
constexpr int32_t kSymmetryArray = 4;
constexpr int32_t kSymmetryPerspectiveArray = 5;

int32_t modeOfFlag(uint8_t flag) {
    return (flag & StabilizationSubChunk::kFlagModeMask) >> StabilizationSubChunk::kFlagModeShift;
}

bool isSpeechBubbleOrThinArrow(int32_t mode) {
    return mode == kDrawingModeSpeechBubble || mode == kDrawingModeThinArrow;
}

bool fillsNoFigure(int32_t mode) {
    return mode == kDrawingModeOff || mode == kDrawingModeLine || mode == kDrawingModeFreehand;
}

}  // namespace

StabilizationTool::StabilizationTool(StabilizationHost* hostValue, StabilizationSettingsStore* storeValue)
    : host(hostValue), store(storeValue) {
    for (int16_t i = 0; i < kSettingsCount; ++i) {
        stabilizationSubChunks[i] = std::make_unique<StabilizationSubChunk>();
        if (store != nullptr) {
            store->getStabilization(i, *stabilizationSubChunks[i]);
        }
    }
    movingAverage = std::make_unique<MovingAverage<TouchArithmetic>>(kWindowBase, kSquaredWeighting);
}

StabilizationTool::~StabilizationTool() = default;

// The event entry points catch only the framework's exception; a standard out_of_range from
// here would pass them and end the program.
void StabilizationTool::requireIndex(int32_t index) const {
    if (index < 0 || index >= kSettingsCount) {
        throw brelo::Exception(kInvalidIndexCode, U"[StabilizationTool] stabilization index out of range.");
    }
}

StabilizationSubChunk* StabilizationTool::getStabilizationSubChunk(int16_t index) const {
    requireIndex(index);
    return stabilizationSubChunks[index].get();
}

void StabilizationTool::setStabilizationSubChunk(int32_t index, const StabilizationSubChunk& record, bool save) {
    requireIndex(index);
    stabilizationSubChunks[index]->copyFrom(&record);
    if (store != nullptr) {
        store->setStabilization(index, *stabilizationSubChunks[index]);
        if (save) {
            store->save();
        }
    }
}

StabilizationPaintTool* StabilizationTool::currentTool() const {
    return host != nullptr ? host->getCurrentPaintTool() : nullptr;
}

int16_t StabilizationTool::getCurrentStabilizationIndex() const {
    StabilizationPaintTool* tool = currentTool();
    return tool != nullptr ? tool->getStabilizationIndex() : kNoStabilizationIndex;
}

int32_t StabilizationTool::getDrawingModeType() const {
    StabilizationPaintTool* tool = currentTool();
    return tool != nullptr ? tool->getDrawingModeType() : kDrawingModeNone;
}

int32_t StabilizationTool::getDrawingModeOfIndex(int16_t index) const {
    if (index == kNoStabilizationIndex) {
        return kDrawingModeOff;
    }
    if (host != nullptr && !host->getModeFlag() && host->isRulerOverridingDrawingMode()) {
        return kDrawingModeOff;
    }
    return modeOfFlag(getStabilizationSubChunk(index)->Flag);
}

bool StabilizationTool::isRealTimeStabilization() const {
    return store != nullptr ? !store->isAfterStrokeMethod() : !afterStrokeMethod;
}

void StabilizationTool::setStabilizationMethod(bool realTime, bool save) {
    if (store == nullptr) {
        afterStrokeMethod = !realTime;
        return;
    }
    store->setAfterStrokeMethod(!realTime);
    if (save) {
        store->save();
    }
}

bool StabilizationTool::isStabilizeAfterStroke() const {
    return getStabilizationSubChunk(getCurrentStabilizationIndex())->Value > 0.0f && !isRealTimeStabilization();
}

void StabilizationTool::resetMovingAverage(int16_t index) {
    int32_t window = kWindowBase;
    if (isRealTimeStabilization()) {
        // Checked before the average is touched, so a bad index leaves it as it was.
        const float strength = getStabilizationSubChunk(index)->Value;
        const double whole = std::trunc(static_cast<double>(strength));
        // A damaged strength must not turn into a huge or undefined window.
        window = (std::isfinite(whole) && whole > 0.0) ? static_cast<int32_t>(std::min(whole, 1000.0)) + kWindowBase
                                                       : kWindowBase;
    }
    movingAverage->clear();
    movingAverage->setWindowSize(window);
}

void StabilizationTool::smoothTouchPoint(StabilizedTouch* touch) {
    const int n = movingAverage->getCount();
    if (n > 0) {
        const TouchArithmetic before = movingAverage->getAverage();
        touch->previousX = before.x;
        touch->previousY = before.y;
    }
    TouchArithmetic sample;
    sample.x = touch->x;
    sample.y = touch->y;
    sample.time = touch->time;
    sample.pressure = touch->pressure;
    sample.setAngles(touch->altitude, touch->azimuth, touch->roll);
    movingAverage->push(sample);
    const TouchArithmetic average = movingAverage->getAverage();
    touch->x = average.x;
    touch->y = average.y;
    touch->time = average.time;
    touch->pressure = average.pressure;
    touch->altitude = average.getAltitude();
    touch->azimuth = average.getAzimuth();
    touch->roll = average.getRoll();
    if (n == 0) {
        touch->previousX = touch->x;
        touch->previousY = touch->y;
    }
}

void StabilizationTool::resetStabilizationLengths(bool doIt) {
    if (!doIt) {
        return;
    }
    for (auto& record : stabilizationSubChunks) {
        record->Flag = static_cast<uint8_t>(record->Flag & ~0x3f);
        record->StartLength = StabilizationSubChunk::kDefaultLength;
        record->EndLength = StabilizationSubChunk::kDefaultLength;
    }
}

void StabilizationTool::setSettingsFromDrawRecordAt(bool flag0, bool flag1, float startLength, float endLength,
                                                    int32_t drawingMode, int32_t sideCount, float radius, bool fill,
                                                    bool useCurrentColor, const brelo::Color& fillColor, bool antiAliasing,
                                                    int16_t index) {
    StabilizationSubChunk* record = getStabilizationSubChunk(index);
    record->Value = 0.0f;
    record->StartLength = startLength;
    record->EndLength = endLength;
    uint8_t flag = static_cast<uint8_t>(record->Flag & ~0x3f);
    flag |= flag0 ? StabilizationSubChunk::kFlagForced : 0;
    flag |= flag1 ? StabilizationSubChunk::kFlagFigureLinear : 0;
    flag |= static_cast<uint8_t>((drawingMode << StabilizationSubChunk::kFlagModeShift) &
                                 StabilizationSubChunk::kFlagModeMask);
    record->Flag = flag;
    record->setCorners(drawingMode, sideCount);
    record->setRadiusRatio(drawingMode, radius);
    record->setIsFill(drawingMode, fill);
    record->setIsFillCurrentColor(drawingMode, useCurrentColor);
    record->setFillColor(drawingMode, fillColor);
    record->setIsAntialiasing(drawingMode, antiAliasing);
}

bool StabilizationTool::collapsesToLine(int32_t mode) {
    return mode == kDrawingModeOff || mode == kDrawingModeRectangle || mode == kDrawingModeEllipse ||
           mode == kDrawingModeFreehand || mode == kDrawingModeRoundedRectangle || mode == kDrawingModeSpeechBubble;
}

bool StabilizationTool::isFigureFillEnabled(int16_t index, int32_t mode) const {
    return getStabilizationSubChunk(index)->getIsFill(mode) && (index == 0 || index == 1) && !fillsNoFigure(mode);
}

bool StabilizationTool::isFigureFillApplicable(bool fill, int16_t index, int32_t mode) {
    return fill && (index == 0 || index == 1) && !fillsNoFigure(mode);
}

bool StabilizationTool::isBrushFigureFill(int16_t index, int32_t mode, bool flag) {
    return index == 0 && !flag && !fillsNoFigure(mode);
}

bool StabilizationTool::isFillableFigure(int16_t index, int32_t mode) {
    return (index == 0 || index == 1) && !fillsNoFigure(mode);
}

int32_t StabilizationTool::getPreviewSegmentCountForMode(int32_t mode) {
    if (isFreehandDrawingMode(mode)) {
        return 10;
    }
    const DrawingModeRow* row = getDrawingModeRow(mode);
    if (row == nullptr) {
        return 1;
    }
    int32_t count = row->maxSegments;
    if (mode == kDrawingModeEllipse || mode == kDrawingModeRoundedRectangle) {
        count -= count % 4;
    }
    return count;
}

CurveInterpolationParameters StabilizationTool::getCurveInterpolationParametersForMode(int32_t mode,
                                                                                       bool curveMethod) {
    CurveInterpolationParameters result;
    const int32_t curveKind = curveMethod ? 2 : 1;
    if (mode == kDrawingModeOff || mode == kDrawingModeNone) {
        result.kind = 0;
    } else if (mode == kDrawingModeFreehand) {
        result.kind = curveKind;
    } else {
        const DrawingModeRow* row = getDrawingModeRow(mode);
        const bool straight = row == nullptr || row->polygonal || mode == kDrawingModeCircle ||
                              mode == kDrawingModeEllipse;
        result.kind = straight ? 0 : curveKind;
    }
    return result;
}

CurveInterpolationParameters StabilizationTool::getCurveInterpolationParameters() const {
    if (segmentCountOverride >= 1 || currentTool() == nullptr) {
        return getCurveInterpolationParametersForMode(kDrawingModeOff, false);
    }
    return getCurveInterpolationParametersForMode(getDrawingModeType(), figureCurveMode != 0);
}

int32_t StabilizationTool::getMinimumFigurePointCount(int32_t mode) const {
    if (mode == kDrawingModePolyline) {
        return 3;
    }
    if (mode == kDrawingModeCurve) {
        return curvePoints.empty() ? 3 : 2;
    }
    return 2;
}

int32_t StabilizationTool::getMinimumVertexCount() const {
    if (isUsingFigureParameters || isSimplifyingShapeVertices) {
        return 1;
    }
    if (isFigureDrawingMode()) {
        return 0;
    }
    return getDrawingModeType() == kDrawingModeCurve ? minimumCurveVertexCount : minimumPolylineVertexCount;
}

void StabilizationTool::setMinimumVertexCounts(int32_t curveCount, int32_t polylineCount) {
    minimumCurveVertexCount = curveCount;
    minimumPolylineVertexCount = polylineCount;
}

int32_t StabilizationTool::currentSymmetryType() const { return host != nullptr ? host->getSymmetryType() : 0; }

const FigurePlane* StabilizationTool::symmetryPlane() const {
    return host != nullptr ? host->getSymmetryPlane() : nullptr;
}

bool StabilizationTool::isReadjustingShape() const { return host != nullptr && host->isReadjustingShape(); }

bool StabilizationTool::usesPlaneForFigure() const {
    return isArraySymmetryForFigure() || isPerspectiveArraySymmetryForFigure();
}

bool StabilizationTool::isFigureDrawingMode() const {
    StabilizationPaintTool* tool = currentTool();
    if (tool == nullptr || !tool->isBrushFamily() || !host->isArtworkOpen()) {
        return false;
    }
    const int32_t mode = getDrawingModeType();
    switch (mode) {
        case kDrawingModeLine:
        case kDrawingModeRectangle:
        case kDrawingModeCircle:
        case kDrawingModeEllipse:
        case kDrawingModeRegularPolygon:
        case kDrawingModeRoundedRectangle:
            break;
        case kDrawingModeSpeechBubble:
        case kDrawingModeThinArrow:
            return true;
        default:
            return false;
    }
    const int32_t type = currentSymmetryType();
    return type != kSymmetryArray && type != kSymmetryPerspectiveArray;
}

bool StabilizationTool::isSpeechBubbleOrThinArrowMode() const {
    return isSpeechBubbleOrThinArrow(getDrawingModeType());
}

bool StabilizationTool::isArraySymmetryForFigure() const {
    return !isSpeechBubbleOrThinArrowMode() && currentSymmetryType() == kSymmetryArray;
}

bool StabilizationTool::isPerspectiveArraySymmetryForFigure() const {
    return !isSpeechBubbleOrThinArrowMode() && currentSymmetryType() == kSymmetryPerspectiveArray;
}

bool StabilizationTool::isSymmetryAppliedToFigureMode(int32_t type, int32_t mode) {
    if (type == 0) {
        return false;
    }
    return (type != kSymmetryArray && type != kSymmetryPerspectiveArray) || !isSpeechBubbleOrThinArrow(mode);
}

bool StabilizationTool::isSymmetryAppliedToFigure() const {
    return isSymmetryAppliedToFigureMode(currentSymmetryType(), getDrawingModeType());
}

bool StabilizationTool::isDraggedFigureMode() const {
    if (currentTool() == nullptr) {
        return false;
    }
    const int32_t mode = getDrawingModeType();
    return !isFreehandDrawingMode(mode) && !isCurveOrPolylineMode(mode) && mode != kDrawingModeNone;
}

bool StabilizationTool::isSingleStrokeFigureMode() const {
    if (currentTool() == nullptr) {
        return false;
    }
    switch (getDrawingModeType()) {
        case kDrawingModeOff:
        case kDrawingModeLine:
        case kDrawingModeCircle:
        case kDrawingModeEllipse:
        case kDrawingModeCurve:
        case kDrawingModeFreehand:
        case kDrawingModeRoundedRectangle:
        case kDrawingModeSpeechBubble:
            return true;
        default:
            return false;
    }
}

bool StabilizationTool::isStraightMode(int32_t mode) {
    const DrawingModeRow* row = getDrawingModeRow(mode);
    return row != nullptr && row->polygonal;
}

bool StabilizationTool::isStraightFigureMode() const {
    return currentTool() != nullptr && isStraightMode(getDrawingModeType());
}

bool StabilizationTool::isCurvedMode(int32_t mode) {
    const DrawingModeRow* row = getDrawingModeRow(mode);
    return row != nullptr && !isFreehandDrawingMode(mode) && !row->polygonal;
}

bool StabilizationTool::isCurvedFigureMode() const {
    switch (getDrawingModeType()) {
        case kDrawingModeCircle:
        case kDrawingModeEllipse:
        case kDrawingModeCurve:
        case kDrawingModeRoundedRectangle:
        case kDrawingModeSpeechBubble:
        case kDrawingModeThinArrow:
            return true;
        default:
            return false;
    }
}

bool StabilizationTool::isCurvedClosedFigureMode(int32_t mode) {
    return isCurvedMode(mode) && mode != kDrawingModeCurve;
}

// Curve handles are not laid out by this tool yet, so a curve's loop counts as open unless
// it was rebuilt from a recorded closed shape.
bool StabilizationTool::isSmoothClosedPath() const {
    switch (getDrawingModeType()) {
        case kDrawingModeCircle:
        case kDrawingModeEllipse:
        case kDrawingModeRoundedRectangle:
        case kDrawingModeSpeechBubble:
            return true;
        case kDrawingModeCurve:
            return isFigureClosed();
        default:
            return false;
    }
}

bool StabilizationTool::isClosedFigurePath() const {
    const int32_t mode = getDrawingModeType();
    if (mode == kDrawingModeCurve) {
        return isFigureClosed();
    }
    return isClosedFigureMode(mode, false) || mode == kDrawingModePolyline;
}

bool StabilizationTool::isFigureOpen() const {
    switch (getDrawingModeType()) {
        case kDrawingModeLine:
        case kDrawingModeThinArrow:
            return true;
        case kDrawingModeCurve:
            return !isFigureClosed();
        case kDrawingModePolyline:
            return !isFigureClosed() && isFinalStabilizePass;
        default:
            return false;
    }
}

bool StabilizationTool::isFigureClosed() const {
    if (host != nullptr && (host->getModeFlag() || (host->isReadjustingShape() && host->isCurrentShapeRedrawn()))) {
        return isCurveOrPolylineMode(getDrawingModeType()) && isShapeClosed;
    }
    return false;
}

bool StabilizationTool::currentToolUsesCurveControls() const {
    StabilizationPaintTool* tool = currentTool();
    return tool != nullptr && tool->isCurveDrawingMode();
}

bool StabilizationTool::currentToolFillsFigure() const {
    StabilizationPaintTool* tool = currentTool();
    return tool != nullptr && tool->isFigureFillEnabled();
}

bool StabilizationTool::wantsHandleThumbFor(int16_t index, int32_t mode) {
    return (mode == kDrawingModeCurve || mode == kDrawingModeFreehand) && index != 4;
}

bool StabilizationTool::wantsHandleThumb() const {
    return wantsHandleThumbFor(getCurrentStabilizationIndex(), getDrawingModeType());
}

bool StabilizationTool::isVertexEditableMode(int32_t mode) {
    return mode == kDrawingModeOff || mode == kDrawingModeCurve || mode == kDrawingModeFreehand;
}

bool StabilizationTool::isClosedFigureMode(int32_t mode, bool closed) {
    switch (mode) {
        case kDrawingModeRectangle:
        case kDrawingModeCircle:
        case kDrawingModeEllipse:
        case kDrawingModeRegularPolygon:
        case kDrawingModeRoundedRectangle:
        case kDrawingModeSpeechBubble:
            return true;
        case kDrawingModeCurve:
        case kDrawingModePolyline:
            return closed;
        default:
            return false;
    }
}

bool StabilizationTool::needsDensePath() const {
    StabilizationPaintTool* tool = currentTool();
    if (tool == nullptr || tool->getKind() != StabilizationPaintTool::kBrush) {
        return false;
    }
    const int32_t type = currentSymmetryType();
    if (!isSpeechBubbleOrThinArrowMode() && (type == kSymmetryArray || type == kSymmetryPerspectiveArray)) {
        return true;
    }
    return tool->hasVaryingStrokeLook() && type >= 1 && type <= 3;
}

bool StabilizationTool::isCommittingForcedStroke() const {
    if (!isCommittingStroke) {
        return false;
    }
    StabilizationPaintTool* tool = currentTool();
    if (tool == nullptr || !isFreehandDrawingMode(getDrawingModeType())) {
        return true;
    }
    if (tool->getKind() != StabilizationPaintTool::kBrush) {
        return false;
    }
    if (tool->hasForcedStrokeBrush()) {
        return true;
    }
    return (getStabilizationSubChunk(getCurrentStabilizationIndex())->Flag & StabilizationSubChunk::kFlagForced) != 0;
}

float StabilizationTool::snapAngleToRightAngle(float x) {
    const float a = std::fabs(std::fmod(x, 90.0f));
    if (a < 1.0f || a > 89.0f) {
        return std::round(x / 90.0f) * 90.0f;
    }
    return x;
}

float StabilizationTool::normalizeAngle(float degrees) {
    float angle = degrees;
    if (angle < -180.0f || angle > 180.0f) {
        angle = std::fmod(angle, 360.0f);
        if (angle > 180.0f) {
            angle -= 360.0f;
        } else if (angle < -180.0f) {
            angle += 360.0f;
        }
    }
    return snapAngleToRightAngle(angle);
}

Vector StabilizationTool::rotateVector(const Vector& v, float degrees) {
    const float a = degrees * kDegreesToRadians;
    const float c = std::cos(a);
    const float s = std::sin(a);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

std::array<Vector, 3> StabilizationTool::rotateVectorTriple(const std::array<Vector, 3>& v, float degrees) {
    return {rotateVector(v[0], degrees), rotateVector(v[1], degrees), rotateVector(v[2], degrees)};
}

void StabilizationTool::resampleStraightFigurePoints(const std::vector<FigureTouchPoint>& in,
                                                     std::vector<FigureTouchPoint>* out) const {
    const int32_t mode = getDrawingModeType();
    const bool straight = mode == kDrawingModeLine || mode == kDrawingModeRectangle ||
                          mode == kDrawingModeRegularPolygon || mode == kDrawingModePolyline;
    if (!straight || in.empty()) {
        *out = in;
        return;
    }
    const int32_t n = getFigureSegmentCount();
    const FigureTouchPoint& first = in.front();
    const FigureTouchPoint& last = in.back();
    out->clear();
    for (int32_t i = 0; i < n; ++i) {
        const float f = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
        FigureTouchPoint point = first;
        point.x = first.x + (last.x - first.x) * f;
        point.y = first.y + (last.y - first.y) * f;
        point.time = first.time + (last.time - first.time) * f;
        out->push_back(point);
    }
}

bool StabilizationTool::canEditFigure() const { return figure != nullptr && !isReadjustingShape(); }

float StabilizationTool::getFigureAngle() const {
    if (canEditFigure()) {
        return figure->getAngle();
    }
    if (getDrawingModeType() == kDrawingModeEllipse && host != nullptr) {
        return -host->getCanvasRotation();
    }
    return 0.0f;
}

float StabilizationTool::getFigurePathAngle() const {
    if (isReadjustingShape()) {
        return host->getCurrentShapeAngle();
    }
    if (isDrawingNewFigure) {
        return (host != nullptr ? host->getCanvasRotation() : 0.0f) - figureAngle;
    }
    if (figure == nullptr) {
        return -figureAngle;
    }
    return figure->getAngle();
}

float StabilizationTool::getDrawChunkFigureAngle() const {
    if (figure == nullptr || isReadjustingShape()) {
        return figureAngle;
    }
    return -getFigureAngle();
}

float StabilizationTool::getFigureLength(const FigureTouchPoint& first, const Vector& point) const {
    const int32_t mode = modeOfFlag(getStabilizationSubChunk(getCurrentStabilizationIndex())->Flag);
    if (mode == kDrawingModeLine || mode == kDrawingModeRectangle || mode == kDrawingModeRegularPolygon ||
        mode == kDrawingModePolyline) {
        return first.getPosition().getDistance(point);
    }
    return 0.0f;
}

void StabilizationTool::setFigure(std::unique_ptr<FigureFrame> frame) { figure = std::move(frame); }

void StabilizationTool::discardFigureRecord() {
    figure.reset();
    isDrawingNewFigure = false;
}

void StabilizationTool::setFigureAnchors(const Vector& start, const Vector& end) {
    figureStartPoint = start;
    figureEndPoint = end;
}

void StabilizationTool::setFigureTimes(double start, double end) {
    figureStartTime = start;
    figureEndTime = end;
}

bool StabilizationTool::getFigureStrokeEnds(Vector* first, Vector* second) const {
    Vector a = figureStartPoint;
    Vector b = figureEndPoint;
    if (figure != nullptr && !isReadjustingShape()) {
        figure->getAnchorPoints(&a, &b);
    }
    const bool perspective = usesPlaneForFigure();
    std::array<Vector, 2> anchors;
    if (!convertFigureAnchors(perspective, getDrawingModeType() == kDrawingModeEllipse, {a, b}, &anchors)) {
        return false;
    }
    a = anchors[0];
    b = anchors[1];
    const bool editable = canEditFigure();
    const float angle = getFigureAngle();
    switch (getDrawingModeType()) {
        case kDrawingModeLine:
        case kDrawingModeThinArrow:
            *first = a;
            *second = b;
            break;
        case kDrawingModeRectangle:
            *first = a;
            *second = a;
            break;
        case kDrawingModeCircle:
        case kDrawingModeRegularPolygon:
            *first = b;
            *second = b;
            break;
        case kDrawingModeEllipse: {
            // The top middle of the frame, measured in the figure's own rotation.
            const Vector own = rotateVector(b - a, -angle);
            const Vector top = a + rotateVector(Vector(own.x * 0.5f, 0.0f), angle);
            *first = top;
            *second = top;
            break;
        }
        case kDrawingModeRoundedRectangle: {
            const float ratio = getStabilizationSubChunk(getCurrentStabilizationIndex())->getRadiusRatio(
                kDrawingModeRoundedRectangle);
            const Vector d = editable ? rotateVector(b - a, -angle) : b - a;
            const float radius = ratio * std::min(std::fabs(d.x), std::fabs(d.y));
            Vector offset;
            if (d.x >= 0.0f && d.y >= 0.0f) {
                offset = Vector(radius, 0.0f);
            } else if (d.x < 0.0f && d.y >= 0.0f) {
                offset = Vector(0.0f, radius);
            } else if (d.x >= 0.0f) {
                offset = Vector(0.0f, -radius);
            } else {
                offset = Vector(-radius, 0.0f);
            }
            if (editable) {
                offset = rotateVector(offset, angle);
            }
            *first = a + offset;
            *second = a + offset;
            break;
        }
        default:
            return false;
    }
    if (perspective) {
        const FigurePlane* plane = symmetryPlane();
        if (plane == nullptr || !plane->projectPlanePoint(*first, first) || !plane->projectPlanePoint(*second, second)) {
            return false;
        }
    }
    return true;
}

float StabilizationTool::getRoundedRectangleRatio(const DrawChunk* chunk) {
    if (chunk == nullptr || chunk->getDrawingMode() != kDrawingModeRoundedRectangle) {
        return 0.0f;
    }
    if (chunk->Points.size() != 3) {
        return 0.5f;
    }
    const auto at = [&](size_t i) { return Vector(chunk->Points[i]->X, chunk->Points[i]->Y); };
    const float angle = chunk->canvasAngle;
    const Vector d1 = rotateVector(at(1) - at(0), angle);
    const Vector d2 = rotateVector(at(2) - at(0), angle);
    const float m = std::min(std::fabs(d1.x), std::fabs(d1.y));
    return m == 0.0f ? 0.5f : std::fabs(d2.x) / m;
}

}  // namespace veskpaint
