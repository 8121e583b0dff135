#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "BrushToolTestSupport.h"
#include "brelo/engine/Color.h"
#include "brelo/geometry/Rectangle.h"
#include "brelo/geometry/Vector4.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/DecompositionDisconnected.h"
#include "veskpaint/brush/FloatRounder.h"
#include "veskpaint/chunk/BrushParameterSubChunk.h"

namespace veskpaint {
namespace {

using Sub = BrushParameterSubChunk;
using T = TouchType;
using brelo::Vector;

struct Quad {
    Vector positions[6];
    Vector tex[6];
    brelo::Vector4 params[6];
};

Quad build(BrushTool& tool, Vector centre, float angle, float size, bool multisampled, bool axisAligned) {
    Quad q;
    tool.buildStampQuad(centre, angle, false, size, multisampled, axisAligned, false, 1.0f, q.positions, q.tex,
                        q.params);
    return q;
}

void expectNear(const Vector& v, float x, float y, const char* what, float tolerance = 1e-4f) {
    EXPECT_NEAR(v.x, x, tolerance) << what;
    EXPECT_NEAR(v.y, y, tolerance) << what;
}

TEST(StampVertexTest, RoundingAwayFromTheCentre) {
    struct Case {
        Vector direction;
        Vector point;
        Vector expected;
    };
    const Case cases[] = {
        {{-1.0f, -1.0f}, {2.3f, 2.7f}, {2.0f, 2.0f}}, {{1.0f, 1.0f}, {2.3f, 2.7f}, {3.0f, 3.0f}},
        {{0.0f, 1.0f}, {2.5f, 2.2f}, {3.0f, 3.0f}},   {{0.0f, -1.0f}, {2.5f, 2.2f}, {2.0f, 2.0f}},
        {{1.0f, 0.0f}, {2.2f, 2.5f}, {3.0f, 2.0f}},   {{-1.0f, 0.0f}, {2.2f, 2.5f}, {2.0f, 3.0f}},
        {{0.0f, 0.0f}, {2.4f, 2.6f}, {2.0f, 3.0f}},   {{0.0f, -1.0f}, {-2.5f, 0.4f}, {-3.0f, 0.0f}},
        {{1.0f, -1.0f}, {4.0f, 4.0f}, {4.0f, 4.0f}},
    };
    for (const Case& c : cases) {
        Vector out;
        FloatRounder::roundAwayByDirection(c.direction, c.point, &out);
        EXPECT_EQ(out.x, c.expected.x) << c.point.x << "," << c.point.y;
        EXPECT_EQ(out.y, c.expected.y) << c.point.x << "," << c.point.y;
    }
}

TEST(StampVertexTest, PlainQuadLayoutAndStampParameter) {
    BrushTool tool(BrushTool::kKindBrush);
    tool.getDrawingBrushParameter().Flag = Sub::kAntialis;
    const Quad q = build(tool, {10.0f, 10.0f}, 0.0f, 4.0f, false, true);
    const Vector positions[6] = {{8, 8}, {8, 8}, {12, 8}, {8, 12}, {12, 12}, {12, 12}};
    const Vector tex[6] = {{0, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {1, 1}};
    for (int v = 0; v < 6; ++v) {
        expectNear(q.positions[v], positions[v].x, positions[v].y, "position");
        expectNear(q.tex[v], tex[v].x, tex[v].y, "texture");
        EXPECT_FLOAT_EQ(q.params[v].x, 0.25f);
        EXPECT_FLOAT_EQ(q.params[v].y, -0.25f);
        EXPECT_FLOAT_EQ(q.params[v].z, 0.0f);
        EXPECT_FLOAT_EQ(q.params[v].w, 1.0f);
    }
    EXPECT_TRUE(tool.isStampBatchAligned());
}

TEST(StampVertexTest, AspectRotationAndPixelSnapping) {
    struct Case {
        const char* name;
        int32_t version;
        uint32_t flags;
        float thickness;
        float aspect;
        Vector centre;
        float angle;
        float size;
        bool multisampled;
        bool axisAligned;
        Vector c0;
        Vector c3;
        Vector tex0;
    };
    const uint32_t msaa = Sub::kAntialis | Sub::kMultiSamplingAntialias;
    const Case cases[] = {
        {"flattened vertically", 34, Sub::kAntialis, 4, 0.5f, {10, 10}, 0, 4, false, true, {8, 9}, {12, 11}, {0, 0}},
        {"flattened horizontally", 34, Sub::kAntialis, 4, -0.5f, {10, 10}, 0, 4, false, true, {9, 8}, {11, 12}, {0, 0}},
        {"quarter turn", 34, Sub::kAntialis, 4, 0, {10, 10}, 90, 4, false, false, {12, 8}, {8, 12}, {0, 0}},
        {"thin multisampled margin", 34, msaa, 4, 0, {10, 10}, 0, 4, true, true, {7.292f, 7.292f}, {12.708f, 12.708f},
         {-0.177f, -0.177f}},
        {"pixel aligned at version 30", 30, msaa, 3, 0, {10.3f, 10.3f}, 0, 3, true, true, {8, 8}, {12, 12},
         {-0.26667f, -0.26667f}},
        {"pixel aligned at version 10, turned", 10, msaa, 4, 0, {10, 10}, 45, 4, true, false, {10, 7}, {10, 13},
         {-0.030330f, -0.030330f}},
        {"odd size without antialiasing", 34, 0, 5, 0, {10.7f, 10.2f}, 0, 5, false, true, {8, 8}, {13, 13}, {0, 0}},
        {"even size without antialiasing", 34, 0, 4, 0, {10.5f, 10.2f}, 0, 4, false, true, {9, 8}, {13, 12}, {0, 0}},
    };
    for (const Case& c : cases) {
        BrushTool tool(BrushTool::kKindBrush);
        tool.setDrawingVersion(c.version);
        Sub& p = tool.getDrawingBrushParameter();
        p.Flag = c.flags;
        p.Thickness = c.thickness;
        p.Aspect = c.aspect;
        const Quad q = build(tool, c.centre, c.angle, c.size, c.multisampled, c.axisAligned);
        expectNear(q.positions[0], c.c0.x, c.c0.y, c.name, 1e-3f);
        expectNear(q.positions[5], c.c3.x, c.c3.y, c.name, 1e-3f);
        expectNear(q.tex[0], c.tex0.x, c.tex0.y, c.name, 1e-3f);
        // Whatever the drawn quad, the texture keeps one unit per stamp size.
        EXPECT_NEAR(std::fabs(q.params[0].x), 1.0f / c.size / (c.aspect < 0 ? 1.0f + c.aspect : 1.0f), 1e-4f)
            << c.name;
        EXPECT_NEAR(q.params[0].z, c.angle * 3.1415927f / 180.0f, 1e-6f) << c.name;
    }
}

TEST(StampVertexTest, DiscreteGridSnapping) {
    struct Case {
        uint32_t flags;
        int32_t version;
        float size;
        Vector point;
        Vector expected;
    };
    const Case cases[] = {
        {Sub::kAntialis, 34, 4.0f, {5.9f, 6.1f}, {4.0f, 8.0f}},
        {Sub::kAntialis, 34, 3.0f, {5.9f, 6.1f}, {6.5f, 6.5f}},  // odd cells are centred on pixels
        {Sub::kAntialis, 27, 3.0f, {5.9f, 6.1f}, {6.0f, 6.0f}},
        {0, 34, 2.6f, {5.9f, 6.1f}, {6.5f, 6.5f}},  // without antialiasing the cell is whole: 3
    };
    for (const Case& c : cases) {
        BrushTool tool(BrushTool::kKindBrush);
        tool.setDrawingVersion(c.version);
        tool.getDrawingBrushParameter().Flag = c.flags;
        tool.getDrawingBrushParameter().DiscreteRatio = 1.0f;
        Vector out;
        tool.quantizeStampPosition(&out, c.point, c.size);
        expectNear(out, c.expected.x, c.expected.y, "snap");
    }
    BrushTool shifted(BrushTool::kKindBrush);
    shifted.getDrawingBrushParameter().Flag = Sub::kAntialis;
    shifted.getDrawingBrushParameter().DiscreteRatio = 1.0f;
    shifted.setGridOrigin(Vector(1.0f, 1.0f));
    Vector out;
    shifted.quantizeStampPosition(&out, Vector(5.9f, 6.1f), 4.0f);
    expectNear(out, 5.0f, 5.0f, "origin");
}

TEST(StampVertexTest, StrokeDirectionAtEachStamp) {
    std::vector<BrushPoint> c(3);
    c[1].x = 10.0f;
    c[2].x = 10.0f;
    c[2].y = 10.0f;
    EXPECT_NEAR(BrushTool::calculateDirectionAngle(c, 0), 0.0f, 1e-4f);
    EXPECT_NEAR(BrushTool::calculateDirectionAngle(c, 1), 45.0f, 1e-4f);
    EXPECT_NEAR(BrushTool::calculateDirectionAngle(c, 2), 135.0f, 1e-4f);
    std::vector<BrushPoint> back(3);
    back[1].x = 10.0f;  // a stroke that turns straight back
    EXPECT_NEAR(BrushTool::calculateDirectionAngle(back, 1), 0.0f, 1e-4f);
    EXPECT_EQ(BrushTool::calculateDirectionAngle(std::vector<BrushPoint>(1), 0), 0.0f);

    BrushTool tool(BrushTool::kKindBrush);
    tool.getDrawingBrushParameter().Flag = Sub::kAntialis | Sub::kRotation;
    tool.getDrawingBrushParameter().InitialAngle = 10.0f;
    tool.setAngleOffset(5.0f);
    EXPECT_NEAR(tool.calculateStampAngle(c, 1), 60.0f, 1e-4f);
    tool.getDrawingBrushParameter().Flag = Sub::kAntialis;
    EXPECT_NEAR(tool.calculateStampAngle(c, 1), 15.0f, 1e-4f);
}

TEST(StampVertexTest, StrokeVerticesCarryColourAlphaAndChangedArea) {
    for (int32_t passKind : {0, 1}) {
        BrushTool tool(BrushTool::kKindBrush);
        tool.setCanvasView(true, 256, 256);
        tool.setPassKind(passKind);
        tool.setToolColor(brelo::Color(200, 10, 20, 255));
        Sub& p = tool.getDrawingBrushParameter();
        p.Flag = Sub::kAntialis | Sub::kUseSaturation | Sub::kConstantOpacity;
        p.Thickness = 8.0f;
        p.Spacing = 0.5f;
        p.ThicknessOfStart = 1.0f;
        p.ThicknessOfEnd = 1.0f;
        p.AlphaOfStart = 1.0f;
        p.AlphaOfEnd = 1.0f;
        p.PatternAlpha = 0.5f;
        test::drive(tool, {{T::Began, 20.0f, 20.0f, 0.0}, {T::Moved, 60.0f, 20.0f, 0.5}, {T::Ended, 100.0f, 20.0f, 1.0}});
        const CenterPointsInfo& holder = tool.getBrushPoints();
        const auto n = static_cast<int32_t>(holder.centerPoints.size());
        ASSERT_GT(n, 10);
        std::vector<Vector> positions(static_cast<size_t>(6 * n));
        std::vector<Vector> tex(positions.size());
        std::vector<brelo::Color> colors(positions.size());
        std::vector<brelo::Vector4> params(positions.size());
        brelo::Rectangle area;
        EXPECT_EQ(tool.buildStampVertices(0, n, true, false, holder, positions.data(), tex.data(), colors.data(),
                                          params.data(), &area),
                  6 * n);
        for (const brelo::Color& color : colors) {
            EXPECT_EQ(color.a, 127);
            EXPECT_EQ(color.r, passKind == 0 ? 255 : 200);
        }
        EXPECT_FLOAT_EQ(area.x, 16.0f);
        EXPECT_FLOAT_EQ(area.y, 16.0f);
        EXPECT_NEAR(area.width, 88.0f, 1e-3f);
        EXPECT_FLOAT_EQ(area.height, 8.0f);
        EXPECT_NEAR(positions[6].x, 20.0f - 4.0f + 4.0f, 1e-3f);  // the second stamp, 4 pixels on
    }
}

TEST(StampVertexTest, LoneDabOpacity) {
    struct Case {
        int32_t version;
        int16_t kind;
        int16_t chunkVersion;
        uint32_t flags;
        float expected;
    };
    const Case cases[] = {
        {34, 0, 2, Sub::kUseSaturation, 0.6f}, {34, 0, 2, 0, 0.3f},
        {34, 1, 0, 0, 0.3f},                   {34, 1, 0, Sub::kUseSaturation, 0.6f},
        {34, 0, 2, Sub::kEndpointInvisible, 0.0f}, {23, 0, 2, 0, 0.18f},
        {23, 0, 2, Sub::kUseSaturation, 0.6f}, {21, 0, 2, 0, 0.3f},
        {21, 0, 2, Sub::kUseSaturation, 1.0f},
    };
    for (const Case& c : cases) {
        BrushTool tool(c.kind);
        tool.setDrawingVersion(c.version);
        Sub& p = tool.getDrawingBrushParameter();
        p.ChunkVersion = c.chunkVersion;
        p.Flag = c.flags;
        p.PatternAlpha = 0.6f;
        CenterPointsInfo holder;
        holder.touchPoints.pushBack(TouchPoint{});
        EXPECT_NEAR(tool.calculateStartOpacity(holder, true), c.expected, 1e-6f) << c.version << " " << c.kind;
        EXPECT_NEAR(tool.calculateStartOpacity(holder, false), 0.6f, 1e-6f);
    }
}

}  // namespace
}  // namespace veskpaint

namespace veskpaint {
namespace {

TEST(StampVertexTest, DisconnectedGroupsOfQuads) {
    // Quads as (left, top, size): 0 and 1 overlap, 2 touches 1 edge to edge, 3 stands alone.
    const float quads[][3] = {{0, 0, 10}, {5, 5, 10}, {15, 5, 4}, {40, 40, 4}};
    std::vector<Vector> positions;
    std::vector<brelo::Color> colors;
    for (int q = 0; q < 4; ++q) {
        const float l = quads[q][0], t = quads[q][1], s = quads[q][2];
        for (const Vector& v : {Vector(l, t), Vector(l, t), Vector(l + s, t), Vector(l, t + s), Vector(l + s, t + s),
                                Vector(l + s, t + s)}) {
            positions.push_back(v);
            colors.push_back(brelo::Color(static_cast<uint8_t>(q), 0, 0, 255));
        }
    }
    DecompositionDisconnected split(positions.data(), nullptr, nullptr, colors.data(), nullptr, nullptr,
                                    static_cast<int32_t>(positions.size()) + 1);  // a stray vertex is no quad
    ASSERT_EQ(split.decompose(), 2);
    EXPECT_EQ(split.getGroups()[0], (std::vector<int32_t>{0, 2, 3}));
    EXPECT_EQ(split.getGroups()[1], (std::vector<int32_t>{1}));
    EXPECT_EQ(split.getVertices(0), 18);
    EXPECT_EQ(split.outColors[6].r, 2);
    EXPECT_TRUE(split.outTexCoords.empty());
    EXPECT_EQ(split.getVertices(1), 6);
    EXPECT_EQ(split.outPositions[1].x, 5.0f);
    EXPECT_EQ(split.getVertices(5), 0);
    DecompositionDisconnected none(positions.data(), nullptr, nullptr, nullptr, nullptr, nullptr, 5);
    EXPECT_EQ(none.decompose(), 0);
}

}  // namespace
}  // namespace veskpaint
