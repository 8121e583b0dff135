#pragma once

#include <cstdint>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector4.h"

namespace brelo {

struct Color;
class Texture;

struct MeshVertex {
    Vector texCoord;
    Vector position;
};

// One piece of a strip whose triangles together stay under an area limit.
struct MeshStripChunk {
    int32_t start = 0;
    int32_t end = 0;
    double area = 0.0;
};

// A texture mapped onto a deformed grid: every grid vertex carries a texture coordinate
// and a position, and one triangle strip with degenerate joins walks the whole grid.
// Vertices are stored column by column. An optional ring of margin vertices lies just far
// enough outside the texture's edges for the resampling filter to see beyond them.
class MeshDrawer {
public:
    // How far beyond an edge, in source texels, a resampling implementation reads at a
    // density. The resampling planning installs it; until then margins have no width.
    using ResamplingMarginFunction = float (*)(int32_t implement, const Vector& density);

    static constexpr uint64_t kResamplingPlainKey = 0x1000000000FC001EULL;
    static constexpr int32_t kResamplingImplementShift = 28;
    static constexpr uint32_t kResamplingImplementBit9 = 1U << 9;
    static constexpr uint64_t kResamplingClipOutside = 1ULL << 33;
    static constexpr uint64_t kResamplingRepeat = 1ULL << 34;
    static constexpr uint64_t kResamplingFramebufferFetch = 1ULL << 38;
    static constexpr uint64_t kResamplingAnisotropy = 1ULL << 39;
    static constexpr uint64_t kResamplingPremultiplied = 1ULL << 40;
    static constexpr uint64_t kResamplingBoxTexture = 1ULL << 42;
    static constexpr uint64_t kResamplingDebugHalfAlpha = 1ULL << 43;
    static constexpr uint64_t kResamplingDebugMarkEmpty = 1ULL << 44;
    static constexpr uint64_t kComposeMeshKey = 0x0080000400FC0000ULL;
    static constexpr uint64_t kTransformAreaLimit = 0x1000000ULL;

    MeshDrawer() = default;
    MeshDrawer(const MeshDrawer&) = delete;
    MeshDrawer& operator=(const MeshDrawer&) = delete;

    virtual int32_t getVertexCountX() const = 0;
    virtual int32_t getVertexCountY() const = 0;
    virtual ~MeshDrawer();

    static void setResamplingMarginFunction(ResamplingMarginFunction function);

    int32_t getVertexIndex(int32_t x, int32_t y) const;
    bool isInsideGrid(int32_t x, int32_t y) const;
    float getParameterX(int32_t x) const;
    float getParameterY(int32_t y) const;
    void setMargin(bool value) { margin = value ? 1 : 0; }
    int32_t getMargin() const { return margin; }
    // Corner order: (u 0, v 0), (u 1, v 0), (u 0, v 1), (u 1, v 1).
    void setTextureCorners(const Vector corners[4]);
    void setCornerPositions(const Vector corners[4]);
    const std::vector<MeshVertex>& getVertices() const { return vertices; }
    const std::vector<int32_t>& getIndices() const { return indices; }

    // Moves the outer vertex (texCoord, position) so that it lies as many texels beyond the
    // edge anchor as the resampling filter reads there.
    void extendMarginVertex(int32_t implement, float texelSize, const Vector& edgeTexCoord,
                            const Vector& edgePosition, Vector& texCoord, Vector& position) const;
    void collectStripPositions(std::vector<Vector>& out) const;
    // Summed triangle area of a strip, rounded up; with chunks, pieces whose triangles stay
    // within areaLimit (each piece starts with the triangle that did not fit before).
    static uint64_t calculateStripArea(const Vector* points, int32_t count, uint64_t areaLimit,
                                       std::vector<MeshStripChunk>* chunks);
    // Per vertex, in index order: source texels per target unit along x at the upper and
    // lower edge, along y at the left and right edge.
    void calculateTextureAnisotropy(const Vector& textureSize, std::vector<Vector4>& out) const;

    // The texture the caller bound, in one colour.
    void drawWithColor(const Color& color);
    void drawComposed(const Color& color, Texture* texture);
    // Elements start to end of the strip with positions the caller computed in strip order.
    void drawResampled(const Vector* positions, int32_t start, int32_t end, bool repeat, int32_t implement,
                       Texture* texture, const Vector& windowMin, const Vector& windowMax, bool markEmpty,
                       bool halfAlpha);

protected:
    // Whether the strip names only vertices of the grid: a drawer never configured, given a
    // grid it cannot span, or whose counts changed without a new strip draws nothing.
    bool hasStrip() const;
    MeshVertex& vertexAt(int32_t x, int32_t y) { return vertices[static_cast<size_t>(getVertexIndex(x, y))]; }
    void expandStrip(std::vector<Vector>& texCoords, std::vector<Vector>& positions) const;

    int32_t margin = 0;
    std::vector<Vector> textureCorners;
    std::vector<Vector> controlPoints;
    std::vector<MeshVertex> vertices;
    std::vector<int32_t> indices;
    int32_t divisionX = 0;
    int32_t divisionY = 0;
};

}  // namespace brelo
