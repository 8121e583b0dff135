#include "brelo/gl/QuadrangleMeshDrawer.h"

#include "brelo/gl/QuadranglePointProjector.h"

namespace brelo {

namespace {

Vector lerpQuadrangle(const Vector& a, const Vector& b, float s) { return a * (1.0f - s) + b * s; }

}  // namespace

QuadrangleMeshDrawer::~QuadrangleMeshDrawer() = default;

void QuadrangleMeshDrawer::setQuadrangle(int32_t implement, const Vector& scale,
                                         const QuadranglePointProjector& projector, const Vector3 cornerPoints[4],
                                         const Vector textureCornerValues[4], int32_t divisionXValue,
                                         int32_t divisionYValue, bool marginValue, const Vector& textureSize) {
    Vector positions[4];
    for (int corner = 0; corner < 4; ++corner) {
        const Vector projected = projector.projectPoint(cornerPoints[corner]);
        positions[corner] = Vector(projected.x * scale.x, projected.y * scale.y);
    }
    setCornerPositions(positions);
    setTextureCorners(textureCornerValues);
    divisionX = divisionXValue;
    divisionY = divisionYValue;
    setMargin(marginValue);
    buildVertices(implement, textureSize);
    buildIndices();
}

void QuadrangleMeshDrawer::buildVertices(int32_t implement, const Vector& textureSize) {
    vertices.clear();
    if (divisionX < 1 || divisionY < 1 || textureCorners.size() < 4 || controlPoints.size() < 4) {
        return;
    }
    const int32_t nx = getVertexCountX();
    const int32_t ny = getVertexCountY();
    const Vector* tc = textureCorners.data();
    const Vector* pc = controlPoints.data();
    for (int32_t x = -margin; x < nx + margin; ++x) {
        const float u = getParameterX(x);
        Vector top = lerpQuadrangle(tc[0], tc[1], u);
        Vector bottom = lerpQuadrangle(tc[2], tc[3], u);
        Vector positionTop = lerpQuadrangle(pc[0], pc[1], u);
        Vector positionBottom = lerpQuadrangle(pc[2], pc[3], u);
        if (x < 0 || x >= nx) {
            const float ub = x < 0 ? 0.0f : 1.0f;
            const float texelSize = 1.0f / textureSize.x;
            extendMarginVertex(implement, texelSize, lerpQuadrangle(tc[0], tc[1], ub),
                               lerpQuadrangle(pc[0], pc[1], ub), top, positionTop);
            extendMarginVertex(implement, texelSize, lerpQuadrangle(tc[2], tc[3], ub),
                               lerpQuadrangle(pc[2], pc[3], ub), bottom, positionBottom);
        }
        for (int32_t y = -margin; y < ny + margin; ++y) {
            const float v = getParameterY(y);
            MeshVertex vertex{lerpQuadrangle(top, bottom, v), lerpQuadrangle(positionTop, positionBottom, v)};
            if (y < 0 || y >= ny) {
                const float vb = y < 0 ? 0.0f : 1.0f;
                extendMarginVertex(implement, 1.0f / textureSize.y, lerpQuadrangle(top, bottom, vb),
                                   lerpQuadrangle(positionTop, positionBottom, vb), vertex.texCoord, vertex.position);
            }
            vertices.push_back(vertex);
        }
    }
}

void QuadrangleMeshDrawer::buildIndices() {
    indices.clear();
    if (vertices.empty()) {
        return;
    }
    for (int32_t y = -margin; y < divisionY + margin; ++y) {
        indices.push_back(getVertexIndex(-margin, y));
        indices.push_back(getVertexIndex(-margin, y));
        for (int32_t x = -margin; x < divisionX + margin; ++x) {
            indices.push_back(getVertexIndex(x, y + 1));
            indices.push_back(getVertexIndex(x + 1, y));
        }
        indices.push_back(getVertexIndex(divisionX + margin, y + 1));
        indices.push_back(getVertexIndex(divisionX + margin, y + 1));
    }
}

}  // namespace brelo
