#pragma once

#include <cstdint>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector3.h"
#include "brelo/geometry/Vector4.h"

namespace veskpaint {

// Splits a batch of stamp quads (six vertices each, corners at vertices 1 to 4) into groups
// whose quads do not touch one another, so that a pass that must not see a stamp overlap
// itself can draw each group at once. Groups keep the quads' order; the arrays are not owned.
class DecompositionDisconnected {
public:
    DecompositionDisconnected(const brelo::Vector* positions, const brelo::Vector3* positions3d,
                              const brelo::Vector* texCoords, const brelo::Color* colors,
                              const brelo::Vector4* attributes, const brelo::Vector3* extra, int32_t vertexCount);

    // Forms the groups; returns their number (0 without quads).
    int32_t decompose();
    const std::vector<std::vector<int32_t>>& getGroups() const { return groups; }
    // Copies the vertices of a group's quads, in group order, into the output arrays (which
    // the next call replaces); returns the vertex count. Arrays that were not given stay empty.
    int32_t getVertices(int32_t group);

    std::vector<brelo::Vector> outPositions;
    std::vector<brelo::Vector3> outPositions3d;
    std::vector<brelo::Vector> outTexCoords;
    std::vector<brelo::Color> outColors;
    std::vector<brelo::Vector4> outAttributes;
    std::vector<brelo::Vector3> outExtra;

private:
    const brelo::Vector* positions;
    const brelo::Vector3* positions3d;
    const brelo::Vector* texCoords;
    const brelo::Color* colors;
    const brelo::Vector4* attributes;
    const brelo::Vector3* extra;
    int32_t quadCount;
    std::vector<std::vector<int32_t>> groups;
};

}  // namespace veskpaint
