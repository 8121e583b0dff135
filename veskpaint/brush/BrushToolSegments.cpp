// Stamp spacing, the end taper and the straight stepping of the oldest stroke versions.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

#include "brelo/geometry/Vector2d.h"
#include "brelo/geometry/Vector3d.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/InterpolationCurve.h"
#include "veskpaint/brush/StrokeStabilization.h"

namespace veskpaint {

namespace {

constexpr int32_t kSpacingCategoryPen = 1;
constexpr int32_t kSpacingCategoryGPenHard = 6;

float distanceBetween(const TouchPoint& a, const TouchPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }

float distanceBetween(float ax, float ay, float bx, float by) { return std::hypot(bx - ax, by - ay); }

}  // namespace

float BrushTool::clampCarriedLength(float length) {
    if (std::isnan(length) || length >= kMaxCarriedLength) {
        length = kMaxCarriedLength;
    }
    return std::max(0.0f, length);
}

float BrushTool::calculateSpacing(float size) const {
    const BrushParameterSubChunk& p = drawingParameter;
    const float c = (p.Flag & BrushParameterSubChunk::kSpacingUpperLimit) != 0 ? std::min(size, 30.0f) : size;
    float d = p.Spacing * c;
    // The stabilization settings' even-spacing bit is never set while no stabilization is wired.
    const bool thinApplies = drawingVersion >= 10 || drawingVersion != 8;
    if ((p.Flag & BrushParameterSubChunk::kThinSpacing) != 0 && c < 3.0f && thinApplies) {
        d = p.Spacing * 3.0f;
    }
    if ((drawingVersion == 7 || drawingVersion >= 9) && (p.Flag & BrushParameterSubChunk::kAntialis) != 0 &&
        (p.Flag & BrushParameterSubChunk::kMultiSamplingAntialias) != 0 && p.Thickness < 48.0f) {
        const int32_t category = p.getBrushCategory();
        float minimum = 0.45f;
        if (category == kSpacingCategoryGPenHard) {
            minimum = 1.0f;
        } else if (category == kSpacingCategoryPen && p.BrushId == 4) {
            minimum = 0.5f;
        }
        d = std::max(d, minimum);
    }
    float r = size * 0.01f;
    if (size < 25.0f) {
        r = 0.25f;
    } else if (size > 100.0f) {
        r = 1.0f;
    }
    return std::max(d, r);
}

double BrushTool::calculateEndTaperDurationFor(double sinceStart, double sinceReference, double base) {
    if (sinceStart == sinceReference) {
        if (sinceStart < base + 0.1) {
            return std::min(base, sinceStart * 0.5);
        }
        return std::min(base, sinceStart - 0.1);
    }
    return std::min(base, sinceReference);
}

double BrushTool::calculateEndTaperDuration(double endTime) {
    const auto& p = points.touchPoints.current();
    const size_t n = p.size();
    if (points.delayReferenceTime < 0.0) {
        if (n <= 2) {
            points.delayReferenceTime = n > 0 ? p[0].time : strokeTime;
        } else {
            points.delayReferenceTime = (p[n - 3].time + p[n - 2].time) * 0.5;
        }
    }
    const double base =
        canvasViewPresent && drawingParameter.isNewShapeFadeEnd() && drawingVersion >= 22 ? 0.05 : 0.1;
    return calculateEndTaperDurationFor(endTime - strokeTime, endTime - points.delayReferenceTime, base);
}

void BrushTool::appendBrushPoint(CenterPointsInfo& holder, const TouchPoint& point) {
    holder.centerPoints.pushBack(BrushPoint(point, 0.0f, 0.0f));
    holder.previousStamp = point;
    holder.hasPreviousStamp = true;
    holder.isFirstSegment = false;
}

// The straight stepping: a straight piece to the first midpoint, quadratic pieces between
// consecutive midpoints around each touch point, a straight piece to the last point at the end.
// processedTouchCount counts the pieces already stepped.
void BrushTool::addLinearSegments(bool isLast, CenterPointsInfo& holder) {
    const auto& p = holder.touchPoints.current();
    const auto n = static_cast<int32_t>(p.size());
    if (isLast && n == 1 && holder.processedTouchCount == 0) {
        TouchPoint only = p[0];
        only.time = 0.0;
        holder.centerPoints.pushBack(BrushPoint(only, 0.0f, 0.0f));
        holder.processedTouchCount = 1;
        return;
    }
    auto mid = [&](int32_t i) {
        TouchPoint m;
        interpolateTouchPoint(&m, p[static_cast<size_t>(i)], p[static_cast<size_t>(i + 1)], 0.5);
        return m;
    };
    // Piece k (k >= 1) is the quadratic around touch point k; it needs point k + 1.
    while (true) {
        const int32_t piece = holder.processedTouchCount;
        if (piece == 0) {
            if (n < 2) {
                return;
            }
            holder.carriedLength = addLinearSegmentPoints(p[0], mid(0), holder.carriedLength, holder);
        } else if (piece < n - 1) {
            holder.carriedLength = addQuadraticSegmentPoints(mid(piece - 1), p[static_cast<size_t>(piece)],
                                                             mid(piece), holder.carriedLength, holder);
        } else if (isLast && piece == n - 1 && n >= 2) {
            holder.carriedLength = addLinearSegmentPoints(mid(n - 2), p[static_cast<size_t>(n - 1)],
                                                          holder.carriedLength, holder);
        } else {
            return;
        }
        holder.processedTouchCount = piece + 1;
    }
}

float BrushTool::addLinearSegmentPoints(const TouchPoint& a, const TouchPoint& b, float carried,
                                        CenterPointsInfo& holder) {
    const BrushParameterSubChunk& parameter = drawingParameter;
    const float length = distanceBetween(a, b);
    if (length == 0.0f) {
        return 0.0f;
    }
    const float h = linearSpacing();
    const bool antialias = (parameter.Flag & BrushParameterSubChunk::kAntialis) != 0;
    double t = carried == 0.0f ? 0.0 : (h - carried) / length;
    bool placed = false;
    TouchPoint last;
    for (; t < 1.0; t += h / length) {
        TouchPoint stamp;
        interpolateTouchPoint(&stamp, a, b, t);
        if (a.altitude == b.altitude && a.azimuth == b.azimuth) {
            stamp.altitude = a.altitude;
            stamp.azimuth = a.azimuth;
        }
        if (a.roll == b.roll) {
            stamp.roll = a.roll;
        }
        if (!antialias) {
            stamp.x = std::floor(stamp.x);
            stamp.y = std::floor(stamp.y);
        }
        appendBrushPoint(holder, stamp);
        last = stamp;
        placed = true;
    }
    if (!placed) {
        return drawingVersion >= 2 ? length + carried : length;
    }
    return distanceBetween(last, b);
}

float BrushTool::addQuadraticSegmentPoints(const TouchPoint& a, const TouchPoint& control, const TouchPoint& b,
                                           float carried, CenterPointsInfo& holder) {
    const float length =
        (distanceBetween(a, b) + 2.0f * (distanceBetween(a, control) + distanceBetween(control, b))) / 3.0f;
    if (length == 0.0f) {
        return 0.0f;
    }
    const float h = linearSpacing();
    const bool antialias = (drawingParameter.Flag & BrushParameterSubChunk::kAntialis) != 0;
    double t = carried == 0.0f ? 0.0 : (h - carried) / length;
    bool placed = false;
    float lastX = 0.0f;
    float lastY = 0.0f;
    for (; t < 1.0; t += h / length) {
        const auto tf = static_cast<float>(t);
        const float w = 1.0f - tf;
        TouchPoint stamp;
        stamp.x = w * w * a.x + 2.0f * w * tf * control.x + tf * tf * b.x;
        stamp.y = w * w * a.y + 2.0f * w * tf * control.y + tf * tf * b.y;
        stamp.time = (1.0 - t) * a.time + t * b.time;
        stamp.pressure = 1.0f;
        stamp.altitude = 90.0f;
        stamp.isPlane = a.isPlane;
        if (!antialias) {
            stamp.x = std::floor(stamp.x);
            stamp.y = std::floor(stamp.y);
        }
        appendBrushPoint(holder, stamp);
        lastX = stamp.x;
        lastY = stamp.y;
        placed = true;
    }
    if (!placed) {
        return drawingVersion >= 2 ? length + carried : length;
    }
    return distanceBetween(lastX, lastY, b.x, b.y);
}

float BrushTool::linearSpacing() const {
    const BrushParameterSubChunk& p = drawingParameter;
    if ((p.Flag & BrushParameterSubChunk::kThinSpacing) != 0 && p.Thickness < 3.0f) {
        return std::max(1.0f, 3.0f * p.Spacing / (1.0f - (3.0f - p.Thickness) / 3.0f));
    }
    return std::max(1.0f, p.Spacing * p.Thickness);
}

}  // namespace veskpaint

namespace veskpaint {

int32_t BrushTool::getCurveKind() const {
    return stabilizationTool().getCurveKind(canvasViewPresent ? drawingModeType : 0);
}

void BrushTool::addSegments(bool isLast, CenterPointsInfo& holder, const std::vector<brelo::Vector>& controlPoints) {
    InterpolationCurve curve(this, false);
    const bool firstAndLast = holder.isFirstSegment && isLast;
    const int32_t n = holder.getTouchPointCount();
    int32_t index = firstAndLast ? 0 : holder.processedTouchCount;
    // The newest point of a live stroke has no final speed yet; it waits for the stroke's end
    // unless the stroke is smoothed and the brush ignores speed.
    const bool holdBack = !isLast && canvasViewPresent &&
                          !(stabilizationTool().smoothsStroke(brushKind) && !hasSpeedDynamics());
    auto& list = holder.touchPoints.current();
    for (;;) {
        brelo::Curve* segment = nullptr;
        if (holdBack && !list.empty()) {
            const TouchPoint held = list.back();
            list.pop_back();
            try {
                segment = curve.createNextCurve(isLast, list, controlPoints, &index);
            } catch (...) {
                list.push_back(held);
                throw;
            }
            list.push_back(held);
        } else {
            segment = curve.createNextCurve(isLast, list, controlPoints, &index);
        }
        if (segment == nullptr) {
            break;
        }
        holder.tailDistance = 0.0f;
        bool segmentIsLast = isLast;
        if (drawingVersion < 22 && !holder.isFirstSegment && getCurveKind() == 0 && !holder.getIsAtEnd(0)) {
            // Piece i of the midpoint curve starts between touch points i - 1 and i; the tail is
            // the piece that starts at touch point n - 2.
            updateTailDistance(index - 1 == n - 1, &segmentIsLast, holder, curve);
        }
        const float carried = addCurveSegmentPoints(holder.carriedLength, segmentIsLast, holder, curve);
        holder.carriedLength = drawingVersion >= 22 ? clampCarriedLength(carried) : carried;
        if (!firstAndLast) {
            holder.segmentCenterPointCount = holder.tailCenterPointCount =
                static_cast<int32_t>(holder.centerPoints.size());
            holder.processedTouchCount = index;
        }
    }
    if (!firstAndLast) {
        holder.segmentCenterPointCount = static_cast<int32_t>(holder.centerPoints.size());
        holder.processedTouchCount = index;
        if (holder.processedTouchCount == n) {
            holder.tailDistance = 0.0f;
        }
    }
}

float BrushTool::addCurveSegmentPoints(float carried, bool isLast, CenterPointsInfo& holder,
                                       InterpolationCurve& curve) {
    if (drawingVersion < 22) {
        return addCurveSegmentPointsV21(carried, isLast, holder, curve);
    }
    const auto& touches = holder.touchPoints.current();
    double endTime = touches.empty() ? strokeTime : touches.back().time;
    if (shapeDrawingMode) {
        endTime = holder.shapeEndTimeOffset + strokeTime;
    }
    double endTaper = std::numeric_limits<double>::quiet_NaN();
    if (!canvasViewPresent) {
        endTaper = 0.1;
    } else if (isLast) {
        endTaper = calculateEndTaperDuration(endTime);
    }
    curve.measureCurve(holder.previousStamp);
    if (!curve.hasNextPoint) {
        holder.lengthSoFar += curve.stepLength;
        if (!curve.isWholeStroke) {
            holder.strokeLength += curve.stepLength;
        }
        holder.previousStampLength = holder.lengthSoFar;
        holder.hasPreviousStamp = true;
        holder.isFirstSegment = false;
        return curve.carriedLength;
    }
    constexpr double kStartTaper = 0.1;
    BrushPoint stamp;
    double parameter = 0.0;
    if (holder.hasPreviousStamp) {
        curve.carriedLength = carried;
        curve.isFirstStep = true;
        parameter = curve.getNextBrushPointByTime(0.0, holder.previousStamp.time, strokeTime, kStartTaper, endTime,
                                                  endTaper, holder.previousStampSize, isLast, &stamp);
    } else {
        curve.getFirstBrushPoint(&stamp);
        parameter = 0.0;
    }
    while (curve.hasNextPoint) {
        float fraction = 0.0f;
        if (curve.curveLength > 0.0f) {
            const float rest = curve.curve->getLengthBetween(static_cast<float>(parameter), 1.0f, 10);
            fraction = std::clamp(1.0f - rest / curve.curveLength, 0.0f, 1.0f);
        }
        stamp.time = curve.getTimeAt(fraction);
        holder.lengthSoFar += curve.stepLength;
        stamp.length = holder.lengthSoFar;
        holder.centerPoints.pushBack(stamp);
        holder.previousStamp = stamp;
        holder.previousStampSize = stamp.thickness;
        holder.previousStampLength = stamp.length;
        holder.hasPreviousStamp = true;
        holder.isFirstSegment = false;
        curve.isFirstStep = false;
        const double previousTime = stamp.time;
        const float previousSize = stamp.thickness;
        parameter = curve.getNextBrushPointByTime(parameter, previousTime, strokeTime, kStartTaper, endTime, endTaper,
                                                  previousSize, isLast, &stamp);
    }
    if (!curve.isWholeStroke) {
        holder.strokeLength += curve.wholeCurveLength;
    }
    return curve.carriedLength;
}

void BrushTool::updateTailDistance(bool isTailSegment, bool* isLast, CenterPointsInfo& holder,
                                   InterpolationCurve& curve) {
    if (!isTailSegment) {
        holder.tailDistance = 0.0f;
        if (drawingVersion >= 19) {
            *isLast = false;
        }
        return;
    }
    const auto& centres = holder.centerPoints.current();
    const auto& touches = holder.touchPoints.current();
    holder.tailLength = centres.empty() ? 0.0f : centres.back().length;
    const brelo::Vector end = curve.curve->getEndPoint();
    const TouchPoint& lastTouch = touches.back();
    holder.tailDistance = curve.curve->getLength(10) + std::hypot(lastTouch.x - end.x, lastTouch.y - end.y);
    holder.tailTime = holder.isFirstSegment && *isLast && !centres.empty() ? centres.back().time : curve.startPoint.time;
    holder.tailCenterPointCount = static_cast<int32_t>(centres.size());
}

float BrushTool::addCurveSegmentPointsV21(float carried, bool isLast, CenterPointsInfo& holder,
                                          InterpolationCurve& curve) {
    const brelo::Curve& c = *curve.curve;
    const double t0 = curve.startPoint.time;
    const double t1 = curve.endPoint.time;
    const float p0 = curve.startPoint.pressure;
    const float p1 = curve.endPoint.pressure;
    const float length = c.getLength(10);
    if (drawingVersion < 18 && length == 0.0f) {
        return 0.0f;
    }
    auto pointAt = [&](double d) {
        brelo::Vector p;
        c.evaluate(static_cast<float>(d), &p);
        return p;
    };
    const auto& centres = holder.centerPoints.current();
    double d = 0.0;
    if (!centres.empty()) {
        const BrushPoint& lastCentre = centres.back();
        const brelo::Vector lastPosition(lastCentre.x, lastCentre.y);
        const float g = calculateSpacing(lastCentre.thickness);
        d = (g - carried) / length;
        if (drawingVersion == 8) {
            d = std::max(d, 0.0);
        }
        if (drawingVersion == 19) {
            d *= pointAt(d).getDistance(lastPosition) / g;
        }
        if ((drawingVersion == 20 || drawingVersion == 21) && g <= carried + length) {
            // The parameter whose chord from the segment start, plus the carried length, is g.
            const brelo::Vector start = pointAt(0.0);
            double lo = std::min(0.0, d);
            double hi = std::max(1.0, d);
            double mid = d;
            double previousWidth = hi - lo;
            for (int i = 0; i < 5000; ++i) {
                const float reach = pointAt(mid).getDistance(start) + carried;
                if (reach < g) {
                    lo = mid;
                } else {
                    hi = mid;
                }
                const double width = hi - lo;
                if (width < 0.0 || width > previousWidth) {
                    mid = d;
                    break;
                }
                previousWidth = width;
                mid = (lo + hi) * 0.5;
                if (width <= 0.1 * g / length && mid < 1.0) {
                    break;
                }
            }
            d = mid;
        }
    }
    const auto& touches = holder.touchPoints.current();
    const double lastTime = touches.back().time;
    const double windowStart = lastTime - 0.1;
    double endDuration = lastTime - t0;
    if (holder.tailCenterPointCount < static_cast<int32_t>(centres.size())) {
        endDuration = drawingVersion <= 18 ? lastTime - centres[static_cast<size_t>(holder.tailCenterPointCount)].time
                                           : lastTime - holder.tailTime;
    }
    if (drawingVersion >= 8) {
        endDuration = std::min(endDuration, 0.1);
    }
    const bool antialias = (drawingParameter.Flag & BrushParameterSubChunk::kAntialis) != 0;
    bool placed = false;
    while (d < 1.0) {
        double time = (1.0 - d) * t0 + d * t1;
        if (drawingVersion >= 8) {
            time = std::clamp(time, std::min(t0, t1), std::max(t0, t1));
        }
        const auto centreCount = static_cast<int32_t>(holder.centerPoints.size());
        bool inEnd = false;
        if ((drawingVersion == 20 || drawingVersion == 21) && touches.size() >= 3) {
            inEnd = isLast && holder.tailCenterPointCount > 0 && holder.tailDistance > 0.0f &&
                    centreCount >= holder.tailCenterPointCount && holder.lengthSoFar >= holder.tailLength;
        } else {
            inEnd = holder.tailCenterPointCount > 0 && centreCount >= holder.tailCenterPointCount &&
                    time >= windowStart;
        }
        float pressure = 1.0f;
        const float thickness = calculateThicknessAlongStroke(d, time, lastTime, endDuration, isLast && inEnd, p0,
                                                              p1, &pressure);
        if (drawingVersion >= 19 && thickness == -1.0f && isLast) {
            return 0.0f;
        }
        if (drawingVersion < 5 || (drawingVersion < 8 && p0 == 1.0f && p1 == 1.0f)) {
            pressure = 1.0f;
        }
        brelo::Vector position = pointAt(d);
        if (!antialias && drawingVersion < 15) {
            position = brelo::Vector(std::floor(position.x), std::floor(position.y));
        }
        if (holder.hasPreviousStamp) {
            holder.lengthSoFar += std::hypot(position.x - holder.previousStamp.x, position.y - holder.previousStamp.y);
        }
        TouchPoint stampPoint;
        stampPoint.x = position.x;
        stampPoint.y = position.y;
        stampPoint.time = time;
        stampPoint.pressure = pressure;
        stampPoint.isPlane = curve.startPoint.isPlane;
        holder.centerPoints.pushBack(BrushPoint(stampPoint, thickness, holder.lengthSoFar));
        holder.previousStamp = stampPoint;
        holder.previousStampSize = thickness;
        holder.hasPreviousStamp = true;
        holder.isFirstSegment = false;
        placed = true;

        const float g = calculateSpacing(thickness);
        const double secant = static_cast<double>(g) / length;
        auto secantStep = [&]() {
            const float chord = position.getDistance(pointAt(d + secant));
            return chord > 0.0f ? secant * g / chord : secant;
        };
        double next = d;
        if (drawingVersion < 8) {
            next = d + secantStep();
        } else {
            if (g > position.getDistance(c.getEndPoint())) {
                break;
            }
            double found = 0.0;
            const bool ok = c.findParameterAtDistance(d, g, drawingVersion < 9 ? 0 : 1, &found);
            if (!ok || ((drawingVersion == 20 || drawingVersion == 21) && found >= 1.0)) {
                next = d + secantStep();
                if (drawingVersion == 19 && next == d) {
                    break;
                }
            } else {
                next = found;
            }
        }
        if (next >= 1.0 || next <= d) {
            break;
        }
        d = next;
    }
    if (!placed) {
        return carried + length;
    }
    const brelo::Vector end = c.getEndPoint();
    return std::hypot(end.x - holder.previousStamp.x, end.y - holder.previousStamp.y);
}

}  // namespace veskpaint
