#include <cmath>
#include <memory>
#include <vector>

#include "brelo/geometry/RoundedRectangle.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/RoundedClippingScope.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/shader/VertexPCTTShader.h"
#include "brelo/gl/shader/VertexPRShader.h"
#include "brelo/gl/shader/VertexPTShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

class VertexFormatShaderTest : public DrawingShaderTest {};

const std::vector<Vector> kUnitTexCoords = {Vector(0.0f, 0.0f), Vector(1.0f, 0.0f), Vector(0.0f, 1.0f),
                                            Vector(1.0f, 1.0f)};

TEST_F(VertexFormatShaderTest, PlainDrawsColourFlatOrPerVertexAndSkipTransparentColour) {
    const std::vector<Vector> left = quad(0.0f, 0.0f, 32.0f, 64.0f);
    state->drawVerticesWithColor(GlState::kModeTriangleStrip, left.data(), 4, Color(10, 200, 30, 255));
    EXPECT_TRUE(pixelsNear(pixelAt(5, 5), {10, 200, 30, 255}, 1, 0));
    // Fully transparent colour: nothing reaches the framebuffer, even with blending off.
    state->drawVerticesWithColor(GlState::kModeTriangleStrip, left.data(), 4, Color(0, 0, 0, 0));
    EXPECT_TRUE(pixelsNear(pixelAt(5, 5), {10, 200, 30, 255}, 1, 0));

    const std::vector<Vector> right = quad(32.0f, 0.0f, 32.0f, 64.0f);
    const Color same(40, 50, 60, 0);
    const std::vector<Color> colors = {same, same, same, same};
    state->drawVerticesWithColors(GlState::kModeTriangleStrip, right.data(), colors.data(), 4);
    EXPECT_TRUE(pixelsNear(pixelAt(40, 5), {40, 50, 60, 0}, 1, 0)) << "per-vertex colours draw even when clear";
}

TEST_F(VertexFormatShaderTest, TexturedFormsTintByColourOrTakeOnlyTheTextureAlpha) {
    TextureManager* manager = state->getTextureManager();
    const std::vector<uint8_t> texel = {255, 255, 255, 64, 255, 255, 255, 64, 255, 255, 255, 64, 255, 255, 255, 64};
    std::unique_ptr<Texture> texture = manager->createPixelTexture(texel.data(), Vector(2.0f, 2.0f));
    TextureScope bound(texture.get(), 0, Texture::Sample);
    const std::vector<Vector> area = quad(0.0f, 0.0f, 16.0f, 16.0f);
    state->drawTexturedVerticesWithColorIgnoreRgb(GlState::kModeTriangleStrip, area.data(), kUnitTexCoords.data(), 4,
                                                  Color(0, 0, 255, 255));
    EXPECT_TRUE(pixelsNear(pixelAt(8, 8), {0, 0, 255, 64}, 1, 1));
    const std::vector<Vector> other = quad(16.0f, 0.0f, 16.0f, 16.0f);
    state->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, other.data(), kUnitTexCoords.data(), 4,
                                         Color(255, 0, 128, 255));
    EXPECT_TRUE(pixelsNear(pixelAt(24, 8), {255, 0, 128, 64}, 1, 1));
    const std::vector<Color> colors(4, Color(0, 255, 0, 255));
    const std::vector<Vector> third = quad(32.0f, 0.0f, 16.0f, 16.0f);
    state->drawTexturedVerticesWithColors(GlState::kModeTriangleStrip, third.data(), colors.data(),
                                          kUnitTexCoords.data(), 4);
    EXPECT_TRUE(pixelsNear(pixelAt(40, 8), {0, 255, 0, 64}, 1, 1));
}

TEST_F(VertexFormatShaderTest, TwoTextureProductIsScaledByTheColourAlphaOnly) {
    TextureManager* manager = state->getTextureManager();
    const std::vector<uint8_t> first(16, 200);
    const std::vector<uint8_t> second = {255, 128, 0, 255, 255, 128, 0, 255, 255, 128, 0, 255, 255, 128, 0, 255};
    std::unique_ptr<Texture> texture0 = manager->createPixelTexture(first.data(), Vector(2.0f, 2.0f));
    std::unique_ptr<Texture> texture1 = manager->createPixelTexture(second.data(), Vector(2.0f, 2.0f));
    TextureScope bound0(texture0.get(), 0, Texture::Sample);
    TextureScope bound1(texture1.get(), 1, Texture::Sample);
    auto* shader = static_cast<VertexPCTTShader*>(state->getShaderManager()->getShaderOfType(VertexPCTTShader::kKind));
    ShaderScope scope(shader);
    std::vector<VertexAttribute> attributes;
    const std::vector<Vector> area = quad(0.0f, 0.0f, 8.0f, 8.0f);
    Shader::addVertexAttribute(0, area.data(), attributes, true);
    Shader::addVertexAttribute(1, kUnitTexCoords.data(), attributes);
    Shader::addVertexAttribute(2, kUnitTexCoords.data(), attributes);
    VertexAttributeScope attributeScope(std::move(attributes));
    UniformVariableMap uniforms;
    shader->setProjectionUniform(uniforms);
    shader->setMatrixUniform(uniforms);
    shader->setUniformTexture(0, 0, uniforms);
    shader->setUniformTexture(1, 1, uniforms);
    shader->setUniformColor(2, Color(0, 0, 0, 128), uniforms);
    UniformVariablesScope uniformScope(std::move(uniforms));
    state->drawArrays(GlState::kModeTriangleStrip, 4);
    // 200/255 x (255, 128, 0, 255)/255 x 128/255.
    EXPECT_TRUE(pixelsNear(pixelAt(4, 4), {100, 50, 0, 100}, 1, 1));
}

// Coverage of a 40 x 40 clip with corner radius 10 at (12, 12), drawn from a full-window quad.
TEST_F(VertexFormatShaderTest, RoundedClipCoversCornersByDistanceFromTheCornerCentre) {
    const std::vector<Vector> all = quad(0.0f, 0.0f, 64.0f, 64.0f);
    {
        RoundedClippingScope clip(RoundedRectangle(Vector(12.0f, 12.0f), Vector(40.0f, 40.0f), 10.0f));
        state->drawVerticesWithColor(GlState::kModeTriangleStrip, all.data(), 4, Color(255, 255, 255, 255));
    }
    struct Probe {
        int x;
        int y;
        int alpha;
    };
    // Corner centre (22, 22) in drawing coordinates; pixel centres sit at +0.5.
    const Probe probes[] = {
        {5, 5, 0},     // outside the rectangle
        {32, 32, 255}, // inside
        {13, 32, 255}, // inside, beside the corner squares
        {12, 12, 0},   // deep in the corner square, beyond the arc
        {14, 15, -1},  // on the arc
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.y);
        const std::vector<uint8_t> pixel = pixelAt(p.x, p.y);
        if (p.alpha >= 0) {
            EXPECT_NEAR(pixel[3], p.alpha, 1);
        } else {
            // On the arc: partial coverage, premultiplied (all channels scaled alike).
            const float cx = static_cast<float>(p.x) + 0.5f - 22.0f;
            const float cy = static_cast<float>(p.y) + 0.5f - 22.0f;
            const float expected = std::clamp(10.0f - std::hypot(cx, cy) + 0.5f, 0.0f, 1.0f) * 255.0f;
            EXPECT_NEAR(pixel[3], expected, 2);
            EXPECT_EQ(pixel[0], pixel[3]);
        }
    }
}

TEST_F(VertexFormatShaderTest, RoundedDrawsNeedTwoClipsAndStopAtARadiusOfZero) {
    // Clip 0 of radius 0 passes everything; clip 1 would cut this pixel but is not reached.
    const std::vector<RoundedRectangle> passAll = {RoundedRectangle(Vector(0.0f, 0.0f), Vector(1.0f, 1.0f), 0.0f),
                                                   RoundedRectangle(Vector(0.0f, 0.0f), Vector(1.0f, 1.0f), 5.0f)};
    BlendScope noBlending(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    for (bool premultiplied : {true, false}) {
        SCOPED_TRACE(premultiplied);
        VertexPRShader shader(premultiplied);
        const std::vector<Vector> all = quad(0.0f, 0.0f, 64.0f, 64.0f);
        shader.drawArrays(GlState::kModeTriangleStrip, all.data(), 4, Color(255, 0, 0, 204), passAll);
        EXPECT_TRUE(pixelsNear(pixelAt(30, 30), {255, 0, 0, 204}, 1, 1));
        // Wrong clip count: nothing drawn.
        glClear(GL_COLOR_BUFFER_BIT);
        shader.drawArrays(GlState::kModeTriangleStrip, all.data(), 4, Color(255, 0, 0, 204), {passAll[0]});
        EXPECT_EQ(readBoundPixels(30, 30, 1, 1)[3], 0);
    }
}

TEST_F(VertexFormatShaderTest, StraightKindWritesColourWithReducedAlphaOnTheArc) {
    // Window coordinates: the clip's lower-left corner circle is centred at (20.5, 24.5).
    const std::vector<RoundedRectangle> clips = {
        RoundedRectangle(Vector(16.5f, 20.5f - 0.0f), Vector(30.0f, 30.0f), 4.0f),
        RoundedRectangle(Vector(0.0f, 0.0f), Vector(0.0f, 0.0f), 0.0f)};
    BlendScope noBlending(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    const std::vector<Vector> all = quad(0.0f, 0.0f, 64.0f, 64.0f);
    for (bool premultiplied : {true, false}) {
        SCOPED_TRACE(premultiplied);
        glClear(GL_COLOR_BUFFER_BIT);
        VertexPRShader shader(premultiplied);
        shader.drawArrays(GlState::kModeTriangleStrip, all.data(), 4, Color(255, 0, 0, 204), clips);
        // Pixel (17, 21): centre (17.5, 21.5), corner centre (20.5, 24.5): distance 3 sqrt2.
        const float coverage = std::clamp(4.0f - std::hypot(3.0f, 3.0f) + 0.5f, 0.0f, 1.0f);
        const std::vector<uint8_t> pixel = readBoundPixels(17, 21, 1, 1);
        EXPECT_NEAR(pixel[3], 204.0f * coverage, 1.5f);
        EXPECT_NEAR(pixel[0], premultiplied ? 255.0f * coverage : 255.0f, 1.5f);
    }
}

}  // namespace
}  // namespace brelo::test
