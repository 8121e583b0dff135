// The fill strip of a figure: its closed outline, the symmetry copies and one triangle strip
// that covers the inside of every copy.
#include <algorithm>
#include <cmath>

#include "brelo/geometry/BezierCubicConnected.h"
#include "brelo/geometry/Circle.h"
#include "brelo/geometry/RoundedRectangle.h"
#include "brelo/geometry/SpeechBubble.h"
#include "brelo/geometry/ThinArrow.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/tool/FigureFill.h"
#include "veskpaint/tool/FigureFrame.h"
#include "veskpaint/tool/FillShape.h"
#include "veskpaint/tool/StabilizationHost.h"
#include "veskpaint/tool/StabilizationPaintTool.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {

using brelo::Vector;

namespace {

constexpr int32_t kSymmetryMirror = 1;
constexpr int32_t kSymmetryKaleidoscope = 2;
constexpr int32_t kSymmetryRotation = 3;
constexpr float kSampleSpacing = 5.0f;
constexpr int kLengthSteps = 10;
constexpr double kFillRadiansPerDegree = 3.14159265358979323846 / 180.0;

Vector turnedAbout(const Vector& p, const Vector& c, double degrees) {
    const double t = degrees * kFillRadiansPerDegree;
    const double dx = p.x - c.x;
    const double dy = p.y - c.y;
    return {static_cast<float>(c.x + dx * std::cos(t) - dy * std::sin(t)),
            static_cast<float>(c.y + dy * std::cos(t) + dx * std::sin(t))};
}

}  // namespace

bool StabilizationTool::hasFillableFigure(int32_t mode, const std::vector<Vector>& points) const {
    return currentToolFillsFigure() && static_cast<int32_t>(points.size()) >= getMinimumFigurePointCount(mode);
}

void StabilizationTool::sampleCurveChain(const std::vector<Vector>& anchors, const std::vector<Vector>& handles,
                                         int32_t curveMode, bool closed, std::vector<Vector>* out) {
    if (anchors.empty()) {
        return;
    }
    brelo::BezierCubicConnected chain(std::vector<Vector>(anchors), curveMode, closed, false,
                                      std::vector<Vector>(handles));
    const int pieces = chain.getSegmentCount();
    for (int i = 0; i < pieces; ++i) {
        std::unique_ptr<brelo::BezierCubic> cubic = chain.getSegmentCubic(i);
        if (cubic == nullptr) {
            continue;
        }
        const float length = cubic->getLength(kLengthSteps);
        const int n = std::isfinite(length) ? std::max(1, static_cast<int>(std::min(length / kSampleSpacing, 1e6f)))
                                            : 1;
        for (int j = 0; j < n; ++j) {
            Vector p;
            cubic->evaluate(static_cast<float>(j) / static_cast<float>(n), &p);
            out->push_back(p);
        }
    }
    out->push_back(closed ? anchors.front() : anchors.back());
}

bool StabilizationTool::buildRegularPolygonOutline(bool inPlane, const std::vector<Vector>& points,
                                                   std::vector<Vector>* out) const {
    if (points.empty()) {
        return false;
    }
    const size_t count = points.size() > 1 ? points.size() - 1 : 1;
    Vector sum;
    for (size_t i = 0; i < count; ++i) {
        Vector p = points[i];
        if (inPlane && !convertToPlane(points[i], &p)) {
            return false;
        }
        sum = sum + p;
    }
    Vector centre = sum * (1.0f / static_cast<float>(count));
    if (inPlane) {
        const FigurePlane* plane = symmetryPlane();
        if (plane == nullptr || !plane->projectPlanePoint(centre, &centre)) {
            return false;
        }
    }
    return buildRegularPolygon({centre, points.front()}, inPlane, true, false, out, nullptr);
}

bool StabilizationTool::buildPolylineOutline(bool inPlane, const std::vector<Vector>& points,
                                             std::vector<Vector>* out) const {
    if (!inPlane) {
        out->insert(out->end(), points.begin(), points.end());
        return true;
    }
    const FigurePlane* plane = symmetryPlane();
    const size_t n = points.size();
    if (plane == nullptr || n == 0) {
        return false;
    }
    const bool closed = isFigureClosed();
    const int32_t k = std::max(1, getFigureSegmentCount());
    for (size_t j = 0; j < n - 1 + (closed ? 0 : 1); ++j) {
        Vector a;
        Vector b;
        if (!plane->convertToPlanePoint(points[j % n], &a) || !plane->convertToPlanePoint(points[(j + 1) % n], &b)) {
            return false;
        }
        for (int32_t i = 0; i < k; ++i) {
            Vector p;
            if (!plane->projectPlanePoint(a + (b - a) * (static_cast<float>(i) / static_cast<float>(k)), &p)) {
                return false;
            }
            out->push_back(p);
        }
    }
    out->push_back(closed ? points.back() : points.front());
    return true;
}

// The Bezier handles come from the curve's handle points; the plane form needs the curve
// handles' plane, which arrives with the curve editing.
bool StabilizationTool::buildCurveOutline(bool inPlane, const std::vector<Vector>& points,
                                          std::vector<Vector>* out) const {
    if (inPlane || points.empty()) {
        return false;
    }
    sampleCurveChain(points, curvePoints, figureCurveMode, isFigureClosed(), out);
    return true;
}

bool StabilizationTool::buildRoundedRectangleOutline(bool inPlane, const std::vector<Vector>& points,
                                                     std::vector<Vector>* out) const {
    if (inPlane || points.size() < 2) {
        return false;
    }
    const float ratio =
        getStabilizationSubChunk(getCurrentStabilizationIndex())->getRadiusRatio(kDrawingModeRoundedRectangle);
    const bool reverse = host != nullptr && host->isCurrentShapeMirrored();
    const bool rotate = !isDrawingNewFigure || isReadjustingShape();
    std::vector<Vector> anchors;
    brelo::RoundedRectangle::makeOutlineFromDrag(std::max(1, getFigureSegmentCount()), ratio, {points[0], points[1]},
                                                 reverse, getFigurePathAngle(), rotate, &anchors);
    if (anchors.empty()) {
        return false;
    }
    std::vector<Vector> handles;
    brelo::RoundedRectangle::getBezierHandles(anchors, &handles);
    sampleCurveChain(anchors, handles, figureCurveMode, isFigureClosed(), out);
    return true;
}

bool StabilizationTool::buildSpeechBubbleOutline(const std::vector<Vector>& points, std::vector<Vector>* out) const {
    if (points.size() < 2) {
        return false;
    }
    const int32_t k = std::max(1, getFigureSegmentCount());
    brelo::SpeechBubbleTail tail{{speechBubbleGeometry[0], speechBubbleGeometry[1]},
                                 {speechBubbleGeometry[2], speechBubbleGeometry[3]},
                                 {speechBubbleGeometry[4], speechBubbleGeometry[5]}};
    Vector offset = auxiliaryFigurePoint[0];
    const bool reverse = host != nullptr && host->isCurrentShapeMirrored();
    const int32_t orientation = host != nullptr ? host->getSpeechBubbleOrientation() : 0;
    std::vector<Vector> anchors;
    if (!brelo::SpeechBubble::makeOutlineFromDrag(orientation, k, {points[0], points[1]}, reverse, isFreeFigure(),
                                                  getFigurePathAngle(), &anchors, &tail, &offset) ||
        anchors.empty()) {
        return false;
    }
    std::vector<Vector> handles;
    brelo::SpeechBubble::getSmoothBezierHandles(anchors, k, &handles);
    sampleCurveChain(anchors, handles, figureCurveMode, true, out);
    return true;
}

bool StabilizationTool::buildThinArrowOutline(const std::vector<Vector>& points, std::vector<Vector>* out) const {
    if (points.size() < 2) {
        return true;
    }
    brelo::ArrowHead head;
    const int32_t order =
        thinArrowParameters.strokeOrder == 3
            ? getStabilizationSubChunk(getCurrentStabilizationIndex())->getThinArrowStrokeOrder(kDrawingModeThinArrow)
            : thinArrowParameters.strokeOrder;
    head.kind = std::clamp(order, 0, 2);
    head.wing1 = thinArrowParameters.wing1;
    head.wing2 = thinArrowParameters.wing2;
    Vector offset = auxiliaryFigurePoint[0];
    std::vector<Vector> outline;
    brelo::ThinArrow::createArrowPoints(std::max(1, getFigureSegmentCount()), {points[0], points[1]}, &offset, true,
                                       isFreeFigure(), &outline, &head, true);
    if (outline.empty()) {
        return true;
    }
    std::vector<Vector> handles;
    brelo::ThinArrow::calculateControlPoints(outline, &handles, true, false);
    sampleCurveChain(outline, handles, figureCurveMode, true, out);
    return true;
}

void StabilizationTool::addSymmetryCopies(const FillShape& outline, std::vector<FillShape>* copies) const {
    const int32_t n = host != nullptr ? host->getSymmetryCopyCount() : 0;
    if (outline.points.empty() || n < 1) {
        return;
    }
    const int32_t type = currentSymmetryType();
    const Vector c = host->getSymmetryCentre();
    const double d = 360.0 / n;
    const double g = d * (1.0 - host->getSymmetryAngleParameter() / 100.0);
    const double c2 = std::cos(2.0 * g * kFillRadiansPerDegree);
    const double s2 = std::sin(2.0 * g * kFillRadiansPerDegree);
    for (int32_t i = 0; i < n; ++i) {
        FillShape copy;
        if ((type == kSymmetryMirror || type == kSymmetryKaleidoscope) && i % 2 == 1) {
            // The previous copy reflected through the line through c at 90 - g degrees.
            for (const Vector& p : copies->back().points) {
                const double dx = p.x - c.x;
                const double dy = p.y - c.y;
                copy.points.push_back({static_cast<float>(c.x - c2 * dx + s2 * dy),
                                       static_cast<float>(c.y + s2 * dx + c2 * dy)});
            }
        } else if (type == kSymmetryRotation || (type == kSymmetryKaleidoscope && i >= 2)) {
            for (const Vector& p : outline.points) {
                copy.points.push_back(turnedAbout(p, c, d * i));
            }
        } else {
            copy = outline;
        }
        copies->push_back(std::move(copy));
    }
}

bool StabilizationTool::splitAtHorizon(const FillShape& shape, std::vector<FillShape>* out) const {
    const FigurePlane* plane = symmetryPlane();
    if (plane == nullptr || shape.points.empty()) {
        return false;
    }
    const auto sideOf = [&](const Vector& p, bool* negative) {
        Vector planePoint;
        if (!plane->convertToPlanePoint(p, &planePoint)) {
            return false;
        }
        *negative = std::signbit(plane->getHorizonSideValue(planePoint));
        return true;
    };
    bool previous = false;
    if (!sideOf(shape.points.front(), &previous)) {
        return false;
    }
    const size_t first = out->size();
    FillShape gathered;
    for (const Vector& p : shape.points) {
        bool side = false;
        if (!sideOf(p, &side)) {
            return false;
        }
        if (side != previous) {
            out->push_back(gathered);
            gathered.points.clear();
        }
        previous = side;
        gathered.points.push_back(p);
    }
    if (out->size() > first) {
        // The outline is closed: its tail continues into its head.
        std::vector<Vector>& head = (*out)[first].points;
        gathered.points.insert(gathered.points.end(), head.begin(), head.end());
        head = std::move(gathered.points);
    } else {
        out->push_back(std::move(gathered));
    }
    return true;
}

bool StabilizationTool::packFillShapes(bool inPlane, const std::vector<FillShape>& shapes,
                                       std::vector<Vector>* strip) const {
    if (shapes.empty()) {
        return false;
    }
    for (const FillShape& shape : shapes) {
        std::vector<FillShape> pieces;
        if (inPlane) {
            if (!splitAtHorizon(shape, &pieces)) {
                continue;
            }
        } else {
            pieces.push_back(shape);
        }
        for (const FillShape& piece : pieces) {
            const std::vector<Vector>& p = piece.points;
            if (p.size() < 2) {
                continue;
            }
            if (!strip->empty()) {
                // Degenerate triangles join this fan to the previous one, whose last point is
                // its own first.
                strip->push_back(strip->back());
                strip->push_back(p[0]);
                strip->push_back(p[0]);
            }
            for (size_t i = 1; i < p.size(); ++i) {
                strip->push_back(p[i]);
                strip->push_back(p[0]);
            }
        }
    }
    return !strip->empty();
}

bool StabilizationTool::buildFigureFillStrip(int32_t mode, bool inPlane, const std::vector<Vector>& points,
                                             std::vector<Vector>* strip) const {
    std::vector<Vector> outline;
    bool ok = true;
    const int32_t k = std::max(1, getFigureSegmentCount());
    const float angle = getFigurePathAngle();
    switch (mode) {
        case kDrawingModeRectangle:
            if (points.size() >= 3) {
                ok = buildRectangle({points[0], points[2]}, inPlane, true, angle, &outline, nullptr);
            }
            break;
        case kDrawingModeCircle:
            if (points.size() >= 2) {
                ok = buildCircle(k, {points[0], points[1]}, inPlane, true, false, &outline, nullptr);
            }
            break;
        case kDrawingModeEllipse:
            if (points.size() >= 2) {
                ok = buildEllipse(k, {points[0], points[1]}, inPlane, true, angle, &outline, nullptr);
            }
            break;
        case kDrawingModeRegularPolygon:
            ok = buildRegularPolygonOutline(inPlane, points, &outline);
            break;
        case kDrawingModeCurve:
            ok = buildCurveOutline(inPlane, points, &outline);
            break;
        case kDrawingModePolyline:
            ok = buildPolylineOutline(inPlane, points, &outline);
            break;
        case kDrawingModeRoundedRectangle:
            ok = buildRoundedRectangleOutline(inPlane, points, &outline);
            break;
        case kDrawingModeSpeechBubble:
            ok = buildSpeechBubbleOutline(points, &outline);
            break;
        case kDrawingModeThinArrow:
            ok = buildThinArrowOutline(points, &outline);
            break;
        default:
            // Lines and freehand strokes enclose nothing.
            break;
    }
    if (outline.empty()) {
        return false;
    }
    std::vector<FillShape> copies;
    const FillShape shape(std::move(outline));
    if (inPlane) {
        // The array layout of the grid plane arrives with the perspective grid.
        return false;
    }
    const int32_t type = currentSymmetryType();
    if (type == kSymmetryMirror || type == kSymmetryKaleidoscope || type == kSymmetryRotation) {
        addSymmetryCopies(shape, &copies);
    } else {
        copies.push_back(shape);
    }
    const bool packed = packFillShapes(inPlane, copies, strip);
    return ok && packed;
}

void StabilizationTool::extendDirtyRectByFigure(const Vector& layerSize, brelo::Rectangle* dirtyRect) const {
    if (dirtyRect == nullptr || !currentToolFillsFigure() || !hasFillableFigure(getDrawingModeType(), figurePoints)) {
        return;
    }
    std::vector<Vector> strip;
    if (!buildFigureFillStrip(getDrawingModeType(), usesPlaneForFigure(), figurePoints, &strip)) {
        return;
    }
    brelo::Rectangle box;
    for (const Vector& p : strip) {
        box.unionWithPoint(p);
    }
    box.roundOut();
    box.intersectWith(brelo::Rectangle(0.0f, 0.0f, layerSize.x, layerSize.y));
    dirtyRect->unionWith(box);
}

}  // namespace veskpaint

namespace veskpaint {

brelo::Color StabilizationTool::getFigureFillColor(int32_t mode) const {
    const StabilizationSubChunk* settings = getStabilizationSubChunk(getCurrentStabilizationIndex());
    StabilizationPaintTool* tool = currentTool();
    if (settings->getIsFillCurrentColor(mode) && tool != nullptr) {
        return tool->getCurrentColor();
    }
    return settings->getFillColor(mode);
}

bool StabilizationTool::fillFigure(brelo::Framebuffer* layer, bool erase) {
    const int32_t mode = getDrawingModeType();
    if (layer == nullptr || !hasFillableFigure(mode, figurePoints)) {
        return false;
    }
    std::vector<Vector> strip;
    if (!buildFigureFillStrip(mode, usesPlaneForFigure(), figurePoints, &strip)) {
        return false;
    }
    const brelo::Color color = getFigureFillColor(mode);
    const bool antialias = getStabilizationSubChunk(getCurrentStabilizationIndex())->getIsAntialiasing(mode);
    FillComposeOptions compose;
    if (host != nullptr) {
        compose.selection = host->getSelectionMask();
        compose.alphaLocked = host->isCurrentLayerAlphaLocked();
    }
    compose.final = isFillFinal(mode);
    if (!FigureFill::fill(layer, mode, strip, color, antialias, erase, compose)) {
        return false;
    }
    if (!erase && !isReadjustingShape() && !isCurveOrPolylineMode(mode)) {
        host->addColorToHistory(brelo::Color(color.r, color.g, color.b, 255));
    }
    return true;
}

bool StabilizationTool::isFillFinal(int32_t mode) const {
    if (isFixingCurve) {
        return true;
    }
    const bool editingVertices = isFreehandDrawingMode(mode) && isUsingFigureParameters && !isSimplifyingShapeVertices;
    return !isCurveOrPolylineMode(mode) && !editingVertices && !isFigureDrawingMode();
}

bool StabilizationTool::fillDrawingModeShape(brelo::Framebuffer* layer) { return fillFigure(layer, false); }

bool StabilizationTool::fillDrawingModeShapeEraser(brelo::Framebuffer* layer) { return fillFigure(layer, true); }

}  // namespace veskpaint
