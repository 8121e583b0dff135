#include <memory>
#include <vector>

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/ClearWhiteShader.h"
#include "brelo/gl/shader/ConvertShader.h"
#include "brelo/gl/shader/CopyShader.h"
#include "brelo/gl/shader/CopyWithSelectionShader.h"
#include "brelo/gl/shader/EmphasisShader.h"
#include "brelo/gl/shader/ExtendedAlphaShader.h"
#include "brelo/gl/shader/ExtractDrawingShader.h"
#include "brelo/gl/shader/GrayScaleShader.h"
#include "brelo/gl/shader/NormalizeTransparentRgbShader.h"
#include "brelo/gl/shader/PlaceWhiteShader.h"
#include "brelo/gl/shader/ScaleShiftAddingShader.h"
#include "brelo/gl/shader/TestDivideShader.h"
#include "brelo/gl/shader/UnplaceWhiteShader.h"
#include "brelo/gl/shader/UnpremultiplyAlphaSelfShader.h"
#include "brelo/gl/shader/UnpremultiplyAlphaShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

using Pixel = std::vector<uint8_t>;

class ConversionShaderTest : public OnePixelShaderTest {
protected:
    Shader* shaderOf(uint64_t key) { return state->getShaderManager()->getShader(ShaderId::fromValue(key)); }

    // A flat program over one texel with blending off, as the layer code draws them.
    Pixel convert(uint64_t key, const Pixel& texel) {
        BlendScope off(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                       BlendConfiguration::kFactorZero);
        TextureScope bound(pixelTexture(texel), 0, Texture::Sample);
        ConvertShader::drawArrays(shaderOf(key), GlState::kModeTriangleStrip, area.data(), coords.data(), 4);
        return readBoundPixels(0, 0, 1, 1);
    }
};

TEST_F(ConversionShaderTest, FlatProgramsConvertOneTexel) {
    const Pixel transparentWhite = {255, 255, 255, 0};
    struct Case {
        const char* name;
        uint64_t key;
        Pixel texel;
        Pixel expected;
    };
    const Case cases[] = {
        {"copy", CopyShader::kKind, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"unpremultiply", UnpremultiplyAlphaShader::kKind, {64, 32, 0, 128}, {127, 64, 0, 128}},
        {"unpremultiply transparent", UnpremultiplyAlphaShader::kKind, {9, 9, 9, 0}, transparentWhite},
        {"place white", PlaceWhiteShader::kKind, {255, 0, 0, 128}, {255, 127, 127, 128}},
        {"place white transparent", PlaceWhiteShader::kKind, {9, 9, 9, 0}, transparentWhite},
        {"unplace white", UnplaceWhiteShader::kKind, {255, 127, 127, 128}, {255, 0, 0, 128}},
        {"unplace white transparent", UnplaceWhiteShader::kKind, {9, 9, 9, 0}, transparentWhite},
        {"normalize transparent", NormalizeTransparentRgbShader::kKind, {5, 6, 7, 0}, transparentWhite},
        {"normalize keeps visible", NormalizeTransparentRgbShader::kKind, {5, 6, 7, 8}, {5, 6, 7, 8}},
        {"clear white of white", ClearWhiteShader::kKind, {255, 255, 255, 255}, transparentWhite},
        {"clear white keeps transparent", ClearWhiteShader::kKind, {9, 9, 9, 0}, {9, 9, 9, 0}},
        {"clear white removes the white part", ClearWhiteShader::kKind, {255, 128, 64, 255}, {255, 85, 0, 191}},
        {"union of channel pairs", ConvertShader::kUnionKind, {0, 0, 128, 128}, {128, 128, 0, 0}},
        {"transparent mark", ConvertShader::kTransparentMarkKind, {9, 9, 9, 0}, {0, 0, 0, 255}},
        {"no mark on visible", ConvertShader::kTransparentMarkKind, {9, 9, 9, 1}, {0, 0, 0, 0}},
        {"grey as alpha", GrayScaleShader::kFirstKind, {255, 255, 255, 255}, {255, 255, 255, 255}},
        {"inverted grey as alpha", GrayScaleShader::kFirstKind + 2, {0, 0, 0, 255}, {255, 255, 255, 255}},
        {"inverted grey times alpha", GrayScaleShader::kFirstKind + 3, {0, 0, 0, 128}, {255, 255, 255, 128}},
        {"grey of unpremultiplied source", GrayScaleShader::kFirstKind | GrayScaleShader::kUnpremultiplySource,
         {128, 128, 128, 128}, {255, 255, 255, 255}},
        {"extended alpha of 1", ExtendedAlphaShader::kKind, {0, 0, 0, 255}, {129, 129, 129, 129}},
        {"extended alpha of a half", ExtendedAlphaShader::kKind, {0, 0, 0, 128}, {0, 0, 129, 129}},
        {"extended alpha of 0", ExtendedAlphaShader::kKind, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"decoded half", ExtendedAlphaShader::kKind | ExtendedAlphaShader::kDecodeExtendedAlpha, {0, 0, 129, 129},
         {255, 255, 255, 128}},
        {"decoded one", ExtendedAlphaShader::kKind | ExtendedAlphaShader::kDecodeExtendedAlpha,
         {129, 129, 129, 129}, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(pixelsNear(convert(c.key, c.texel), c.expected, 1, 1));
    }
}

TEST_F(ConversionShaderTest, TwoTexturePrograms) {
    auto* selectionCopy = static_cast<CopyWithSelectionShader*>(shaderOf(CopyWithSelectionShader::kKind));
    for (bool invert : {false, true}) {
        SCOPED_TRACE(invert);
        selectionCopy->drawArrays(GlState::kModeTriangleStrip, area.data(), pixelTexture({10, 20, 30, 200}),
                                  coords.data(), pixelTexture({0, 0, 0, 0}), coords.data(), invert, 4);
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), {10, 20, 30, static_cast<uint8_t>(invert ? 200 : 0)}, 1,
                               1));
    }
    auto* adding = static_cast<ScaleShiftAddingShader*>(shaderOf(ScaleShiftAddingShader::kKind));
    BlendScope off(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne, BlendConfiguration::kFactorZero);
    adding->drawArrays(GlState::kModeTriangleStrip, 4, area.data(), pixelTexture({200, 10, 0, 100}), coords.data(),
                       pixelTexture({100, 20, 0, 100}), coords.data());
    EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), {255, 30, 0, 200}, 1, 1));
    // A straight ramp with the middle at a half: the grey half way between low and high.
    auto* extract = static_cast<ExtractDrawingShader*>(shaderOf(ExtractDrawingShader::kKind));
    struct Ramp {
        uint8_t grey;
        float expected;
    };
    for (const Ramp& r : {Ramp{51, 0.0f}, Ramp{102, 0.5f}, Ramp{153, 1.0f}}) {
        SCOPED_TRACE(static_cast<int>(r.grey));
        extract->drawArrays(GlState::kModeTriangleStrip, pixelTexture({r.grey, r.grey, r.grey, 255}), area.data(),
                            coords.data(), pixelTexture({0, 0, 0, 255}), coords.data(), 0.2f, 0.5f, 0.6f, 4);
        const float value = std::min(255.0f, r.grey + r.expected * 255.0f);
        EXPECT_NEAR(readBoundPixels(0, 0, 1, 1)[0], value, 2.0f);
    }
}

TEST_F(ConversionShaderTest, TexelCentresAndInPlacePrograms) {
    viewport.reset();
    viewport = std::make_unique<ViewPortScope>(Rectangle(0.0f, 0.0f, 2.0f, 2.0f));
    const std::vector<Vector> big = quad(0.0f, 0.0f, 2.0f, 2.0f);
    const Pixel texels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    pixels.push_back(std::make_unique<Pixel>(texels));
    textures.push_back(state->getTextureManager()->createPixelTexture(pixels.back()->data(), Vector(2.0f, 2.0f)));
    auto* divide = static_cast<TestDivideShader*>(shaderOf(TestDivideShader::kKind));
    divide->drawArrays(GlState::kModeTriangleStrip, textures.back().get(), big.data(), coords.data(), 4);
    // Every texel lands unmixed on its own pixel; texture row 0 is drawn at the top, which
    // the read-back returns last.
    EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 2, 2),
                           {0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0, 255, 0, 255, 0, 255}, 2, 0));
    // Framebuffer fetch: unpremultiply the target itself; emphasis darkens a light target.
    glClearColor(64.0f / 255.0f, 32.0f / 255.0f, 0.0f, 128.0f / 255.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    static_cast<UnpremultiplyAlphaSelfShader*>(shaderOf(UnpremultiplyAlphaSelfShader::kKind))
        ->drawArrays(GlState::kModeTriangleStrip, big.data(), 4);
    EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), {127, 64, 0, 128}, 1, 1));
    glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    static_cast<EmphasisShader*>(shaderOf(EmphasisShader::kKind))->drawArrays(GlState::kModeTriangleStrip, big.data(), 4);
    EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), {89, 89, 89, 255}, 1, 1));
}

}  // namespace
}  // namespace brelo::test
