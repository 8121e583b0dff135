// Brush paths of the figures that are drawn through Bezier handles: the curve, the speech
// bubble, the thin arrow, and the rebuild of a stroke's touches from the curve handles.
#include <algorithm>
#include <cmath>
#include <memory>

#include "brelo/geometry/BezierConnected.h"
#include "brelo/geometry/BezierCubic.h"
#include "brelo/geometry/BezierCubicConnected.h"
#include "brelo/geometry/SpeechBubble.h"
#include "brelo/geometry/ThinArrow.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/tool/CurveInterpolation.h"
#include "veskpaint/tool/StabilizationHost.h"
#include "veskpaint/tool/StabilizationPaintTool.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {

using brelo::Vector;

namespace {

constexpr int16_t kBlurIndex = 3;
constexpr int kGapLengthSteps = 32;
// A gap is never cut finer than this, whatever the spacing asks (a damaged record or a
// spacing near zero must not make millions of points).
constexpr int32_t kMaximumPiecesPerGap = 4096;
// Fewer anchors than this cannot be a closed smooth outline.
constexpr size_t kMinimumOutlineAnchors = 8;

double timeAt(double s, double e, size_t i, size_t count) {
    return s + static_cast<double>(i) * (e - s) / static_cast<double>(std::max<size_t>(count - 1, 1));
}

// Cuts every gap of the chain into pieces of equal parameter length, from the last gap to the
// first so that the gaps not yet cut keep their numbers.
void cutChain(brelo::BezierCubicConnected* chain, int32_t piecesPerGap, float spacing) {
    // Cutting splits explicit handles, so a chain that computes its own gets them written out.
    if (chain->getAutoControls() || chain->getControls().size() < static_cast<size_t>(2 * chain->getSegmentCount())) {
        std::vector<Vector> controls;
        for (int i = 0; i < chain->getSegmentCount(); ++i) {
            Vector start;
            Vector end;
            Vector c1;
            Vector c2;
            chain->getSegmentControls(i, &start, &end, &c1, &c2);
            controls.push_back(c1);
            controls.push_back(c2);
        }
        brelo::BezierCubicConnected::setExplicitControls(chain, std::move(controls));
    }
    for (int gap = chain->getSegmentCount() - 1; gap >= 0; --gap) {
        int32_t k = std::max(piecesPerGap, 1);
        if (spacing > 0.0f) {
            std::unique_ptr<brelo::BezierCubic> cubic = chain->getSegmentCubic(gap);
            const float length = cubic != nullptr ? cubic->getLength(kGapLengthSteps) : 0.0f;
            const float wanted = std::ceil(length / spacing);
            if (std::isfinite(wanted)) {
                k = std::max(k, static_cast<int32_t>(std::min(wanted, static_cast<float>(kMaximumPiecesPerGap))));
            }
        }
        k = std::min(k, kMaximumPiecesPerGap);
        for (int32_t j = k - 1; j >= 1; --j) {
            chain->insertPointAt(gap, static_cast<float>(j) / static_cast<float>(j + 1));
        }
    }
}

std::array<float, 6> tailValues(const brelo::SpeechBubbleTail& tail) {
    return {tail.tip.x, tail.tip.y, tail.base.x, tail.base.y, tail.halfWidth.x, tail.halfWidth.y};
}

}  // namespace

bool StabilizationTool::buildCurveBrushPoints(const FigurePlane* grid, int32_t count, bool keepPoints,
                                              int32_t piecesPerGap, int32_t density,
                                              const CurveInterpolationParameters& parameters, bool inPlane,
                                              bool closed, double s, double e, float spacing,
                                              const std::vector<Vector>& anchors, const std::vector<Vector>& handles,
                                              int32_t curveMode, std::vector<Vector>* outline,
                                              FigurePointLists* brushPoints, std::vector<Vector>* planeOut,
                                              std::vector<Vector>* handlesOut) {
    const bool direct = brushPoints != nullptr && (keepPoints || outline != nullptr || density == 0 ||
                                                   planeOut == nullptr);
    FigurePointLists appended;
    FigurePointLists* target = direct ? brushPoints : &appended;
    std::vector<Vector> kept;
    std::vector<Vector> anchorPositions;
    if (piecesPerGap > 1 || spacing > 0.0f) {
        brelo::BezierCubicConnected chain(std::vector<Vector>(anchors), curveMode, closed, false,
                                          std::vector<Vector>(handles));
        cutChain(&chain, piecesPerGap, spacing);
        const std::vector<Vector>& points = chain.getPoints();
        for (size_t i = 0; i < points.size(); ++i) {
            target->add(FigureTouchPoint(points[i], timeAt(s, e, i, points.size()), inPlane));
        }
        anchorPositions = points;
        kept = chain.getControls();
        if (handlesOut != nullptr) {
            *handlesOut = kept;
        }
    } else {
        const size_t n = std::min(anchors.size(), static_cast<size_t>(std::max(count, 0)));
        for (size_t i = 0; i < n; ++i) {
            target->add(FigureTouchPoint(anchors[i], timeAt(s, e, i, n), inPlane));
        }
        anchorPositions.assign(anchors.begin(), anchors.begin() + static_cast<std::ptrdiff_t>(n));
        kept = handles;
    }
    if (!direct) {
        std::vector<Vector> positions;
        for (const FigureTouchPoint& p : appended.current()) {
            positions.push_back(p.getPosition());
        }
        const int32_t samples = std::max(density / std::max(piecesPerGap, 1), 1);
        if (outline != nullptr) {
            *outline = CurveInterpolation::interpolatePoints(samples, parameters, closed, positions, kept);
        } else if (brushPoints != nullptr) {
            CurveInterpolation::interpolateTouchPoints(samples, s, e, parameters, closed, positions, kept,
                                                       brushPoints);
        }
    } else if (outline != nullptr && outline != &anchors) {
        *outline = anchorPositions;
    }
    if (inPlane && outline != nullptr) {
        return projectPlanePointsToView(grid, outline, planeOut, false, 1.0f, 1.0f);
    }
    return true;
}

float StabilizationTool::getCurveSpacing(bool brushPointsWanted) const {
    StabilizationPaintTool* tool = currentTool();
    if (!brushPointsWanted || tool == nullptr || tool->getStabilizationIndex() != kBlurIndex) {
        return 0.0f;
    }
    return tool->getBlurSampleDistance();
}

bool StabilizationTool::isFreeFigure() const {
    return isReadjustingShape() || !(figure != nullptr && isDrawingNewFigure);
}

bool StabilizationTool::buildCurvePath(bool inPlane, std::vector<Vector>* outline, FigurePointLists* brushPoints,
                                       FigurePointLists* controlPoints, std::vector<Vector>* planeOut,
                                       std::vector<Vector>* handlesOut) {
    const std::vector<FigureTouchPoint>& stored = figureTouchPoints.current();
    const auto m = static_cast<int32_t>(stored.size());
    const int32_t minimum = brushPoints != nullptr ? std::max(getMinimumVertexCount(), 2) : 2;
    if (m < minimum) {
        return false;
    }
    double s = -1.0;
    double e = -1.0;
    if (controlPoints != nullptr) {
        s = figureStartTime >= 0.0 ? figureStartTime : stored.front().time;
        e = s + m - 1;
    }
    std::vector<Vector> positions;
    bool ok = true;
    for (int32_t i = 0; i < m; ++i) {
        Vector p = stored[static_cast<size_t>(i)].getPosition();
        if (controlPoints != nullptr) {
            controlPoints->add(FigureTouchPoint(p, timeAt(s, e, static_cast<size_t>(i), static_cast<size_t>(m))));
        }
        if (inPlane && !convertToPlane(stored[static_cast<size_t>(i)].getPosition(), &p)) {
            ok = false;
        }
        positions.push_back(p);
    }
    if (!ok) {
        return false;
    }
    std::vector<Vector> handles = curvePoints;
    if (inPlane && !convertPointsToPlane(symmetryPlane(), &handles)) {
        return false;
    }
    return buildCurveBrushPoints(symmetryPlane(), m, isReadjustingShape(), getFigureSegmentCount(),
                                 getPreviewSegmentCount(), getCurveInterpolationParameters(), inPlane, isFigureClosed(),
                                 s, e, getCurveSpacing(brushPoints != nullptr), positions, handles, figureCurveMode,
                                 outline, brushPoints, planeOut, handlesOut);
}

bool StabilizationTool::buildSpeechBubblePath(double s, double e, std::vector<Vector>* outline,
                                              FigurePointLists* brushPoints, FigurePointLists* controlPoints) {
    const Vector p = figureStartPoint;
    const Vector q = figureEndPoint;
    if (controlPoints != nullptr) {
        controlPoints->add(FigureTouchPoint(p, s));
        controlPoints->add(FigureTouchPoint(q, e));
    }
    const int32_t segments = getFigureSegmentCount();
    const bool reverse = host != nullptr && host->isCurrentShapeMirrored();
    const bool free = isFreeFigure();
    brelo::SpeechBubbleTail tail{{speechBubbleGeometry[0], speechBubbleGeometry[1]},
                                 {speechBubbleGeometry[2], speechBubbleGeometry[3]},
                                 {speechBubbleGeometry[4], speechBubbleGeometry[5]}};
    Vector offset = auxiliaryFigurePoint[0];
    std::vector<Vector> anchors;
    const int32_t orientation = host != nullptr ? host->getSpeechBubbleOrientation() : 0;
    if (!brelo::SpeechBubble::makeOutlineFromDrag(orientation, segments, {p, q}, reverse, free, getFigurePathAngle(),
                                                  &anchors, &tail, &offset)) {
        return false;
    }
    const std::array<float, 6> values = tailValues(tail);
    std::copy(values.begin(), values.end(), speechBubbleGeometry.begin());
    const float back = -getFigureAngle();
    const brelo::SpeechBubbleTail turned{rotateVector(tail.tip, back), rotateVector(tail.base, back),
                                         rotateVector(tail.halfWidth, back)};
    const std::array<float, 6> turnedValues = tailValues(turned);
    std::copy(turnedValues.begin(), turnedValues.end(), speechBubbleGeometry.begin() + 6);
    auxiliaryFigurePoint[1] = rotateVector(auxiliaryFigurePoint[0], back);
    if (StabilizationPaintTool* tool = currentTool()) {
        tool->setSpeechBubbleGeometry(speechBubbleGeometry);
        tool->setFigureAuxiliaryPoint(auxiliaryFigurePoint[0]);
    }
    std::vector<Vector> handles;
    brelo::SpeechBubble::getSmoothBezierHandles(anchors, segments, &handles);
    figureVertexPoints.clear();
    if (outline != nullptr) {
        outline->clear();
    }
    if (anchors.size() < kMinimumOutlineAnchors) {
        return false;
    }
    std::vector<Vector> handlesOut;
    const bool ok = buildCurveBrushPoints(nullptr, static_cast<int32_t>(anchors.size()), isReadjustingShape(), 1, 1,
                                          getCurveInterpolationParameters(), false, true, s, e,
                                          getCurveSpacing(brushPoints != nullptr), anchors, handles, figureCurveMode,
                                          nullptr, brushPoints, nullptr, &handlesOut);
    figureVertexPoints = std::move(handlesOut);
    return ok;
}

bool StabilizationTool::buildThinArrowPath(int32_t part, double s, double e, const FigurePointLists& stroke,
                                           std::vector<Vector>* outline, FigurePointLists* brushPoints,
                                           FigurePointLists* controlPoints) {
    const Vector p = figureStartPoint;
    const Vector q = figureEndPoint;
    if (controlPoints != nullptr) {
        controlPoints->add(FigureTouchPoint(p, s));
        controlPoints->add(FigureTouchPoint(q, e));
    }
    if (thinArrowParameters.strokeOrder == 3) {
        thinArrowParameters.strokeOrder =
            getStabilizationSubChunk(getCurrentStabilizationIndex())->getThinArrowStrokeOrder(kDrawingModeThinArrow);
    }
    const bool filled = currentToolFillsFigure();
    const brelo::ArrowChord chord{p, q};
    brelo::ArrowHead head;
    head.kind = std::clamp(thinArrowParameters.strokeOrder, 0, 2);
    head.wing1 = thinArrowParameters.wing1;
    head.wing2 = thinArrowParameters.wing2;
    std::vector<Vector> shaft;
    // The brush draws the head as strokes of their own, so the shaft comes without it.
    if (!brelo::ThinArrow::createArrowPoints(getFigureSegmentCount(), chord, &auxiliaryFigurePoint[0], false,
                                             isFreeFigure(), &shaft, &head, filled)) {
        return false;
    }
    thinArrowParameters.wing1 = head.wing1;
    thinArrowParameters.wing2 = head.wing2;
    if (StabilizationPaintTool* tool = currentTool()) {
        tool->setThinArrowParameters(thinArrowParameters.strokeOrder, head.wing1, head.wing2);
        tool->setFigureAuxiliaryPoint(auxiliaryFigurePoint[0]);
    }
    if (outline != nullptr) {
        *outline = shaft;
    }
    if (brushPoints == nullptr) {
        return true;
    }
    if (part == 0) {
        addPointsOverStroke(stroke, false, shaft, brushPoints);
        return true;
    }
    if (part != 1 && part != 2) {
        return true;
    }
    std::vector<Vector> points;
    brelo::ThinArrow::getHeadPart(chord, head, part, filled, &points);
    if (points.empty()) {
        return true;
    }
    std::vector<Vector> handles;
    if (part == 1 && (filled || head.kind == 0)) {
        brelo::ThinArrow::calculateControlPoints(points, &handles, filled, false);
    }
    std::vector<Vector> dropped;
    return buildCurveBrushPoints(nullptr, static_cast<int32_t>(points.size()), isReadjustingShape(), 1, 1,
                                 getCurveInterpolationParameters(), false, filled, s, e,
                                 getCurveSpacing(true), points, handles, figureCurveMode, nullptr, brushPoints,
                                 nullptr, &dropped);
}

bool StabilizationTool::buildPassingCurve(bool inPlane, double s, double e, const std::vector<Vector>& points,
                                          std::vector<Vector>* out, FigurePointLists* pathOut,
                                          std::vector<Vector>* planeOut) const {
    if (points.empty()) {
        return false;
    }
    std::vector<Vector> chainPoints = points;
    const bool closed = isFigureClosed() && chainPoints.size() > 1;
    if (closed) {
        chainPoints.pop_back();
    }
    brelo::BezierConnected chain;
    chain.setMethodType(brelo::BezierConnected::BezierConnectedPassedPoints);
    chain.setPoints(std::move(chainPoints));
    chain.setIsLoop(closed);
    const auto sample = [&](float t) {
        if (points.size() < 2) {
            return points.front();
        }
        Vector p;
        chain.evaluate(t, &p);
        return p;
    };
    const auto count = static_cast<int32_t>(points.size());
    if (pathOut != nullptr) {
        int32_t n = (count - 1) * std::max(getFigureSegmentCount(), 1) + 1;
        if (!needsDensePath() && count == 2) {
            n = 2;
        }
        for (int32_t i = 0; i < n; ++i) {
            const float t = n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f;
            const double time = n > 1 ? s + static_cast<double>(i) * (e - s) / static_cast<double>(n - 1) : s;
            pathOut->add(FigureTouchPoint(sample(t), time, inPlane));
        }
    }
    if (out == nullptr) {
        return true;
    }
    const float zoom = host != nullptr ? host->getCanvasZoom() : 1.0f;
    const float screenScale = host != nullptr ? host->getScreenScale() : 1.0f;
    int32_t n = count * std::max(getPreviewSegmentCount(), 1) + 1;
    if (count == 1 && !inPlane) {
        n = 2;
    }
    const float minimum = zoom > 0.0f ? 3.0f / zoom * screenScale : 0.0f;
    out->clear();
    for (int32_t i = 0; i < n; ++i) {
        const Vector p = sample(static_cast<float>(i) / static_cast<float>(n - 1));
        const bool last = i == n - 1;
        if (inPlane || out->empty() || last || (p - out->back()).getLength() > minimum) {
            out->push_back(p);
        }
    }
    if (inPlane) {
        return projectPlanePointsToView(symmetryPlane(), out, planeOut, true, zoom, screenScale);
    }
    return true;
}

bool StabilizationTool::buildEditedCurveGuide(bool inPlane, const FigurePointLists* stroke, std::vector<Vector>* out,
                                              FigurePointLists* pathOut, FigurePointLists* controlPoints,
                                              std::vector<Vector>* planeOut, bool fromStroke) {
    const std::vector<FigureTouchPoint>& stored = figureTouchPoints.current();
    const auto m = static_cast<int32_t>(stored.size());
    if (m == 0 && stroke == nullptr) {
        return false;
    }
    if (pathOut != nullptr ? m < getMinimumVertexCount() : (m < 2 && stroke == nullptr)) {
        return false;
    }
    double s = -1.0;
    double e = -1.0;
    if (controlPoints != nullptr) {
        s = figureStartTime;
        e = stroke != nullptr && !stroke->empty() ? stroke->current().back().time : s;
    }
    std::vector<Vector> positions;
    if (fromStroke && stroke != nullptr) {
        for (const FigureTouchPoint& p : stroke->current()) {
            positions.push_back(p.getPosition());
        }
    } else {
        for (int32_t i = 0; i < m; ++i) {
            Vector p = stored[static_cast<size_t>(i)].getPosition();
            if (controlPoints != nullptr) {
                controlPoints->add(FigureTouchPoint(p, timeAt(s, e, static_cast<size_t>(i), static_cast<size_t>(m))));
            }
            if (inPlane && !convertToPlane(stored[static_cast<size_t>(i)].getPosition(), &p)) {
                return false;
            }
            positions.push_back(p);
        }
    }
    const int32_t mode = getDrawingModeType();
    if (mode == kDrawingModeFreehand) {
        std::vector<Vector> handles = curvePoints;
        if (inPlane && !convertPointsToPlane(symmetryPlane(), &handles)) {
            return false;
        }
        if (positions.empty()) {
            return false;
        }
        return buildCurveBrushPoints(symmetryPlane(), static_cast<int32_t>(positions.size()), isReadjustingShape(),
                                     getFigureSegmentCount(), getPreviewSegmentCount(),
                                     getCurveInterpolationParameters(), inPlane, isFigureClosed(), s, e, 0.0f,
                                     positions, handles, figureCurveMode, out, pathOut, planeOut, nullptr);
    }
    if (mode == kDrawingModeOff && currentTool() != nullptr) {
        return buildPassingCurve(inPlane, s, e, positions, out, pathOut, planeOut);
    }
    return false;
}

void StabilizationTool::setTouchPointsFromCurveControls(FigurePointLists* points) const {
    points->clear();
    const Vector size = host != nullptr ? host->getCanvasSize() : Vector(1.0f, 1.0f);
    const size_t count = curveControlPoints.size();
    for (size_t i = 0; i < count; ++i) {
        const Vector& c = curveControlPoints[i];
        points->add(FigureTouchPoint(Vector(c.x * size.x, c.y * size.y),
                                     figureStartTime + static_cast<double>(i) * (figureEndTime - figureStartTime) /
                                                           static_cast<double>(std::max<size_t>(count, 2) - 1)));
    }
}

}  // namespace veskpaint
