#pragma once

#include <cstdint>

#include "brelo/geometry/Vector3.h"
#include "brelo/gl/MeshDrawer.h"

namespace brelo {

class QuadranglePointProjector;

// A grid spanned bilinearly between four corner positions: the perspective form of the
// transform tool.
class QuadrangleMeshDrawer : public MeshDrawer {
public:
    QuadrangleMeshDrawer() = default;
    ~QuadrangleMeshDrawer() override;

    int32_t getVertexCountX() const override { return divisionX + 1; }
    int32_t getVertexCountY() const override { return divisionY + 1; }

    // Corner positions are the projected corner points scaled per axis; vertices and strip
    // are rebuilt.
    void setQuadrangle(int32_t implement, const Vector& scale, const QuadranglePointProjector& projector,
                       const Vector3 cornerPoints[4], const Vector textureCorners[4], int32_t divisionX,
                       int32_t divisionY, bool margin, const Vector& textureSize);
    void buildVertices(int32_t implement, const Vector& textureSize);
    void buildIndices();
};

}  // namespace brelo
