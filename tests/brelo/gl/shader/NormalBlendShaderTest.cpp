#include <memory>
#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/BlendNormalShader.h"
#include "brelo/gl/shader/BlendNormalTransparentBorderShader.h"
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/OverlayNormalAlphaShader.h"
#include "brelo/gl/shader/OverlayNormalSelectionShader.h"
#include "brelo/gl/shader/OverlayNormalShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

using Pixel = std::vector<uint8_t>;

// One-pixel draws into the bottom-left window pixel, which starts as a marker colour.
class NormalBlendShaderTest : public OnePixelShaderTest {
protected:
    // The window pixel made to hold pixel, as a framebuffer-fetch program's destination.
    void fillTarget(const Pixel& pixel) {
        glClearColor(pixel[0] / 255.0f, pixel[1] / 255.0f, pixel[2] / 255.0f, pixel[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    Shader* shaderOf(int32_t kind, uint64_t options) {
        return state->getShaderManager()->getShader(
            ShaderId::fromValue(static_cast<uint64_t>(kind) | ComposeKey::kDrawingBlendTypeMask | options));
    }

    const Pixel marker = {10, 20, 30, 40};
    const Color white = Color(255, 255, 255, 255);
};

TEST_F(NormalBlendShaderTest, OverlayPutsTheSourceOverWithTheUnionAlpha) {
    struct Case {
        const char* name;
        uint64_t options;
        Pixel source;
        Pixel destination;
        Pixel expected;
    };
    const Case cases[] = {
        {"half over opaque", 0, {255, 0, 0, 128}, {0, 0, 255, 255}, {128, 0, 127, 255}},
        {"over transparent", 0, {255, 0, 0, 128}, {0, 0, 255, 0}, {255, 0, 0, 128}},
        {"alpha locked keeps the destination alpha", ComposeKey::kIsAlphaLocked, {255, 0, 0, 128},
         {0, 0, 255, 128}, {128, 0, 127, 128}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* fromTexture = static_cast<OverlayNormalShader*>(shaderOf(OverlayNormalShader::kTextureKind, c.options));
        fillTarget(marker);
        fromTexture->drawArrays(GlState::kModeTriangleStrip, area.data(), pixelTexture(c.destination), coords.data(),
                                pixelTexture(c.source), coords.data(), 4, white);
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), c.expected, 1, 1)) << "destination texture";
        auto* fetching = static_cast<OverlayNormalShader*>(shaderOf(OverlayNormalShader::kFetchKind, c.options));
        fillTarget(c.destination);
        ShaderScope build(fetching);
        ASSERT_TRUE(fetching->getIsFramebufferFetch());
        fetching->drawArraysFramebufferFetch(GlState::kModeTriangleStrip, area.data(), pixelTexture(c.source),
                                             coords.data(), 4, white);
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), c.expected, 1, 1)) << "framebuffer fetch";
    }
    // Both alphas 0: nothing is written.
    auto* shader = static_cast<OverlayNormalShader*>(shaderOf(OverlayNormalShader::kTextureKind, 0));
    fillTarget(marker);
    shader->drawArrays(GlState::kModeTriangleStrip, area.data(), pixelTexture({0, 0, 0, 0}), coords.data(),
                       pixelTexture({255, 0, 0, 0}), coords.data(), 4, white);
    EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), marker, 1, 0));
}

TEST_F(NormalBlendShaderTest, OverlaySelectionHidesTheSourceUnlessEmptyCountsAsFull) {
    for (bool emptyIsFull : {false, true}) {
        SCOPED_TRACE(emptyIsFull);
        const uint64_t options = ComposeKey::kUseSelection | (emptyIsFull ? ComposeKey::kEmptySelectionIsFull : 0);
        auto* shader =
            static_cast<OverlayNormalSelectionShader*>(shaderOf(OverlayNormalShader::kTextureKind, options));
        fillTarget(marker);
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), pixelTexture({0, 0, 255, 255}), coords.data(),
                           pixelTexture({255, 0, 0, 255}), coords.data(), pixelTexture({0, 0, 0, 0}), coords.data(),
                           4, white);
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), emptyIsFull ? Pixel{255, 0, 0, 255} : Pixel{0, 0, 255, 255},
                               1, 1));
    }
}

TEST_F(NormalBlendShaderTest, AlphaOverlayWritesWhiteWithTheUnionAlpha) {
    // A state that sees no framebuffer fetch, so the program reads a destination texture.
    viewport.reset();
    textures.clear();
    GlState::setFramebufferFetchHidden(true);
    GlState::destroyInstance();
    state = GlState::getInstance();
    GlState::setFramebufferFetchHidden(false);
    viewport = std::make_unique<ViewPortScope>(Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    auto* shader = static_cast<OverlayNormalAlphaShader*>(shaderOf(OverlayNormalAlphaShader::kKind, 0));
    struct Case {
        Pixel source;
        Pixel destination;
        Pixel expected;
    };
    const Case cases[] = {{{0, 0, 0, 128}, {0, 0, 0, 128}, {255, 255, 255, 191}}, {{9, 9, 9, 0}, {9, 9, 9, 0}, marker}};
    for (const Case& c : cases) {
        fillTarget(marker);
        BlendScope off(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                       BlendConfiguration::kFactorZero);
        ShaderScope scope(shader);
        ASSERT_FALSE(shader->getIsFramebufferFetch());
        TextureScope source(pixelTexture(c.source), 0, Texture::Sample);
        TextureScope destination(pixelTexture(c.destination), 1, Texture::Sample);
        std::vector<VertexAttribute> attributes;
        Shader::addVertexAttribute(0, area.data(), attributes, true);
        Shader::addVertexAttribute(1, coords.data(), attributes);
        Shader::addVertexAttribute(2, coords.data(), attributes);
        VertexAttributeScope attributeScope(std::move(attributes));
        UniformVariableMap uniforms;
        shader->setProjectionUniform(uniforms);
        shader->setMatrixUniform(uniforms);
        shader->setUniformTexture(0, 0, uniforms);
        shader->setUniformFloat(1, 1.0f, uniforms);
        shader->setUniformTexture(2, 1, uniforms);
        UniformVariablesScope uniformScope(std::move(uniforms));
        state->drawArrays(GlState::kModeTriangleStrip, 4);
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), c.expected, 1, 1));
    }
}

TEST_F(NormalBlendShaderTest, TransparentBorderTreatsCoordinatesOutsideTheSourceAsTransparent) {
    auto* shader = static_cast<BlendNormalTransparentBorderShader*>(
        state->getShaderManager()->getShaderOfType(BlendNormalTransparentBorderShader::kKind));
    const std::vector<Vector> outside = {Vector(1.5f, 1.5f), Vector(2.5f, 1.5f), Vector(1.5f, 2.5f),
                                         Vector(2.5f, 2.5f)};
    for (bool inside : {true, false}) {
        SCOPED_TRACE(inside);
        fillTarget(marker);
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), pixelTexture({0, 0, 255, 255}), coords.data(),
                           pixelTexture({255, 0, 0, 128}), inside ? coords.data() : outside.data(), 4);
        EXPECT_TRUE(
            pixelsNear(readBoundPixels(0, 0, 1, 1), inside ? Pixel{128, 0, 127, 255} : Pixel{0, 0, 255, 255}, 1, 1));
    }
}

TEST_F(NormalBlendShaderTest, BlendNormalMixesPaintIntoTheBaseByTheMask) {
    struct Case {
        const char* name;
        uint64_t options;
        Pixel base;
        Pixel mask;
        Pixel expected;
    };
    const Case cases[] = {
        {"mask 0 keeps the base", 0, {0, 0, 255, 255}, {0, 0, 0, 0}, {0, 0, 255, 255}},
        {"full mask takes the paint", 0, {0, 0, 255, 255}, {0, 0, 0, 255}, {255, 0, 0, 128}},
        {"premultiplied half mix", 0, {0, 0, 255, 255}, {0, 0, 0, 128}, {85, 0, 170, 191}},
        {"alpha locked keeps the base alpha", ComposeKey::kIsAlphaLocked, {0, 0, 255, 200}, {0, 0, 0, 255},
         {255, 0, 0, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* shader = static_cast<BlendNormalShader*>(shaderOf(BlendNormalShader::kKind, c.options));
        fillTarget(marker);
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), pixelTexture(c.base), coords.data(),
                           pixelTexture(c.mask), coords.data(), pixelTexture({255, 0, 0, 128}), coords.data(), 4,
                           white);
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), c.expected, 1, 2));
    }
}

}  // namespace
}  // namespace brelo::test
