// Figure outlines and the brush paths cut from them.
#include <algorithm>
#include <cmath>

#include "brelo/geometry/Circle.h"
#include "brelo/geometry/Ellipse.h"
#include "brelo/geometry/RoundedRectangle.h"
#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/tool/FigureFrame.h"
#include "veskpaint/tool/StabilizationHost.h"
#include "veskpaint/tool/StabilizationPaintTool.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {

using brelo::Vector;

namespace {

constexpr float kCircleDiagonal = 2.828427f;
constexpr float kSmallFigure = 20.0f;
constexpr float kSizeRange = 780.0f;
constexpr int16_t kSmudgeIndex = 2;
constexpr int16_t kBlurIndex = 3;

Vector lerp(const Vector& a, const Vector& b, float f) { return a + (b - a) * f; }

// Each side start -> end gives k points at 0, 1/k, ..., (k - 1)/k.
void appendSide(const Vector& from, const Vector& to, int32_t k, std::vector<Vector>* out) {
    for (int32_t i = 0; i < k; ++i) {
        out->push_back(lerp(from, to, static_cast<float>(i) / static_cast<float>(k)));
    }
}

}  // namespace

int32_t StabilizationTool::calculateSegmentCount(int16_t index, int32_t mode, bool densePath,
                                                 const std::array<Vector, 2>& anchors) {
    const DrawingModeRow* row = getDrawingModeRow(mode);
    if (row == nullptr) {
        return 1;
    }
    const int32_t a = row->maxSegments;
    const int32_t b = row->minSegments;
    int32_t count = 0;
    if (isFreehandDrawingMode(mode) || row->polygonal) {
        count = densePath ? (index == kSmudgeIndex ? b : a) : 1;
    } else if (mode == kDrawingModeCurve) {
        if (index == kSmudgeIndex) {
            count = b;
        } else if (index == kBlurIndex) {
            count = a;
        } else {
            count = densePath ? a : 1;
        }
    } else if (index == kSmudgeIndex) {
        float d = anchors[0].getDistance(anchors[1]);
        if (mode == kDrawingModeCircle) {
            d *= kCircleDiagonal;
        }
        const double n = std::round(static_cast<double>(a - b) * (d - kSmallFigure) / kSizeRange + b);
        count = std::isnan(n) ? b : static_cast<int32_t>(std::clamp(n, static_cast<double>(b), static_cast<double>(a)));
    } else {
        count = a;
    }
    if (mode == kDrawingModeEllipse || mode == kDrawingModeRoundedRectangle) {
        count -= count % 4;
    }
    return count;
}

int32_t StabilizationTool::getFigureSegmentCount() const {
    if (segmentCountOverride > 0) {
        return segmentCountOverride;
    }
    return calculateSegmentCount(getCurrentStabilizationIndex(), getDrawingModeType(), needsDensePath(),
                                 {figureStartPoint, figureEndPoint});
}

int32_t StabilizationTool::getPreviewSegmentCount() const {
    if (segmentCountOverride > 0) {
        return segmentCountOverride;
    }
    if (currentTool() == nullptr) {
        return 0;
    }
    return getPreviewSegmentCountForMode(getDrawingModeType());
}

bool StabilizationTool::convertPointsToPlane(const FigurePlane* plane, std::vector<Vector>* points) {
    bool ok = plane != nullptr;
    if (plane == nullptr) {
        return false;
    }
    for (Vector& p : *points) {
        Vector converted = p;
        if (plane->convertToPlanePoint(p, &converted)) {
            p = converted;
        } else {
            ok = false;
        }
    }
    return ok;
}

bool StabilizationTool::convertPointsFromPlane(const FigurePlane* plane, std::vector<Vector>* points) {
    bool ok = plane != nullptr;
    if (plane == nullptr) {
        return false;
    }
    for (Vector& p : *points) {
        Vector converted = p;
        if (plane->projectPlanePoint(p, &converted)) {
            p = converted;
        } else {
            ok = false;
        }
    }
    return ok;
}

bool StabilizationTool::projectPlanePointsToView(const FigurePlane* plane, std::vector<Vector>* points,
                                                 std::vector<Vector>* planePoints, bool thin, float detail,
                                                 float screenScale) {
    if (plane == nullptr) {
        return false;
    }
    std::vector<Vector> projected(points->size());
    for (size_t i = 0; i < points->size(); ++i) {
        if (!plane->projectPlanePoint((*points)[i], &projected[i])) {
            return false;
        }
    }
    std::vector<Vector> keptCanvas;
    std::vector<Vector> keptPlane;
    const float limit = 3.0f / detail * screenScale;
    for (size_t i = 0; i < projected.size(); ++i) {
        const bool end = i == 0 || i + 1 == projected.size();
        if (!thin || end || projected[i].getDistance(keptCanvas.back()) > limit) {
            keptCanvas.push_back(projected[i]);
            keptPlane.push_back((*points)[i]);
        }
    }
    if (planePoints != nullptr) {
        *planePoints = std::move(keptPlane);
    }
    *points = std::move(keptCanvas);
    return true;
}

bool StabilizationTool::convertToPlane(const Vector& in, Vector* out) const {
    const FigurePlane* plane = symmetryPlane();
    return plane != nullptr && plane->convertToPlanePoint(in, out);
}

void StabilizationTool::buildLine(const std::array<Vector, 2>& anchors, int32_t segments, std::vector<Vector>* out) {
    const int32_t k = std::max(1, segments);
    appendSide(anchors[0], anchors[1], k, out);
    out->push_back(anchors[1]);
}

bool StabilizationTool::buildRectangle(const std::array<Vector, 2>& anchors, bool inPlane, bool singleSegment,
                                       float angle, std::vector<Vector>* out, std::vector<Vector>* planeOut) const {
    Vector p = anchors[0];
    Vector q = anchors[1];
    if (inPlane && (!convertToPlane(anchors[0], &p) || !convertToPlane(anchors[1], &q))) {
        return false;
    }
    Vector c1(q.x, p.y);
    Vector c3(p.x, q.y);
    // The frame follows the figure's angle unless the stroke in progress draws it.
    const bool rotate = !isDrawingNewFigure || isReadjustingShape();
    if (rotate) {
        const Vector d = rotateVector(q - p, -angle);
        c1 = p + rotateVector(Vector(d.x, 0.0f), angle);
        c3 = p + rotateVector(Vector(0.0f, d.y), angle);
    }
    const int32_t k = singleSegment ? 1 : std::max(1, getFigureSegmentCount());
    std::vector<Vector> points;
    appendSide(p, c1, k, &points);
    appendSide(c1, q, k, &points);
    appendSide(q, c3, k, &points);
    appendSide(c3, p, k, &points);
    points.push_back(p);
    if (inPlane && singleSegment) {
        if (!projectPlanePointsToView(symmetryPlane(), &points, planeOut, false, 1.0f, 1.0f)) {
            return false;
        }
    }
    out->insert(out->end(), points.begin(), points.end());
    return true;
}

bool StabilizationTool::buildRegularPolygon(const std::array<Vector, 2>& anchors, bool inPlane, bool singleSegment,
                                            bool reverse, std::vector<Vector>* out,
                                            std::vector<Vector>* planeOut) const {
    Vector centre = anchors[0];
    Vector v0 = anchors[1];
    if (inPlane && (!convertToPlane(anchors[0], &centre) || !convertToPlane(anchors[1], &v0))) {
        return false;
    }
    const int32_t n = std::max(1, getStabilizationSubChunk(getCurrentStabilizationIndex())
                                      ->getCorners(kDrawingModeRegularPolygon));
    const int32_t k = singleSegment ? 1 : std::max(1, getFigureSegmentCount());
    std::vector<Vector> vertices;
    vertices.push_back(v0);
    for (int32_t i = 1; i < n; ++i) {
        const float turn = 360.0f * static_cast<float>(i) / static_cast<float>(n);
        vertices.push_back(centre + rotateVector(v0 - centre, reverse ? -turn : turn));
    }
    vertices.push_back(v0);
    std::vector<Vector> points;
    for (int32_t i = 0; i < n; ++i) {
        appendSide(vertices[i], vertices[i + 1], k, &points);
    }
    points.push_back(v0);
    if (inPlane && singleSegment) {
        if (!projectPlanePointsToView(symmetryPlane(), &points, planeOut, false, 1.0f, 1.0f)) {
            return false;
        }
    }
    out->insert(out->end(), points.begin(), points.end());
    return true;
}

bool StabilizationTool::buildCircle(int32_t segments, const std::array<Vector, 2>& anchors, bool inPlane,
                                    bool projectBack, bool reverse, std::vector<Vector>* out,
                                    std::vector<Vector>* planeOut) const {
    Vector centre = anchors[0];
    Vector rim = anchors[1];
    if (inPlane && (!convertToPlane(anchors[0], &centre) || !convertToPlane(anchors[1], &rim))) {
        return false;
    }
    std::vector<Vector> points;
    brelo::Circle::appendCirclePoints(segments, {centre.x, centre.y, rim.x, rim.y}, reverse, &points);
    if (inPlane && projectBack) {
        if (!projectPlanePointsToView(symmetryPlane(), &points, planeOut, false, 1.0f, 1.0f)) {
            return false;
        }
    }
    out->insert(out->end(), points.begin(), points.end());
    return true;
}

bool StabilizationTool::buildEllipse(int32_t segments, const std::array<Vector, 2>& anchors, bool inPlane,
                                     bool projectBack, float angle, std::vector<Vector>* out,
                                     std::vector<Vector>* planeOut) const {
    std::array<Vector, 2> box;
    if (!convertFigureAnchors(inPlane, true, anchors, &box)) {
        return false;
    }
    std::vector<Vector> points;
    brelo::Ellipse::appendEllipsePoints(segments, {box[0].x, box[0].y, box[1].x, box[1].y}, angle, &points);
    if (inPlane && projectBack) {
        if (!projectPlanePointsToView(symmetryPlane(), &points, planeOut, false, 1.0f, 1.0f)) {
            return false;
        }
    }
    out->insert(out->end(), points.begin(), points.end());
    return true;
}

bool StabilizationTool::convertFigureAnchors(bool toPlane, bool normalizeEllipse, const std::array<Vector, 2>& in,
                                             std::array<Vector, 2>* out) const {
    *out = in;
    if (toPlane && (!convertToPlane(in[0], &(*out)[0]) || !convertToPlane(in[1], &(*out)[1]))) {
        return false;
    }
    if (!normalizeEllipse) {
        return true;
    }
    Vector& a = (*out)[0];
    Vector& b = (*out)[1];
    if (a.x == b.x && a.y == b.y) {
        a = a - Vector(500.0f, 500.0f);
        b = b + Vector(500.0f, 500.0f);
    }
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float longer = std::max(std::fabs(dx), std::fabs(dy));
    const float shorter = std::min(std::fabs(dx), std::fabs(dy));
    if (shorter == 0.0f || longer / shorter > 1000.0f) {
        if (std::fabs(dy) > std::fabs(dx)) {
            const float shift = std::copysign(std::fabs(dy) / 500.0f, dx);
            a.x += shift;
            b.x -= shift;
        } else {
            const float shift = std::copysign(std::fabs(dx) / 500.0f, dy);
            a.y += shift;
            b.y -= shift;
        }
    }
    return true;
}

void StabilizationTool::addSidePath(bool inPlane, int32_t sideIndex, int32_t sideCount, double s, double e,
                                    const std::vector<Vector>& outline, FigurePointLists* brushPoints) const {
    if (brushPoints == nullptr || outline.empty()) {
        return;
    }
    if (sideIndex < 0 || sideIndex >= sideCount) {
        brushPoints->add(FigureTouchPoint(outline.front(), s, inPlane));
        return;
    }
    if (needsDensePath()) {
        const int32_t k = std::max(1, getFigureSegmentCount());
        if (outline.size() != static_cast<size_t>(sideCount) * k + 1) {
            return;
        }
        for (int32_t g = 0; g <= k; ++g) {
            brushPoints->add(FigureTouchPoint(outline[sideIndex * k + g], s + (e - s) * g / k, inPlane));
        }
        return;
    }
    if (outline.size() != static_cast<size_t>(sideCount) + 1) {
        return;
    }
    brushPoints->add(FigureTouchPoint(outline[sideIndex], s, inPlane));
    brushPoints->add(FigureTouchPoint(outline[sideIndex + 1], e, inPlane));
}

bool StabilizationTool::addCornerControlPoints(bool inPlane, int32_t sideCount, double s, double e,
                                               const std::vector<Vector>& outline,
                                               FigurePointLists* controlPoints) const {
    const int32_t k = std::max(1, getFigureSegmentCount());
    if (controlPoints == nullptr || sideCount <= 0 || outline.size() != static_cast<size_t>(sideCount) * k + 1) {
        return false;
    }
    bool ok = true;
    for (int32_t i = 0; i <= sideCount; ++i) {
        Vector point = outline[i * k];
        if (inPlane) {
            const FigurePlane* plane = symmetryPlane();
            Vector projected = point;
            if (plane != nullptr && plane->projectPlanePoint(point, &projected)) {
                point = projected;
            } else {
                ok = false;
            }
        }
        controlPoints->add(FigureTouchPoint(point, s + i * (e - s) / sideCount));
    }
    return ok;
}

void StabilizationTool::addPointsOverStroke(const FigurePointLists& stroke, bool inPlane,
                                            const std::vector<Vector>& outline, FigurePointLists* brushPoints) {
    if (brushPoints == nullptr || stroke.empty() || outline.empty()) {
        return;
    }
    const double s = stroke.current().front().time;
    const double e = stroke.current().back().time;
    const double n = static_cast<double>(outline.size());
    for (size_t i = 0; i < outline.size(); ++i) {
        brushPoints->add(FigureTouchPoint(outline[i], s + static_cast<double>(i) * (e - s) / n, inPlane));
    }
}

bool StabilizationTool::buildLinePath(double s, double e, bool inPlane, std::vector<Vector>* outline,
                                      FigurePointLists* brushPoints, FigurePointLists* controlPoints) const {
    std::array<Vector, 2> anchors{figureStartPoint, figureEndPoint};
    if (inPlane && (!convertToPlane(figureStartPoint, &anchors[0]) || !convertToPlane(figureEndPoint, &anchors[1]))) {
        return false;
    }
    outline->clear();
    buildLine(anchors, getFigureSegmentCount(), outline);
    addSidePath(inPlane, 0, 1, s, e, *outline, brushPoints);
    if (controlPoints != nullptr) {
        controlPoints->add(FigureTouchPoint(figureStartPoint, s));
        controlPoints->add(FigureTouchPoint(figureEndPoint, e));
    }
    return true;
}

bool StabilizationTool::buildRegularPolygonPath(int32_t sideIndex, double s, double e, bool inPlane,
                                                std::vector<Vector>* outline, FigurePointLists* brushPoints,
                                                FigurePointLists* controlPoints) const {
    outline->clear();
    const bool reverse = host != nullptr && host->isCurrentShapeMirrored();
    if (!buildRegularPolygon({figureStartPoint, figureEndPoint}, inPlane, false, reverse, outline, nullptr)) {
        return false;
    }
    const int32_t n = std::max(1, getStabilizationSubChunk(getCurrentStabilizationIndex())
                                      ->getCorners(kDrawingModeRegularPolygon));
    addSidePath(inPlane, sideIndex, n, s, e, *outline, brushPoints);
    return addCornerControlPoints(inPlane, n, s, e, *outline, controlPoints);
}

// Polyline vertices come from the stroke's stored touch points; the on-canvas vertex
// handles that also feed it belong to the curve editing, which is not part of this tool yet.
bool StabilizationTool::buildPolylinePath(bool inPlane, int32_t sideIndex, std::vector<Vector>* outline,
                                          FigurePointLists* brushPoints, FigurePointLists* controlPoints) const {
    const std::vector<FigureTouchPoint>& stored = figureTouchPoints.current();
    const int32_t m = static_cast<int32_t>(stored.size());
    const int32_t minimum = controlPoints != nullptr ? std::max(getMinimumVertexCount(), 2) : 2;
    if (m < minimum) {
        return false;
    }
    const double s = stored.front().time;
    const double e = s + m - 1;
    std::vector<Vector> positions;
    bool ok = true;
    for (int32_t i = 0; i < m; ++i) {
        Vector p = stored[i].getPosition();
        if (controlPoints != nullptr) {
            controlPoints->add(FigureTouchPoint(p, s + i * (e - s) / std::max(m - 1, 1)));
        }
        if (inPlane && !convertToPlane(stored[i].getPosition(), &p)) {
            ok = false;
        }
        positions.push_back(p);
    }
    if (!ok) {
        return false;
    }
    const int32_t k = std::max(1, getFigureSegmentCount());
    outline->clear();
    for (int32_t i = 0; i + 1 < m; ++i) {
        appendSide(positions[i], positions[i + 1], k, outline);
    }
    outline->push_back(positions.back());
    if (controlPoints != nullptr) {
        addSidePath(inPlane, sideIndex, m - 1, s, e, *outline, brushPoints);
        return true;
    }
    if (inPlane) {
        return projectPlanePointsToView(symmetryPlane(), outline, nullptr, false, 1.0f, 1.0f);
    }
    return true;
}

}  // namespace veskpaint

namespace veskpaint {

bool StabilizationTool::buildRoundedRectangle(int32_t segments, float radiusRatio, const std::array<Vector, 2>& anchors,
                                              bool inPlane, bool projectBack, bool reverse, bool rotate, float angle,
                                              std::vector<Vector>* out, std::vector<Vector>* planeOut) const {
    std::array<Vector, 2> corners = anchors;
    if (inPlane && (!convertToPlane(anchors[0], &corners[0]) || !convertToPlane(anchors[1], &corners[1]))) {
        return false;
    }
    std::vector<Vector> points;
    brelo::RoundedRectangle::makeOutlineFromDrag(std::max(1, segments), radiusRatio, corners, reverse, angle, rotate,
                                                 &points);
    if (inPlane && projectBack &&
        !projectPlanePointsToView(symmetryPlane(), &points, planeOut, false, 1.0f, 1.0f)) {
        return false;
    }
    out->insert(out->end(), points.begin(), points.end());
    return true;
}

// The outline's anchors go to the brush as they are, timed evenly over the stroke; the brush
// tool's curve builder smooths them when it draws.
bool StabilizationTool::buildRoundedRectanglePath(double s, double e, bool inPlane, std::vector<Vector>* outline,
                                                  FigurePointLists* brushPoints, FigurePointLists* controlPoints) {
    const float ratio =
        getStabilizationSubChunk(getCurrentStabilizationIndex())->getRadiusRatio(kDrawingModeRoundedRectangle);
    const float angle = getFigurePathAngle();
    const Vector p = figureStartPoint;
    const Vector q = figureEndPoint;
    const Vector size = rotateVector(q - p, -angle);
    const float radius = std::min(size.x, size.y) * ratio;
    if (controlPoints != nullptr) {
        controlPoints->add(FigureTouchPoint(p, s));
        controlPoints->add(FigureTouchPoint(q, e));
        controlPoints->add(FigureTouchPoint(p + rotateVector(Vector(radius, 0.0f), angle), (s + e) / 2.0));
    }
    std::vector<Vector> anchors;
    const bool reverse = host != nullptr && host->isCurrentShapeMirrored();
    const bool rotate = !isDrawingNewFigure || isReadjustingShape();
    if (!buildRoundedRectangle(getFigureSegmentCount(), ratio, {p, q}, inPlane, false, reverse, rotate, angle, &anchors,
                               nullptr)) {
        return false;
    }
    figureVertexPoints.clear();
    outline->clear();
    if (anchors.size() <= 7) {
        return false;
    }
    std::vector<Vector> handles;
    brelo::RoundedRectangle::getBezierHandles(anchors, &handles);
    std::vector<Vector> handlesOut;
    const bool ok = buildCurveBrushPoints(nullptr, static_cast<int32_t>(anchors.size()), isReadjustingShape(), 1, 1,
                                          getCurveInterpolationParameters(), inPlane, true, s, e,
                                          getCurveSpacing(brushPoints != nullptr), anchors, handles, figureCurveMode,
                                          nullptr, brushPoints, nullptr, &handlesOut);
    figureVertexPoints = std::move(handlesOut);
    return ok;
}

}  // namespace veskpaint
