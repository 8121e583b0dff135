#include <GLES2/gl2.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "brelo/gl/BezierMeshDrawer.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/MeshResamplingShader.h"
#include "brelo/gl/ShaderClassRegistry.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/QuadrangleMeshDrawer.h"
#include "brelo/gl/QuadranglePointProjector.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "tests/brelo/gl/draw/DrawTestFixture.h"

namespace brelo::test {
namespace {

const Vector kTextureCorners[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};

// Drops the depth: the plane is the canvas.
class FlatProjector : public QuadranglePointProjector {
public:
    Vector projectPoint(const Vector3& point) const override { return Vector(point.x, point.y); }
};

void setFlatQuadrangle(QuadrangleMeshDrawer& drawer, float size, int divisions, bool margin,
                       const Vector& textureSize) {
    const Vector3 corners[4] = {{0.0f, 0.0f, 0.0f}, {size, 0.0f, 0.0f}, {0.0f, size, 0.0f}, {size, size, 0.0f}};
    drawer.setQuadrangle(0, Vector(1.0f, 1.0f), FlatProjector(), corners, kTextureCorners, divisions, divisions,
                         margin, textureSize);
}

// A control grid of (n + 1) x (n + 1) points spaced evenly over size.
std::vector<Vector> evenControlGrid(int n, float size) {
    std::vector<Vector> points;
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            points.emplace_back(size * static_cast<float>(i) / static_cast<float>(n),
                                size * static_cast<float>(j) / static_cast<float>(n));
        }
    }
    return points;
}

class ScopedMarginFunction {
public:
    explicit ScopedMarginFunction(MeshDrawer::ResamplingMarginFunction function) {
        MeshDrawer::setResamplingMarginFunction(function);
    }
    ~ScopedMarginFunction() { MeshDrawer::setResamplingMarginFunction(nullptr); }
};

TEST(QuadrangleMeshDrawerTest, OneCellIsOneStripOfTwoTriangles) {
    QuadrangleMeshDrawer drawer;
    setFlatQuadrangle(drawer, 8.0f, 1, false, Vector(4.0f, 4.0f));
    ASSERT_EQ(4u, drawer.getVertices().size());
    EXPECT_EQ((std::vector<int32_t>{0, 0, 1, 2, 3, 3}), drawer.getIndices());
    EXPECT_EQ(Vector(8.0f, 0.0f), drawer.getVertices()[2].position);
    EXPECT_EQ(Vector(1.0f, 0.0f), drawer.getVertices()[2].texCoord);
}

TEST(QuadrangleMeshDrawerTest, MarginRingWithoutFilterReachFallsOntoTheEdges) {
    QuadrangleMeshDrawer drawer;
    setFlatQuadrangle(drawer, 20.0f, 20, true, Vector(10.0f, 10.0f));
    ASSERT_EQ(23u * 23u, drawer.getVertices().size());
    EXPECT_EQ(0, drawer.getVertexIndex(-1, -1));
    EXPECT_EQ(23 * 23 - 1, drawer.getVertexIndex(21, 21));
    const MeshVertex& corner = drawer.getVertices()[0];
    EXPECT_EQ(Vector(0.0f, 0.0f), corner.position);
    EXPECT_EQ(Vector(0.0f, 0.0f), corner.texCoord);
    const MeshVertex& right = drawer.getVertices()[static_cast<size_t>(drawer.getVertexIndex(21, 7))];
    EXPECT_FLOAT_EQ(20.0f, right.position.x);
    EXPECT_FLOAT_EQ(7.0f, right.position.y);
    for (int corner = 0; corner < 4; ++corner) {
        const int x = (corner & 1) != 0 ? 20 : 0;
        const int y = (corner & 2) != 0 ? 20 : 0;
        const size_t index = static_cast<size_t>(drawer.getVertexIndex(x, y));
        EXPECT_EQ(kTextureCorners[corner], drawer.getVertices()[index].texCoord);
    }
}

TEST(QuadrangleMeshDrawerTest, MarginVerticesLieAsManyTexelsOutAsTheFilterReads) {
    ScopedMarginFunction twoTexels([](int32_t, const Vector&) { return 2.0f; });
    QuadrangleMeshDrawer drawer;
    // 10 target units over a 20-texel texture.
    setFlatQuadrangle(drawer, 10.0f, 2, true, Vector(20.0f, 20.0f));
    const MeshVertex& left = drawer.getVertices()[static_cast<size_t>(drawer.getVertexIndex(-1, 1))];
    EXPECT_NEAR(-2.0f / 20.0f, left.texCoord.x, 1e-6f);
    EXPECT_NEAR(0.5f, left.texCoord.y, 1e-6f);
    EXPECT_NEAR(-1.0f, left.position.x, 1e-5f);
    const MeshVertex& corner = drawer.getVertices()[static_cast<size_t>(drawer.getVertexIndex(3, 3))];
    EXPECT_NEAR(1.1f, corner.texCoord.x, 1e-6f);
    EXPECT_NEAR(1.1f, corner.texCoord.y, 1e-6f);
    EXPECT_NEAR(11.0f, corner.position.y, 1e-5f);
}

TEST(BezierMeshDrawerTest, EvenControlGridGivesAnEvenVertexGrid) {
    BezierMeshDrawer drawer;
    drawer.setMesh(0, evenControlGrid(2, 20.0f), kTextureCorners, 2, 2, 2, 2, 0, false, Vector(8.0f, 8.0f));
    ASSERT_EQ(5, drawer.getVertexCountX());
    ASSERT_EQ(25u, drawer.getVertices().size());
    for (int x = 0; x < 5; ++x) {
        for (int y = 0; y < 5; ++y) {
            SCOPED_TRACE(testing::Message() << x << ", " << y);
            const MeshVertex& vertex = drawer.getVertices()[static_cast<size_t>(drawer.getVertexIndex(x, y))];
            EXPECT_NEAR(5.0f * static_cast<float>(x), vertex.position.x, 1e-4f);
            EXPECT_NEAR(5.0f * static_cast<float>(y), vertex.position.y, 1e-4f);
            EXPECT_FLOAT_EQ(0.25f * static_cast<float>(x), vertex.texCoord.x);
        }
    }
}

TEST(BezierMeshDrawerTest, MarginRingContinuesTheSurfaceAndCompletesCorners) {
    ScopedMarginFunction oneTexel([](int32_t, const Vector&) { return 1.0f; });
    BezierMeshDrawer drawer;
    drawer.setMesh(5, evenControlGrid(1, 10.0f), kTextureCorners, 1, 1, 2, 2, 0, true, Vector(10.0f, 10.0f));
    ASSERT_EQ(25u, drawer.getVertices().size());
    auto vertex = [&](int x, int y) { return drawer.getVertices()[static_cast<size_t>(drawer.getVertexIndex(x, y))]; };
    EXPECT_NEAR(-1.0f, vertex(-1, 1).position.x, 1e-4f);
    EXPECT_NEAR(-0.1f, vertex(-1, 1).texCoord.x, 1e-5f);
    EXPECT_NEAR(11.0f, vertex(1, 3).position.y, 1e-4f);
    const MeshVertex corner = vertex(3, -1);
    EXPECT_NEAR(11.0f, corner.position.x, 1e-4f);
    EXPECT_NEAR(-1.0f, corner.position.y, 1e-4f);
    EXPECT_NEAR(1.1f, corner.texCoord.x, 1e-5f);
    EXPECT_NEAR(-0.1f, corner.texCoord.y, 1e-5f);
}

TEST(BezierMeshDrawerTest, DrawOrderChoosesTheStartCornerAndBandDirection) {
    BezierMeshDrawer drawer;
    // 3 x 2 vertices: index(x, y) = 2x + y.
    drawer.setMesh(0, evenControlGrid(1, 10.0f), kTextureCorners, 1, 1, 2, 1, 0, false, Vector(4.0f, 4.0f));
    drawer.buildIndices();
    // Bottom-right first, one row band from right to left, upwards.
    EXPECT_EQ((std::vector<int32_t>{5, 4, 3, 2, 1, 0}), drawer.getIndices());
    drawer.setMesh(0, evenControlGrid(1, 10.0f), kTextureCorners, 1, 1, 2, 1,
                   BezierMeshDrawer::kDrawXForward | BezierMeshDrawer::kDrawYForward, false, Vector(4.0f, 4.0f));
    drawer.buildIndices();
    EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3, 4, 5}), drawer.getIndices());
    drawer.setMesh(0, evenControlGrid(1, 10.0f), kTextureCorners, 1, 1, 2, 1,
                   BezierMeshDrawer::kDrawColumns | BezierMeshDrawer::kDrawXForward |
                       BezierMeshDrawer::kDrawYForward,
                   false, Vector(4.0f, 4.0f));
    drawer.buildIndices();
    // Two column bands joined by degenerate triangles.
    EXPECT_EQ((std::vector<int32_t>{0, 2, 1, 3, 3, 2, 2, 4, 3, 5}), drawer.getIndices());
}

TEST(BezierMeshDrawerTest, GridsItCannotSpanGiveNoVerticesAndNoStrip) {
    struct Case {
        const char* name;
        int controlPoints;
        int divisions;
        int subdivisions;
    };
    const Case cases[] = {
        {"too few control points", 3, 1, 1},
        {"no division", 1, 0, 1},
        {"no subdivision", 4, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BezierMeshDrawer drawer;
        const std::vector<Vector> points(static_cast<size_t>(c.controlPoints), Vector(1.0f, 1.0f));
        drawer.setMesh(0, points, kTextureCorners, c.divisions, c.divisions, c.subdivisions, c.subdivisions, 0, true,
                       Vector(4.0f, 4.0f));
        drawer.buildIndices();
        EXPECT_TRUE(drawer.getVertices().empty());
        EXPECT_TRUE(drawer.getIndices().empty());
    }
}

TEST(BezierMeshDrawerTest, StripOfOldCountsIsNotWalkedOverNewVertices) {
    BezierMeshDrawer drawer;
    drawer.setMesh(0, evenControlGrid(2, 10.0f), kTextureCorners, 2, 2, 2, 2, 0, false, Vector(4.0f, 4.0f));
    drawer.buildIndices();
    drawer.setMesh(0, evenControlGrid(1, 10.0f), kTextureCorners, 1, 1, 1, 1, 0, false, Vector(4.0f, 4.0f));
    std::vector<Vector> strip;
    drawer.collectStripPositions(strip);
    EXPECT_TRUE(strip.empty());
    drawer.buildIndices();
    drawer.collectStripPositions(strip);
    EXPECT_EQ(4u, strip.size());
}

TEST(MeshStripAreaTest, AreasAndPiecesOfStrips) {
    const Vector collinear[3] = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}};
    EXPECT_EQ(0u, MeshDrawer::calculateStripArea(collinear, 3, 100, nullptr));
    const Vector square[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    EXPECT_EQ(1u, MeshDrawer::calculateStripArea(square, 4, 100, nullptr));
    EXPECT_EQ(0u, MeshDrawer::calculateStripArea(square, 2, 100, nullptr));

    // Four triangles of area 8 each.
    const Vector strip[6] = {{0.0f, 0.0f}, {4.0f, 0.0f}, {0.0f, 4.0f}, {4.0f, 4.0f}, {0.0f, 8.0f}, {4.0f, 8.0f}};
    std::vector<MeshStripChunk> chunks;
    EXPECT_EQ(32u, MeshDrawer::calculateStripArea(strip, 6, 16, &chunks));
    ASSERT_EQ(2u, chunks.size());
    EXPECT_EQ(0, chunks[0].start);
    EXPECT_EQ(4, chunks[0].end);
    EXPECT_NEAR(16.0, chunks[0].area, 1e-9);
    EXPECT_EQ(2, chunks[1].start);
    EXPECT_EQ(6, chunks[1].end);
    EXPECT_NEAR(16.0, chunks[1].area, 1e-9);

    chunks.clear();
    MeshDrawer::calculateStripArea(strip, 6, 4, &chunks);
    ASSERT_FALSE(chunks.empty());
    EXPECT_EQ(0, chunks[0].start);
    EXPECT_EQ(2, chunks[0].end);
    EXPECT_DOUBLE_EQ(0.0, chunks[0].area);
}

TEST(MeshAnisotropyTest, EvenGridHasOneDensityEverywhere) {
    QuadrangleMeshDrawer drawer;
    // 50 target units over a 100-texel texture: two texels per unit along both axes.
    setFlatQuadrangle(drawer, 50.0f, 4, false, Vector(100.0f, 100.0f));
    std::vector<Vector4> anisotropy;
    drawer.calculateTextureAnisotropy(Vector(100.0f, 100.0f), anisotropy);
    ASSERT_EQ(drawer.getVertices().size(), anisotropy.size());
    for (const Vector4& value : anisotropy) {
        EXPECT_NEAR(2.0f, value.x, 1e-4f);
        EXPECT_NEAR(2.0f, value.y, 1e-4f);
        EXPECT_NEAR(2.0f, value.z, 1e-4f);
        EXPECT_NEAR(2.0f, value.w, 1e-4f);
    }
    QuadrangleMeshDrawer collapsed;
    setFlatQuadrangle(collapsed, 0.0f, 2, false, Vector(100.0f, 100.0f));
    anisotropy.clear();
    collapsed.calculateTextureAnisotropy(Vector(100.0f, 100.0f), anisotropy);
    for (const Vector4& value : anisotropy) {
        EXPECT_TRUE(std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) &&
                    std::isfinite(value.w));
    }
}

class MeshDrawTest : public GlDrawTest {
protected:
    // A 2 x 2 texture of four colours, mirrored left to right by the mesh.
    void SetUp() override {
        GlDrawTest::SetUp();
        source = makeFramebuffer(2, 2);
        writeTopDown(source.get(), 2, 2, {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}});
        target = makeFramebuffer(4, 4);
        target->clearWithRgba(0.0f, 0.0f, 0.0f, 0.0f);
        const Vector3 corners[4] = {{4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {4.0f, 4.0f, 0.0f}, {0.0f, 4.0f, 0.0f}};
        // Texture v runs upwards: corner (u 0, v 0) of the mesh is the texture's top left.
        const Vector textureCorners[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
        drawer.setQuadrangle(0, Vector(1.0f, 1.0f), FlatProjector(), corners, textureCorners, 2, 2, false,
                             Vector(2.0f, 2.0f));
    }

    void expectMirrored(const std::vector<Pixel>& out, const Color& tint) {
        auto tinted = [&](Pixel p) {
            return Pixel{static_cast<uint8_t>(p[0] * tint.r / 255), static_cast<uint8_t>(p[1] * tint.g / 255),
                         static_cast<uint8_t>(p[2] * tint.b / 255), static_cast<uint8_t>(p[3] * tint.a / 255)};
        };
        EXPECT_TRUE(pixelsNear(out[0], tinted({0, 255, 0, 255}), 1, 1));
        EXPECT_TRUE(pixelsNear(out[3], tinted({255, 0, 0, 255}), 1, 1));
        EXPECT_TRUE(pixelsNear(out[12], tinted({255, 255, 0, 255}), 1, 1));
        EXPECT_TRUE(pixelsNear(out[15], tinted({0, 0, 255, 255}), 1, 1));
    }

    std::unique_ptr<Framebuffer> source;
    std::unique_ptr<Framebuffer> target;
    QuadrangleMeshDrawer drawer;
};

TEST_F(MeshDrawTest, FlatColourDrawMapsTheBoundTextureOntoTheGrid) {
    {
        FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
        TextureScope bound(source.get(), Texture::Sample);
        TextureParameterScope nearest(source.get(), TextureParameterMap::createNearestClamp());
        drawer.drawWithColor(Color(255, 255, 255, 255));
    }
    expectMirrored(readTopDown(target.get(), 4, 4), Color(255, 255, 255, 255));
}

TEST_F(MeshDrawTest, ComposedDrawTintsThroughTheComposeShader) {
    {
        FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
        TextureParameterScope nearest(source.get(), TextureParameterMap::createNearestClamp());
        drawer.drawComposed(Color(255, 255, 255, 255), source.get());
    }
    expectMirrored(readTopDown(target.get(), 4, 4), Color(255, 255, 255, 255));
}

// A plain textured program in the resampling program's place: it draws what the drawer
// hands over with nearest sampling and keeps the arguments for the test.
class StandInResamplingShader : public MeshResamplingShader {
public:
    struct Call {
        uint64_t key = 0;
        BlendConfiguration blend;
        Vector firstPosition;
        Vector firstTexCoord;
        bool hasAnisotropy = false;
        Vector4 firstAnisotropy;
        int32_t count = 0;
    };

    explicit StandInResamplingShader(const ShaderId& id) : MeshResamplingShader(id) {}

    bool loadShader() override {
        const uint32_t vertex = compileShader(GL_VERTEX_SHADER,
                                              "#version 100\n"
                                              "attribute vec2 a_position;\n"
                                              "attribute vec2 a_texCoord;\n"
                                              "uniform mat4 u_projection;\n"
                                              "uniform mat4 u_matrix;\n"
                                              "varying vec2 v_texCoord;\n"
                                              "void main() {\n"
                                              "  v_texCoord = a_texCoord;\n"
                                              "  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n"
                                              "}\n");
        const uint32_t fragment = compileShader(GL_FRAGMENT_SHADER,
                                                "#version 100\n"
                                                "precision mediump float;\n"
                                                "uniform sampler2D u_texture;\n"
                                                "varying vec2 v_texCoord;\n"
                                                "void main() { gl_FragColor = texture2D(u_texture, v_texCoord); }\n");
        bindAttribLocations({"a_position", "a_texCoord"});
        if (!linkProgram(vertex, fragment)) {
            return false;
        }
        addUniformLocation("u_texture");
        return true;
    }

    std::string getShaderName() const override { return "StandInResamplingShader"; }

    void drawMeshArrays(const BlendConfiguration& blend, int32_t mode, const Vector* positions,
                        const Vector* texCoords, const Vector4* anisotropy, Texture* texture, const Vector&,
                        const Vector&, int32_t count, const Color&) override {
        calls.push_back({getShaderId().getValue(), blend, positions[0], texCoords[0], anisotropy != nullptr,
                         anisotropy != nullptr ? anisotropy[0] : Vector4(), count});
        ShaderScope scope(this);
        BlendScope blendScope(BlendConfiguration::createForType(0));
        TextureScope bound(texture, Texture::Sample);
        TextureParameterScope nearest(texture, TextureParameterMap::createNearestClamp());
        std::vector<VertexAttribute> attributes;
        addVertexAttribute(0, positions, attributes, true);
        addVertexAttribute(1, texCoords, attributes);
        VertexAttributeScope attributeScope(std::move(attributes));
        UniformVariableMap uniforms;
        setProjectionUniform(uniforms);
        setMatrixUniform(uniforms);
        setUniformTexture(0, 0, uniforms);
        UniformVariablesScope uniformScope(std::move(uniforms));
        GlState::getInstance()->drawArrays(mode, count);
    }

    static inline std::vector<Call> calls;
};

class ResampledMeshDrawTest : public MeshDrawTest {
protected:
    static constexpr int32_t kResamplingKind = 30;

    void SetUp() override {
        MeshDrawTest::SetUp();
        previous = ShaderClassRegistry::getConstructor(kResamplingKind);
        ShaderClassRegistry::registerShaderClass(
            kResamplingKind, [](const ShaderId& id) -> std::unique_ptr<Shader> {
                return std::make_unique<StandInResamplingShader>(id);
            });
        StandInResamplingShader::calls.clear();
    }

    void TearDown() override {
        ShaderClassRegistry::registerShaderClass(kResamplingKind, previous);
        MeshDrawTest::TearDown();
    }

    ShaderClassRegistry::Constructor previous = nullptr;
};

TEST_F(ResampledMeshDrawTest, PiecesOfTheStripDrawWithTheKeyOfTheirOptions) {
    std::vector<Vector> strip;
    drawer.collectStripPositions(strip);
    ASSERT_EQ(drawer.getIndices().size(), strip.size());
    std::vector<MeshStripChunk> pieces;
    // Each cell holds 4 units of area; pieces of at most two cells.
    MeshDrawer::calculateStripArea(strip.data(), static_cast<int32_t>(strip.size()), 8, &pieces);
    ASSERT_GT(pieces.size(), 1u);
    {
        FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
        for (const MeshStripChunk& piece : pieces) {
            drawer.drawResampled(strip.data(), piece.start, piece.end, false, 0, source.get(), Vector(0.0f, 0.0f),
                                 Vector(4.0f, 4.0f), false, false);
        }
    }
    expectMirrored(readTopDown(target.get(), 4, 4), Color(255, 255, 255, 255));
    ASSERT_EQ(pieces.size(), StandInResamplingShader::calls.size());
    const StandInResamplingShader::Call& second = StandInResamplingShader::calls[1];
    EXPECT_EQ(pieces[1].end - pieces[1].start, second.count);
    EXPECT_EQ(strip[static_cast<size_t>(pieces[1].start)], second.firstPosition);
    const int32_t firstIndex = drawer.getIndices()[static_cast<size_t>(pieces[1].start)];
    EXPECT_EQ(drawer.getVertices()[static_cast<size_t>(firstIndex)].texCoord, second.firstTexCoord);
    EXPECT_FALSE(second.hasAnisotropy);
    const bool fetch = (state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0;
    const uint64_t expected = MeshDrawer::kResamplingPlainKey | MeshDrawer::kResamplingClipOutside |
                              (fetch ? MeshDrawer::kResamplingFramebufferFetch : MeshDrawer::kResamplingPremultiplied);
    EXPECT_EQ(expected, second.key);
    EXPECT_EQ(fetch ? BlendConfiguration::kFactorZero : BlendConfiguration::kFactorOneMinusSrcAlpha,
              second.blend.destinationRgb);
}

TEST_F(ResampledMeshDrawTest, FilteringImplementationsCarryAnisotropyAndTheirNumber) {
    std::vector<Vector> strip;
    drawer.collectStripPositions(strip);
    const int32_t count = static_cast<int32_t>(strip.size());
    const uint64_t optionBits[] = {MeshDrawer::kResamplingRepeat, MeshDrawer::kResamplingDebugMarkEmpty,
                                   MeshDrawer::kResamplingDebugHalfAlpha};
    {
        FramebufferScope scope(target.get(), FramebufferUseMode::Draw);
        // Bit 9 of the implementation number is not part of the key.
        drawer.drawResampled(strip.data(), 0, count, true, 5 | 0x200, source.get(), Vector(), Vector(4.0f, 4.0f),
                             true, true);
    }
    ASSERT_EQ(1u, StandInResamplingShader::calls.size());
    const StandInResamplingShader::Call& call = StandInResamplingShader::calls[0];
    EXPECT_EQ(5u, (call.key >> MeshDrawer::kResamplingImplementShift) & 0x1Fu);
    EXPECT_NE(0u, call.key & MeshDrawer::kResamplingAnisotropy);
    for (const uint64_t bit : optionBits) {
        EXPECT_NE(0u, call.key & bit);
    }
    EXPECT_EQ(0u, call.key & MeshDrawer::kResamplingBoxTexture);
    ASSERT_TRUE(call.hasAnisotropy);
    // 2 texels over 4 units; the sign follows the texture coordinates alone: u grows along
    // the grid's x, v falls along its y.
    EXPECT_NEAR(0.5f, call.firstAnisotropy.x, 1e-5f);
    EXPECT_NEAR(-0.5f, call.firstAnisotropy.z, 1e-5f);
}

}  // namespace
}  // namespace brelo::test
