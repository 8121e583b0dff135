#pragma once

#include <cstdint>
#include <vector>

#include "brelo/gl/MeshDrawer.h"

namespace brelo {

class BezierCubicConnected;

// A smooth surface through a grid of control points, spanned by connected cubic Bezier
// curves along the control rows and then along the columns: the mesh form of the
// transform tool.
class BezierMeshDrawer : public MeshDrawer {
public:
    // Draw-order bits: bands run along columns; x grows; y grows.
    static constexpr int32_t kDrawColumns = 1;
    static constexpr int32_t kDrawXForward = 2;
    static constexpr int32_t kDrawYForward = 4;

    BezierMeshDrawer() = default;
    ~BezierMeshDrawer() override;

    int32_t getVertexCountX() const override { return subdivisionX * divisionX + 1; }
    int32_t getVertexCountY() const override { return subdivisionY * divisionY + 1; }

    // Stores the grid and rebuilds the vertices; the strip is rebuilt only by buildIndices.
    void setMesh(int32_t implement, const std::vector<Vector>& controlPoints, const Vector textureCorners[4],
                 int32_t divisionX, int32_t divisionY, int32_t subdivisionX, int32_t subdivisionY, int32_t drawOrder,
                 bool margin, const Vector& textureSize);
    void buildVertices(int32_t implement, const Vector& textureSize);
    void buildIndices();
    std::vector<Vector> getControlRow(int32_t j) const;
    static void evaluateCurves(std::vector<Vector>& out, const std::vector<BezierCubicConnected>& curves, float t);

private:
    std::vector<Vector> getControlColumn(int32_t i) const;
    void buildMarginColumns(int32_t implement, const Vector& textureSize);
    void buildMarginRows(int32_t implement, const Vector& textureSize,
                         const std::vector<BezierCubicConnected>& columnCurves);
    void buildMarginCorners();
    void appendRowBands(int32_t startX, int32_t startY, int32_t sx, int32_t sy);
    void appendColumnBands(int32_t startX, int32_t startY, int32_t sx, int32_t sy);

    int32_t subdivisionX = 1;
    int32_t subdivisionY = 1;
    int32_t drawOrder = 0;
};

}  // namespace brelo
