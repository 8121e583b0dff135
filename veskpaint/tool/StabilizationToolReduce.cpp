// The end of a stroke: the after-stroke point reduction, the figure paths made from the
// figure state, and their rebuild on replay.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <tuple>

#include "brelo/engine/SystemClock.h"
#include "brelo/geometry/Circle.h"
#include "brelo/geometry/Ellipse.h"
#include "brelo/geometry/ExponentialScale.h"
#include "brelo/geometry/SpeechBubble.h"
#include "brelo/geometry/ThinArrow.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/tool/FigureFrame.h"
#include "veskpaint/tool/StabilizationHost.h"
#include "veskpaint/tool/StabilizationPaintTool.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {

using brelo::Vector;

namespace {

constexpr double kSizeFactor = 0.01 * 2.5;
constexpr double kStrengthRange = 10.0;
constexpr double kNoCost = 1e38;

int32_t modeOfSettings(const StabilizationSubChunk& settings) {
    return (settings.Flag & StabilizationSubChunk::kFlagModeMask) >> StabilizationSubChunk::kFlagModeShift;
}

bool samePosition(const FigureTouchPoint& a, const FigureTouchPoint& b) { return a.x == b.x && a.y == b.y; }

// Puts a value back when the scope ends, on every path.
class FloatRestore {
public:
    explicit FloatRestore(float* targetValue) : target(targetValue), saved(*targetValue) {}
    ~FloatRestore() { *target = saved; }
    FloatRestore(const FloatRestore&) = delete;
    FloatRestore& operator=(const FloatRestore&) = delete;

private:
    float* target;
    float saved;
};

}  // namespace

double StabilizationTool::getReductionCost(const FigureTouchPoint& previous, const FigureTouchPoint& point,
                                           const FigureTouchPoint& next) {
    const double ax = previous.x;
    const double ay = previous.y;
    const double dx = static_cast<double>(next.x) - ax;
    const double dy = static_cast<double>(next.y) - ay;
    const double px = static_cast<double>(point.x) - ax;
    const double py = static_cast<double>(point.y) - ay;
    const double length2 = dx * dx + dy * dy;
    if (length2 == 0.0) {
        return px * px + py * py;
    }
    const double cross = dx * py - dy * px;
    return cross * cross / length2;
}

float StabilizationTool::getReductionBudget(const std::vector<FigureTouchPoint>& points, float strength) {
    if (points.empty()) {
        return 0.0f;
    }
    float minX = points.front().x;
    float maxX = minX;
    float minY = points.front().y;
    float maxY = minY;
    for (const FigureTouchPoint& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const double size = std::max(static_cast<double>(maxX) - minX, static_cast<double>(maxY) - minY);
    const double c = size * kSizeFactor;
    const double budget = brelo::ExponentialScale::getValue(static_cast<double>(strength) * c, 0.0,
                                                            kStrengthRange * c, 1.0);
    // A damaged point or strength must not turn into an unlimited budget.
    return std::isfinite(budget) ? static_cast<float>(budget) : 0.0f;
}

// The loop removes the cheapest interior point, first on ties, until the budget is spent.
// Costs change only next to a removed point, so a heap keyed by (cost, original position)
// gives the same removals in the same order as rescanning the whole stroke each time.
void StabilizationTool::reduceByLineDistance(const std::vector<FigureTouchPoint>& in, float strength,
                                             bool skipDuplicates, std::vector<FigureTouchPoint>* out) {
    const int32_t n = static_cast<int32_t>(in.size());
    if (n < 4) {
        *out = in;
        return;
    }
    const float budget = getReductionBudget(in, strength);
    std::vector<int32_t> prev(n);
    std::vector<int32_t> next(n);
    std::vector<uint32_t> stamp(n, 0);
    std::vector<bool> alive(n, true);
    for (int32_t i = 0; i < n; ++i) {
        prev[i] = i - 1;
        next[i] = i + 1;
    }
    using Entry = std::tuple<double, int32_t, uint32_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    const auto offer = [&](int32_t i) {
        ++stamp[i];
        if (prev[i] < 0 || next[i] >= n) {
            return;
        }
        const FigureTouchPoint& a = in[prev[i]];
        const FigureTouchPoint& p = in[i];
        const FigureTouchPoint& b = in[next[i]];
        if (skipDuplicates && (samePosition(p, a) || samePosition(p, b))) {
            return;
        }
        const double cost = getReductionCost(a, p, b);
        // A NaN or a cost from 1e38 up never beats the starting cost.
        if (cost < kNoCost) {
            heap.emplace(cost, i, stamp[i]);
        }
    };
    for (int32_t i = 1; i + 1 < n; ++i) {
        offer(i);
    }
    int32_t count = n;
    double spent = 0.0;
    while (count >= 4) {
        while (!heap.empty()) {
            const auto& [cost, index, entryStamp] = heap.top();
            if (alive[index] && entryStamp == stamp[index]) {
                break;
            }
            heap.pop();
        }
        if (heap.empty()) {
            break;
        }
        const auto [cost, index, entryStamp] = heap.top();
        heap.pop();
        spent += cost;
        if (static_cast<double>(budget) < spent) {
            break;
        }
        alive[index] = false;
        next[prev[index]] = next[index];
        prev[next[index]] = prev[index];
        --count;
        offer(prev[index]);
        offer(next[index]);
    }
    out->clear();
    out->reserve(count);
    for (int32_t i = 0; i < n; ++i) {
        if (alive[i]) {
            out->push_back(in[i]);
        }
    }
}

bool StabilizationTool::reduceStrokePoints(bool reducesAllPoints, const StabilizationSubChunk& settings,
                                           int32_t sideIndex, const FigurePointLists& input,
                                           FigurePointLists* brushPoints, FigurePointLists* controlPoints) {
    const int32_t mode = modeOfSettings(settings);
    if (!isFreehandDrawingMode(mode)) {
        const bool ok = reducePointsDrawingMode(settings, sideIndex, input, brushPoints, controlPoints);
        if (ok && currentToolFillsFigure()) {
            figurePoints.clear();
            for (const FigureTouchPoint& p : controlPoints->current()) {
                figurePoints.push_back(p.getPosition());
            }
        }
        return ok;
    }
    const std::vector<FigureTouchPoint>& points = input.current();
    if (points.size() < 4 || isUsingFigureParameters) {
        for (const FigureTouchPoint& p : points) {
            brushPoints->add(p);
        }
        return true;
    }
    std::vector<FigureTouchPoint> reduced;
    reduceByLineDistance(points, settings.Value, !reducesAllPoints, &reduced);
    for (const FigureTouchPoint& p : reduced) {
        brushPoints->add(p);
    }
    return true;
}

bool StabilizationTool::reducePointsDrawingMode(const StabilizationSubChunk& settings, int32_t sideIndex,
                                                const FigurePointLists& input, FigurePointLists* brushPoints,
                                                FigurePointLists* controlPoints) {
    FloatRestore restoreAngle(&figureAngle);
    if (figure != nullptr && !isReadjustingShape() && getDrawingModeType() == kDrawingModeEllipse) {
        figureAngle = -figure->getAngle();
    }
    if (input.empty()) {
        return false;
    }
    const double s = input.current().front().time;
    const double e = s + static_cast<double>(input.size() - 1);
    const bool inPlane = usesPlaneForFigure();
    std::vector<Vector> outline;
    const std::array<Vector, 2> anchors{figureStartPoint, figureEndPoint};
    switch (modeOfSettings(settings)) {
        case kDrawingModeLine:
            return buildLinePath(s, e, inPlane, &outline, brushPoints, controlPoints);
        case kDrawingModeRectangle: {
            if (!buildRectangle(anchors, inPlane, false, getFigurePathAngle(), &outline, nullptr)) {
                return false;
            }
            addSidePath(inPlane, sideIndex, 4, s, e, outline, brushPoints);
            return addCornerControlPoints(inPlane, 4, s, e, outline, controlPoints);
        }
        case kDrawingModeCircle:
        case kDrawingModeEllipse: {
            const bool circle = modeOfSettings(settings) == kDrawingModeCircle;
            bool ok = false;
            if (circle) {
                const bool reverse = host != nullptr && host->isCurrentShapeMirrored();
                ok = buildCircle(getFigureSegmentCount(), anchors, inPlane, false, reverse, &outline, nullptr);
            } else {
                ok = buildEllipse(getFigureSegmentCount(), anchors, inPlane, false, getFigurePathAngle(), &outline,
                                  nullptr);
            }
            if (!ok) {
                return false;
            }
            addPointsOverStroke(input, inPlane, outline, brushPoints);
            if (controlPoints != nullptr) {
                controlPoints->add(FigureTouchPoint(figureStartPoint, s));
                controlPoints->add(FigureTouchPoint(figureEndPoint, e));
            }
            // The temporary ruler that follows a circle or ellipse belongs to the ruler tool,
            // which this tool does not reach yet.
            return true;
        }
        case kDrawingModeRegularPolygon:
            return buildRegularPolygonPath(sideIndex, s, e, inPlane, &outline, brushPoints, controlPoints);
        case kDrawingModePolyline:
            return buildPolylinePath(inPlane, sideIndex, &outline, brushPoints, controlPoints);
        case kDrawingModeRoundedRectangle:
            return buildRoundedRectanglePath(s, e, inPlane, &outline, brushPoints, controlPoints);
        case kDrawingModeCurve: {
            std::vector<Vector> handles;
            const bool ok = buildCurvePath(inPlane, nullptr, brushPoints, controlPoints, nullptr, &handles);
            figureVertexPoints = std::move(handles);
            return ok;
        }
        case kDrawingModeSpeechBubble:
            return buildSpeechBubblePath(s, e, &outline, brushPoints, controlPoints);
        case kDrawingModeThinArrow:
            return buildThinArrowPath(sideIndex, s, e, input, &outline, brushPoints, controlPoints);
        default:
            return false;
    }
}

bool StabilizationTool::rebuildFigure(const std::vector<FigureTouchPoint>& controlPoints, bool isLoop,
                                      FigurePointLists* brushPoints, bool markRebuilt) {
    const int32_t mode = getDrawingModeType();
    const int16_t index = getCurrentStabilizationIndex();
    // Raises for a settings index outside 0..4 before anything changes.
    const StabilizationSubChunk* settings = getStabilizationSubChunk(index);
    brushPoints->clear();
    figureVertexPoints.clear();
    const bool inPlane = usesPlaneForFigure();
    std::array<Vector, 2> anchors{};
    if (!controlPoints.empty()) {
        anchors = {controlPoints[0].getPosition(),
                   controlPoints[controlPoints.size() > 1 ? 1 : 0].getPosition()};
    }
    const int32_t segments = segmentCountOverride > 0
                                 ? segmentCountOverride
                                 : calculateSegmentCount(index, mode, needsDensePath(),
                                                         controlPoints.size() >= 2 ? anchors
                                                                                   : std::array<Vector, 2>{});
    const bool reverse = host != nullptr && host->isCurrentShapeMirrored();
    bool ok = true;
    switch (mode) {
        case kDrawingModeOff:
        case kDrawingModeFreehand:
            for (const FigureTouchPoint& p : controlPoints) {
                brushPoints->add(p);
            }
            break;
        case kDrawingModeLine:
        case kDrawingModeRectangle:
        case kDrawingModeRegularPolygon:
        case kDrawingModePolyline: {
            StabilizationPaintTool* tool = currentTool();
            const bool version22 = tool == nullptr || tool->isRecordAboveVersion21();
            std::vector<FigureTouchPoint> points = controlPoints;
            if (inPlane && version22) {
                for (FigureTouchPoint& p : points) {
                    Vector converted;
                    if (!convertToPlane(p.getPosition(), &converted)) {
                        ok = false;
                    }
                    p.x = converted.x;
                    p.y = converted.y;
                    p.inPlane = true;
                }
            }
            for (const FigureTouchPoint& p : points) {
                brushPoints->add(p);
            }
            if (mode == kDrawingModeRectangle) {
                anchors = {controlPoints.empty() ? Vector() : controlPoints[0].getPosition(),
                           controlPoints.size() > 2 ? controlPoints[2].getPosition() : anchors[1]};
            } else if (mode == kDrawingModeRegularPolygon && !controlPoints.empty()) {
                // The last point repeats the first and does not move the centre.
                const size_t count = controlPoints.size() > 1 ? controlPoints.size() - 1 : 1;
                Vector sum;
                for (size_t i = 0; i < count; ++i) {
                    sum = sum + controlPoints[i].getPosition();
                }
                anchors = {sum * (1.0f / static_cast<float>(count)), controlPoints[0].getPosition()};
            } else if (mode == kDrawingModePolyline) {
                anchors = {Vector(), Vector()};
            }
            break;
        }
        case kDrawingModeCircle:
        case kDrawingModeEllipse:
        case kDrawingModeRoundedRectangle: {
            if (controlPoints.empty()) {
                return false;
            }
            std::vector<Vector> outline;
            if (mode == kDrawingModeCircle) {
                ok = buildCircle(segments, anchors, inPlane, false, reverse, &outline, nullptr);
            } else if (mode == kDrawingModeRoundedRectangle) {
                // Free unless the stroke in progress draws it.
                const bool free = isReadjustingShape() || !(figure != nullptr && isDrawingNewFigure);
                ok = buildRoundedRectangle(segments, settings->getRadiusRatio(mode), anchors, inPlane, false, reverse,
                                           free, getFigurePathAngle(), &outline, nullptr);
            } else {
                std::array<Vector, 2> box;
                ok = convertFigureAnchors(inPlane, true, anchors, &box);
                if (ok) {
                    brelo::Ellipse::appendEllipsePoints(segments, {box[0].x, box[0].y, box[1].x, box[1].y},
                                                        getFigurePathAngle(), &outline);
                }
            }
            const double t0 = controlPoints.front().time;
            const double t1 = controlPoints.back().time;
            const double n = static_cast<double>(outline.size());
            for (size_t i = 0; ok && i < outline.size(); ++i) {
                brushPoints->add(FigureTouchPoint(outline[i], t0 + static_cast<double>(i) * (t1 - t0) / n, inPlane));
            }
            break;
        }
        case kDrawingModeSpeechBubble:
        case kDrawingModeThinArrow: {
            if (controlPoints.empty()) {
                return false;
            }
            const bool free = isReadjustingShape() || !(figure != nullptr && isDrawingNewFigure);
            std::vector<Vector> outline;
            if (mode == kDrawingModeSpeechBubble) {
                brelo::SpeechBubbleTail tail{{speechBubbleGeometry[0], speechBubbleGeometry[1]},
                                             {speechBubbleGeometry[2], speechBubbleGeometry[3]},
                                             {speechBubbleGeometry[4], speechBubbleGeometry[5]}};
                Vector offset = auxiliaryFigurePoint[0];
                const int32_t orientation = host != nullptr ? host->getSpeechBubbleOrientation() : 0;
                ok = brelo::SpeechBubble::makeOutlineFromDrag(orientation, segments, anchors, reverse, free,
                                                              getFigurePathAngle(), &outline, &tail, &offset);
            } else {
                brelo::ArrowHead head;
                // A stroke order not yet taken from the settings is theirs.
                const int32_t order = thinArrowParameters.strokeOrder == 3
                                          ? settings->getThinArrowStrokeOrder(kDrawingModeThinArrow)
                                          : thinArrowParameters.strokeOrder;
                head.kind = std::clamp(order, 0, 2);
                head.wing1 = thinArrowParameters.wing1;
                head.wing2 = thinArrowParameters.wing2;
                Vector offset = auxiliaryFigurePoint[0];
                ok = brelo::ThinArrow::createArrowPoints(segments, {anchors[0], anchors[1]}, &offset, false, free,
                                                         &outline, &head, currentToolFillsFigure());
            }
            const double t0 = controlPoints.front().time;
            const double t1 = controlPoints.back().time;
            const double n = static_cast<double>(outline.size());
            for (size_t i = 0; ok && i < outline.size(); ++i) {
                brushPoints->add(FigureTouchPoint(outline[i], t0 + static_cast<double>(i) * (t1 - t0) / n));
            }
            break;
        }
        case kDrawingModeCurve: {
            if (controlPoints.empty()) {
                return false;
            }
            const bool free = isReadjustingShape() || !(figure != nullptr && isDrawingNewFigure);
            std::vector<Vector> positions;
            for (const FigureTouchPoint& p : controlPoints) {
                Vector q = p.getPosition();
                if (inPlane && !convertToPlane(p.getPosition(), &q)) {
                    return false;
                }
                positions.push_back(q);
            }
            std::vector<Vector> handles = curvePoints;
            if (inPlane && !convertPointsToPlane(symmetryPlane(), &handles)) {
                return false;
            }
            StabilizationPaintTool* tool = currentTool();
            const float spacing =
                tool != nullptr && tool->getStabilizationIndex() == 3 ? tool->getBlurSampleDistance() : 0.0f;
            std::vector<Vector> vertices;
            ok = buildCurveBrushPoints(symmetryPlane(), static_cast<int32_t>(positions.size()), free, segments,
                                       getPreviewSegmentCount(), getCurveInterpolationParameters(), inPlane, isLoop,
                                       controlPoints.front().time, controlPoints.back().time, spacing, positions,
                                       handles, figureCurveMode, nullptr, brushPoints, nullptr, &vertices);
            figureVertexPoints = std::move(vertices);
            break;
        }
        case kDrawingModeNone:
            return true;
        default:
            return false;
    }
    if (!ok) {
        return false;
    }
    figureStartPoint = anchors[0];
    figureEndPoint = anchors[1];
    isShapeClosed = isLoop;
    if (!isFreehandDrawingMode(mode)) {
        if (markRebuilt) {
            isFixingCurve = true;
        }
        if (currentToolFillsFigure()) {
            figurePoints.clear();
            for (const FigureTouchPoint& p : controlPoints) {
                figurePoints.push_back(p.getPosition());
            }
        }
    }
    return true;
}

}  // namespace veskpaint

namespace veskpaint {

void StabilizationTool::setTouchPointsFromFigure(FigurePointLists* points) const {
    points->clear();
    const int32_t mode = getDrawingModeType();
    if (figure == nullptr || currentTool() == nullptr || mode < kDrawingModeLine || mode > kDrawingModeThinArrow ||
        isFreehandDrawingMode(mode) || isCurveOrPolylineMode(mode)) {
        return;
    }
    const double s = figureStartTime;
    const double e = figureEndTime;
    if (mode == kDrawingModeRectangle) {
        const brelo::RotatedRectangle frame = figure->getFrame();
        const int corners[] = {0, 1, 3, 2, 0};
        for (int i = 0; i < 5; ++i) {
            points->add(FigureTouchPoint(frame.getCornerPoint(corners[i]), s + i * (e - s) * 0.25));
        }
        return;
    }
    Vector start;
    Vector end;
    figure->getAnchorPoints(&start, &end);
    if (mode == kDrawingModeRegularPolygon) {
        const int32_t n = figure->getSides();
        Vector vertex = end;
        for (int32_t i = 0; n > 0 && i <= n; ++i) {
            points->add(FigureTouchPoint(vertex, s + i * (e - s) / n));
            vertex = start + rotateVector(vertex - start, 360.0f / static_cast<float>(n));
        }
        return;
    }
    points->add(FigureTouchPoint(start, s));
    points->add(FigureTouchPoint(end, e));
}

bool StabilizationTool::reduceSpecialStrokePoints(bool reducesAllPoints, const StabilizationSubChunk& settings,
                                                  std::vector<Vector>* positions, std::vector<Vector>* outline,
                                                  std::vector<Vector>* controlPositions) {
    const int32_t mode = getDrawingModeType();
    FigurePointLists input;
    if (currentTool() == nullptr || !isFreehandDrawingMode(mode)) {
        const double now = brelo::SystemClock::getCurrentTime();
        input.add(FigureTouchPoint(Vector(), now - 1.0));
        input.add(FigureTouchPoint(Vector(), now));
    } else {
        for (const Vector& p : *positions) {
            input.add(FigureTouchPoint(p, 0.0));
        }
    }
    positions->clear();
    FigurePointLists brushPoints;
    FigurePointLists controlPoints;
    if (!reduceStrokePoints(reducesAllPoints, settings, 0, input, &brushPoints, &controlPoints)) {
        return false;
    }
    if (isStraightMode(mode)) {
        // The symmetry ruler's plane conversion of the control points belongs to the
        // symmetry ruler tool, which this tool does not reach yet.
        for (const FigureTouchPoint& p : controlPoints.current()) {
            outline->push_back(p.getPosition());
        }
    } else {
        for (const FigureTouchPoint& p : brushPoints.current()) {
            outline->push_back(p.getPosition());
        }
    }
    if (controlPositions != nullptr) {
        for (const FigureTouchPoint& p : controlPoints.current()) {
            controlPositions->push_back(p.getPosition());
        }
    }
    return true;
}

}  // namespace veskpaint
