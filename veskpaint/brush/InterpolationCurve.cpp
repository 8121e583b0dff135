#include "veskpaint/brush/InterpolationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {

namespace {

constexpr int kLengthDivisions = 10;
constexpr int kSearchIterations = 24;
constexpr float kNaNf = std::numeric_limits<float>::quiet_NaN();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

float clampedSpeed(float speed) { return std::clamp(speed, 500.0f, 2500.0f); }

}  // namespace

InterpolationCurve::InterpolationCurve(BrushTool* tool, bool wholeStroke) : isWholeStroke(wholeStroke), brushTool(tool) {
    const BrushParameterSubChunk& p = tool->getDrawingBrushParameter();
    size = p.Thickness;
    startSize = p.Thickness * p.ThicknessOfStart;
    endSize = p.Thickness * p.ThicknessOfEnd;
    spacingRatio = p.Spacing;
    maxSize = (p.Flag & BrushParameterSubChunk::kSpacingUpperLimit) != 0 ? 30.0f
                                                                         : std::numeric_limits<float>::infinity();
    minSize = (p.Flag & BrushParameterSubChunk::kThinSpacing) != 0 ? 3.0f : -std::numeric_limits<float>::infinity();
    speedDynamics = tool->hasSpeedDynamics();
    pressureDynamics = tool->hasPressureDynamics();
    isSizeConstant = isEvenlySpaced;
}

InterpolationCurve::~InterpolationCurve() = default;

brelo::Curve* InterpolationCurve::createNextCurve(bool final, const std::vector<TouchPoint>& points,
                                                  const std::vector<brelo::Vector>& controlPoints, int32_t* index) {
    int32_t curveType = brushTool->getCurveKind();
    if (final && points.size() == 2 && controlPoints.empty()) {
        curveType = kMidpoint;
    }
    const int32_t first = *index;
    curve = CurveBuilder::createNextCurve(curveType, final, points, controlPoints, index);
    if (!curve) {
        return nullptr;
    }
    if (curveType == kMidpoint && first == 0 && brushTool->getDrawingVersion() < 22) {
        startPoint.pressure = endPoint.pressure;
    }
    return curve.get();
}

void InterpolationCurve::measureCurve(const TouchPoint& previous) {
    previousPosition = brelo::Vector(previous.x, previous.y);
    curveLength = curve->getLength(kLengthDivisions);
    wholeCurveLength = curveLength;
    hasNextPoint = true;
}

double InterpolationCurve::getTimeAt(double fraction) const {
    return (1.0 - fraction) * startPoint.time + fraction * endPoint.time;
}

float InterpolationCurve::arcLength(double t0, double t1) const {
    return curve->getLengthBetween(static_cast<float>(t0), static_cast<float>(t1), kLengthDivisions);
}

double InterpolationCurve::finishCurve(double t) {
    hasNextPoint = false;
    if (isFirstStep) {
        carriedLength += curveLength;
    } else {
        carriedLength = arcLength(t, 1.0);
    }
    return kNaN;
}

void InterpolationCurve::getFirstBrushPoint(BrushPoint* out) {
    float value = startSize;
    value = applyPressureToSize(0.0f, value);
    if (speedDynamics) {
        value = applySpeedToSize(0.0f, value);
    }
    hasNextPoint = true;
    isFirstStep = true;
    out->thickness = std::max(BrushTool::kMinStampSize, value);
    out->x = startPoint.x;
    out->y = startPoint.y;
    previousPosition = brelo::Vector(startPoint.x, startPoint.y);
    interpolateAttributes(0.0f, out);
}

double InterpolationCurve::getNextBrushPointByTime(double t, double previousTime, double strokeStartTime,
                                                   double startDuration, double endTime, double endDuration,
                                                   float previousSize, bool taperEnd, BrushPoint* out) {
    if (curveLength == 0.0f) {
        return finishCurve(t);
    }
    const BrushParameterSubChunk& p = brushTool->getDrawingBrushParameter();
    const double total = endTime - strokeStartTime;
    const bool shortStroke = taperEnd && startDuration + endDuration > total;
    double startExtent = startDuration;
    double endExtent = endDuration;
    startZoneFactor = 1.0f;
    endZoneFactor = 1.0f;
    if (shortStroke) {
        // Both zones meet: the start zone is cut and the end zone scaled so that the two
        // tapers give one size where they meet.
        startExtent = total - endDuration;
        const double a = 1.0 - startExtent / startDuration;
        endExtent = startDuration * endDuration / startExtent;
        const double factor = ((startSize - size) * a * a + size) / ((endSize - size) * a * a + size);
        endZoneFactor = std::isfinite(factor) ? static_cast<float>(factor) : 1.0f;
    }
    const bool startFlat = p.ThicknessOfStart == 1.0f;
    const bool endFlat = p.ThicknessOfEnd == 1.0f;
    noStart = startFlat && (!shortStroke || endFlat);
    noEnd = endFlat && (!shortStroke || startFlat);
    const bool inStart = startExtent > startPoint.time - strokeStartTime && !noStart;
    const bool inEnd = taperEnd && endDuration >= endTime - endPoint.time && !noEnd;
    if (!inStart && !inEnd) {
        taperPhase = 1;
        startZoneAtCurveStart = 0.0f;
        startZoneAtCurveEnd = 1.0f;
        startZoneAtPrevious = endZoneAtPrevious = endZoneAtCurveStart = endZoneAtCurveEnd = kNaNf;
        startZoneLimit = endZoneLimit = kNaNf;
    } else {
        taperPhase = inStart ? 0 : 2;
        startZoneAtPrevious = static_cast<float>((previousTime - strokeStartTime) / startDuration);
        startZoneAtCurveStart = static_cast<float>((startPoint.time - strokeStartTime) / startDuration);
        startZoneAtCurveEnd = static_cast<float>((endPoint.time - strokeStartTime) / startDuration);
        endZoneAtPrevious = static_cast<float>((endTime - previousTime) / endExtent);
        endZoneAtCurveStart = static_cast<float>((endTime - startPoint.time) / endExtent);
        endZoneAtCurveEnd = static_cast<float>((endTime - endPoint.time) / endExtent);
        startZoneLimit = static_cast<float>(startExtent / startDuration);
        endZoneLimit = static_cast<float>(endDuration / endExtent);
    }
    canEnterEndZone = taperEnd;
    isLinearTaper = false;
    isSizeConstant = getIsSizeConstant(shortStroke);
    activeTaperPhase = taperPhase;
    return getNextBrushPoint(t, previousSize, out);
}

bool InterpolationCurve::getIsSizeConstant(bool shortStroke) const {
    (void)shortStroke;
    if (isEvenlySpaced) {
        return true;
    }
    if (speedDynamics) {
        return false;
    }
    if (pressureDynamics && (startPoint.pressure != 1.0f || endPoint.pressure != 1.0f)) {
        return false;
    }
    if (taperPhase == 1) {
        return true;
    }
    return taperPhase == 0 ? noStart : noEnd;
}

float InterpolationCurve::getTaperPosition(double t0, double t1) const {
    if (taperPhase == 1) {
        return kNaNf;
    }
    const float along = (isFirstStep ? arcLength(0.0, t1) : arcLength(t0, t1)) / curveLength;
    const bool start = taperPhase == 0;
    const float atStart = start ? startZoneAtCurveStart : endZoneAtCurveStart;
    const float atEnd = start ? startZoneAtCurveEnd : endZoneAtCurveEnd;
    const float atPrevious = start ? startZoneAtPrevious : endZoneAtPrevious;
    return along * (atEnd - atStart) + (isFirstStep ? atStart : atPrevious);
}

float InterpolationCurve::getSizeAt(float u, float fraction) {
    float value = size;
    activeTaperPhase = 1;
    auto taperTo = [&](float tip, float position) {
        if (isLinearTaper) {
            return tip + (size - tip) * position;
        }
        return size + (tip - size) * (1.0f - position) * (1.0f - position);
    };
    if (taperPhase == 0 && u <= startZoneLimit) {
        activeTaperPhase = 0;
        value = taperTo(startSize, u);
    } else if (taperPhase == 2 && u <= endZoneLimit) {
        activeTaperPhase = 2;
        value = taperTo(endSize, u);
    } else if (taperPhase == 0 && canEnterEndZone) {
        const float converted = (u - startZoneAtPrevious) / (startZoneAtCurveEnd - startZoneAtCurveStart) *
                                    (endZoneAtCurveEnd - endZoneAtCurveStart) +
                                endZoneAtPrevious;
        if (converted <= endZoneLimit) {
            activeTaperPhase = 2;
            u = converted;
            value = taperTo(endSize, u);
        }
    }
    if (pressureDynamics) {
        value = applyPressureToSize(fraction, value);
    }
    if (speedDynamics) {
        value = applySpeedToSize(fraction, value);
    }
    if (activeTaperPhase == 0) {
        value *= (startZoneFactor - 1.0f) * u / startZoneLimit + 1.0f;
    } else if (activeTaperPhase == 2) {
        value *= (endZoneFactor - 1.0f) * u / endZoneLimit + 1.0f;
    }
    return value;
}

float InterpolationCurve::applyPressureToSize(float fraction, float value) const {
    if (startPoint.pressure == 1.0f && endPoint.pressure == 1.0f) {
        return value;
    }
    const float pressure = (1.0f - fraction) * startPoint.pressure + fraction * endPoint.pressure;
    if (pressure == 1.0f) {
        return value;
    }
    const BrushParameterSubChunk& p = brushTool->getDrawingBrushParameter();
    value *= 1.0f - (1.0f - pressure) * p.ThicknessToPressure * brushTool->getThicknessPressureMultiplier();
    return std::max(BrushTool::kMinStampSize, value);
}

float InterpolationCurve::applySpeedToSize(float fraction, float value) const {
    const float speed =
        (1.0f - fraction) * clampedSpeed(startPoint.speed) + fraction * clampedSpeed(endPoint.speed);
    value = BrushTool::calculateSpeedFactor(brushTool->getDrawingBrushParameter().ThicknessToSpeed, speed, value);
    return std::max(BrushTool::kMinStampSize, value);
}

float InterpolationCurve::clampForSpacing(float value) const { return std::clamp(value, minSize, maxSize); }

float InterpolationCurve::getSpacingAt(float sizeAtCandidate, float previousSize) const {
    return (clampForSpacing(sizeAtCandidate) + clampForSpacing(previousSize)) * spacingRatio * 0.5f;
}

float InterpolationCurve::sizeAtParameter(double t0, double t1) {
    if (isSizeConstant) {
        return size;
    }
    const float fraction = curveLength > 0.0f ? arcLength(0.0, t1) / curveLength : 0.0f;
    return getSizeAt(getTaperPosition(t0, t1), fraction);
}

double InterpolationCurve::getNextBrushPoint(double t, float previousSize, BrushPoint* out) {
    if ((taperPhase == 0 && startZoneAtCurveStart == startZoneAtCurveEnd) ||
        (taperPhase == 2 && endZoneAtCurveStart == endZoneAtCurveEnd)) {
        return finishCurve(t);
    }
    double parameter = 0.0;
    brelo::Vector position;
    float distance = 0.0f;
    if (!findNextParameter(t, previousSize, &parameter, &position, &distance)) {
        return finishCurve(t);
    }
    const float fraction = std::clamp(arcLength(0.0, parameter) / curveLength, 0.0f, 1.0f);
    const float value = isSizeConstant ? size : getSizeAt(getTaperPosition(t, parameter), fraction);
    out->thickness = std::max(BrushTool::kMinStampSize, value);
    out->x = position.x;
    out->y = position.y;
    interpolateAttributes(fraction, out);
    hasNextPoint = true;
    stepLength = isFirstStep ? arcLength(0.0, parameter) + carriedLength : arcLength(t, parameter);
    carriedLength = 0.0f;
    previousPosition = position;
    return parameter;
}

bool InterpolationCurve::findNextParameter(double t, float previousSize, double* parameter,
                                           brelo::Vector* position, float* distance) {
    const float minimum = spacingRatio * 0.5f * clampForSpacing(previousSize);
    bool reachable = false;
    for (const brelo::Vector& control : curve->getControlPoints()) {
        if (control.getDistance(previousPosition) >= minimum) {
            reachable = true;
            break;
        }
    }
    if (!reachable) {
        return false;
    }
    float spacing = 0.0f;
    return searchStepParameter(t, previousSize, parameter, position, distance, &spacing);
}

// Bisection on [t, 1] for the point one spacing from the previous stamp. With a changing size
// the spacing is the mean of the size at the candidate and the previous size.
bool InterpolationCurve::searchStepParameter(double t, float previousSize, double* parameter,
                                             brelo::Vector* position, float* distance, float* spacing) {
    // Without a perspective grid the correction only keeps the spacing at a quarter pixel.
    *spacing = std::max(getSpacingAt(size, isSizeConstant ? size : previousSize), 0.25f);
    double lo = t;
    double hi = 1.0;
    double mid = t;
    brelo::Vector point;
    float d = 0.0f;
    for (int k = 0; k < kSearchIterations; ++k) {
        mid = (lo + hi) * 0.5;
        curve->evaluate(static_cast<float>(mid), &point);
        d = point.getDistance(previousPosition);
        if (!isSizeConstant) {
            *spacing = std::max(getSpacingAt(sizeAtParameter(t, mid), previousSize), 0.25f);
        }
        if (d == *spacing) {
            break;
        }
        if (*spacing > d) {
            if (lo == mid) {
                break;
            }
            lo = mid;
        } else {
            if (hi == mid) {
                break;
            }
            hi = mid;
        }
    }
    *parameter = mid;
    *position = point;
    *distance = d;
    return getIsStepAcceptable(t, mid, d, *spacing, previousSize);
}

bool InterpolationCurve::getIsStepAcceptable(double t, double parameter, float distance, float spacing,
                                             float previousSize) {
    if (!isLastSegment) {
        return parameter < 0.99999 || distance >= 0.99999f * spacing;
    }
    if (distance >= 0.99f * spacing) {
        return true;
    }
    const brelo::Vector end = curve->getEndPoint();
    const float endSpacing = std::max(getSpacingAt(sizeAtParameter(t, 1.0), previousSize), 0.25f);
    return end.getDistance(previousPosition) >= 0.99f * endSpacing;
}

void InterpolationCurve::interpolateAttributes(float fraction, BrushPoint* out) const {
    TouchPoint mixed;
    BrushTool::interpolateTouchPoint(&mixed, startPoint, endPoint, fraction);
    out->isPlane = startPoint.isPlane;
    out->pressure = 1.0f;
    if (pressureDynamics && (startPoint.pressure != 1.0f || endPoint.pressure != 1.0f)) {
        out->pressure = mixed.pressure;
    }
    out->speed = 0.0f;
    if (speedDynamics) {
        out->speed = (1.0f - fraction) * clampedSpeed(startPoint.speed) + fraction * clampedSpeed(endPoint.speed);
    }
    out->altitude = mixed.altitude;
    out->azimuth = mixed.azimuth;
    out->roll = mixed.roll;
}

}  // namespace veskpaint
