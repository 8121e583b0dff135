#include "brelo/gl/BezierMeshDrawer.h"

#include "brelo/geometry/BezierCubicConnected.h"

namespace brelo {

namespace {

Vector lerpBezierMesh(const Vector& a, const Vector& b, float s) { return a * (1.0f - s) + b * s; }

Vector pointOn(const BezierCubicConnected& curve, float t) {
    Vector point;
    curve.evaluateExtended(t, &point);
    return point;
}

}  // namespace

BezierMeshDrawer::~BezierMeshDrawer() = default;

void BezierMeshDrawer::setMesh(int32_t implement, const std::vector<Vector>& controlPointValues,
                               const Vector textureCornerValues[4], int32_t divisionXValue, int32_t divisionYValue,
                               int32_t subdivisionXValue, int32_t subdivisionYValue, int32_t drawOrderValue,
                               bool marginValue, const Vector& textureSize) {
    setTextureCorners(textureCornerValues);
    controlPoints = controlPointValues;
    divisionX = divisionXValue;
    divisionY = divisionYValue;
    subdivisionX = subdivisionXValue;
    subdivisionY = subdivisionYValue;
    drawOrder = drawOrderValue;
    setMargin(marginValue);
    buildVertices(implement, textureSize);
}

std::vector<Vector> BezierMeshDrawer::getControlRow(int32_t j) const {
    const auto first = controlPoints.begin() + static_cast<std::ptrdiff_t>(j) * (divisionX + 1);
    return std::vector<Vector>(first, first + divisionX + 1);
}

std::vector<Vector> BezierMeshDrawer::getControlColumn(int32_t i) const {
    std::vector<Vector> column;
    column.reserve(static_cast<size_t>(divisionY + 1));
    for (int32_t j = 0; j <= divisionY; ++j) {
        column.push_back(controlPoints[static_cast<size_t>(i + j * (divisionX + 1))]);
    }
    return column;
}

void BezierMeshDrawer::evaluateCurves(std::vector<Vector>& out, const std::vector<BezierCubicConnected>& curves,
                                      float t) {
    out.reserve(out.size() + curves.size());
    for (const BezierCubicConnected& curve : curves) {
        out.push_back(pointOn(curve, t));
    }
}

void BezierMeshDrawer::buildVertices(int32_t implement, const Vector& textureSize) {
    const bool spannable = divisionX >= 1 && divisionY >= 1 && subdivisionX >= 1 && subdivisionY >= 1 &&
                           textureCorners.size() >= 4 &&
                           controlPoints.size() >= static_cast<size_t>(divisionX + 1) * (divisionY + 1);
    if (!spannable) {
        // Too few control points would be read past their end.
        vertices.clear();
        return;
    }
    const int32_t nx = getVertexCountX();
    const int32_t ny = getVertexCountY();
    vertices.assign(static_cast<size_t>((nx + 2 * margin) * (ny + 2 * margin)), MeshVertex{});
    std::vector<BezierCubicConnected> rowCurves;
    rowCurves.reserve(static_cast<size_t>(divisionY + 1));
    for (int32_t j = 0; j <= divisionY; ++j) {
        rowCurves.emplace_back(getControlRow(j));
    }
    const Vector* tc = textureCorners.data();
    std::vector<BezierCubicConnected> columnCurves;
    columnCurves.reserve(static_cast<size_t>(nx));
    for (int32_t x = 0; x < nx; ++x) {
        const float u = getParameterX(x);
        std::vector<Vector> through;
        evaluateCurves(through, rowCurves, u);
        columnCurves.emplace_back(std::move(through));
        const BezierCubicConnected& column = columnCurves.back();
        for (int32_t y = 0; y < ny; ++y) {
            const float v = getParameterY(y);
            MeshVertex& vertex = vertexAt(x, y);
            vertex.texCoord = lerpBezierMesh(lerpBezierMesh(tc[0], tc[1], u), lerpBezierMesh(tc[2], tc[3], u), v);
            vertex.position = pointOn(column, v);
        }
    }
    if (margin == 0) {
        return;
    }
    buildMarginColumns(implement, textureSize);
    buildMarginRows(implement, textureSize, columnCurves);
    buildMarginCorners();
}

void BezierMeshDrawer::buildMarginColumns(int32_t implement, const Vector& textureSize) {
    std::vector<BezierCubicConnected> controlColumns;
    controlColumns.reserve(static_cast<size_t>(divisionX + 1));
    for (int32_t i = 0; i <= divisionX; ++i) {
        controlColumns.emplace_back(getControlColumn(i));
    }
    const Vector* tc = textureCorners.data();
    const int32_t nx = getVertexCountX();
    const int32_t ny = getVertexCountY();
    for (int32_t y = 0; y < ny; ++y) {
        const float v = getParameterY(y);
        const Vector left = lerpBezierMesh(tc[0], tc[2], v);
        const Vector right = lerpBezierMesh(tc[1], tc[3], v);
        std::vector<Vector> through;
        evaluateCurves(through, controlColumns, v);
        const BezierCubicConnected row(std::move(through));
        for (const int32_t x : {-1, nx}) {
            const float u = getParameterX(x);
            MeshVertex vertex{lerpBezierMesh(left, right, u), pointOn(row, u)};
            const bool atStart = x < 0;
            extendMarginVertex(implement, 1.0f / textureSize.x, atStart ? left : right,
                               atStart ? row.getStartPoint() : row.getEndPoint(), vertex.texCoord, vertex.position);
            vertexAt(x, y) = vertex;
        }
    }
}

void BezierMeshDrawer::buildMarginRows(int32_t implement, const Vector& textureSize,
                                       const std::vector<BezierCubicConnected>& columnCurves) {
    const Vector* tc = textureCorners.data();
    const int32_t nx = getVertexCountX();
    const int32_t ny = getVertexCountY();
    for (int32_t x = 0; x < nx; ++x) {
        const float u = getParameterX(x);
        const Vector top = lerpBezierMesh(tc[0], tc[1], u);
        const Vector bottom = lerpBezierMesh(tc[2], tc[3], u);
        const BezierCubicConnected& column = columnCurves[static_cast<size_t>(x)];
        for (const int32_t y : {-1, ny}) {
            const float v = getParameterY(y);
            MeshVertex vertex{lerpBezierMesh(top, bottom, v), pointOn(column, v)};
            const bool atStart = y < 0;
            extendMarginVertex(implement, 1.0f / textureSize.y, atStart ? top : bottom,
                               atStart ? column.getStartPoint() : column.getEndPoint(), vertex.texCoord,
                               vertex.position);
            vertexAt(x, y) = vertex;
        }
    }
}

void BezierMeshDrawer::buildMarginCorners() {
    const int32_t nx = getVertexCountX();
    const int32_t ny = getVertexCountY();
    for (const int32_t xm : {-1, nx}) {
        for (const int32_t ym : {-1, ny}) {
            const int32_t xb = xm < 0 ? 0 : nx - 1;
            const int32_t yb = ym < 0 ? 0 : ny - 1;
            const MeshVertex& alongY = vertexAt(xm, yb);
            const MeshVertex& alongX = vertexAt(xb, ym);
            const MeshVertex& inner = vertexAt(xb, yb);
            vertexAt(xm, ym) = MeshVertex{alongY.texCoord + alongX.texCoord - inner.texCoord,
                                          alongY.position + alongX.position - inner.position};
        }
    }
}

void BezierMeshDrawer::buildIndices() {
    indices.clear();
    if (vertices.size() != static_cast<size_t>((getVertexCountX() + 2 * margin) * (getVertexCountY() + 2 * margin))) {
        return;
    }
    const int32_t sx = (drawOrder & kDrawXForward) != 0 ? 1 : -1;
    const int32_t sy = (drawOrder & kDrawYForward) != 0 ? 1 : -1;
    const int32_t startX = sx > 0 ? -margin : getVertexCountX() - 1 + margin;
    const int32_t startY = sy > 0 ? -margin : getVertexCountY() - 1 + margin;
    if ((drawOrder & kDrawColumns) != 0) {
        appendColumnBands(startX, startY, sx, sy);
    } else {
        appendRowBands(startX, startY, sx, sy);
    }
}

void BezierMeshDrawer::appendRowBands(int32_t startX, int32_t startY, int32_t sx, int32_t sy) {
    for (int32_t y = startY; isInsideGrid(startX, y + sy); y += sy) {
        if (!indices.empty()) {
            // Degenerate triangles join the band to the one before.
            indices.push_back(indices.back());
            indices.push_back(getVertexIndex(startX, y));
        }
        for (int32_t x = startX; isInsideGrid(x, y); x += sx) {
            indices.push_back(getVertexIndex(x, y));
            indices.push_back(getVertexIndex(x, y + sy));
        }
    }
}

void BezierMeshDrawer::appendColumnBands(int32_t startX, int32_t startY, int32_t sx, int32_t sy) {
    for (int32_t x = startX; isInsideGrid(x + sx, startY); x += sx) {
        if (!indices.empty()) {
            indices.push_back(indices.back());
            indices.push_back(getVertexIndex(x, startY));
        }
        for (int32_t y = startY; isInsideGrid(x, y); y += sy) {
            indices.push_back(getVertexIndex(x, y));
            indices.push_back(getVertexIndex(x + sx, y));
        }
    }
}

}  // namespace brelo
