#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/MaskLineShader.h"
#include "brelo/gl/shader/MaskShader.h"
#include "brelo/gl/shader/VertexPCTSelectionShader.h"
#include "brelo/gl/shader/VertexPTTSparklingShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

using MaskPixel = std::vector<uint8_t>;

// Each draw fills the one pixel of a 1 x 1 viewport from one-texel textures.
class MaskSparkleShaderTest : public DrawingShaderTest {
protected:
    void TearDown() override {
        textures.clear();
        DrawingShaderTest::TearDown();
        GlState::setFramebufferFetchHidden(false);
    }

    Texture* texel(const MaskPixel& pixel) {
        pixels.push_back(std::make_unique<MaskPixel>(pixel));
        textures.push_back(state->getTextureManager()->createPixelTexture(pixels.back()->data(), Vector(1.0f, 1.0f)));
        return textures.back().get();
    }

    static void fillPixel(const MaskPixel& color) {
        glClearColor(color[0] / 255.0f, color[1] / 255.0f, color[2] / 255.0f, color[3] / 255.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    }

    template <typename T>
    T* shaderOf(uint64_t key) {
        return static_cast<T*>(state->getShaderManager()->getShader(ShaderId::fromValue(key)));
    }

    const std::vector<Vector> area = quad(0.0f, 0.0f, 1.0f, 1.0f);
    std::vector<std::unique_ptr<MaskPixel>> pixels;
    std::vector<std::unique_ptr<Texture>> textures;
};

TEST_F(MaskSparkleShaderTest, MaskScalesTheImageAndTheSecondMaskCutsIt) {
    ViewPortScope viewport(Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    auto* mask = static_cast<MaskShader*>(state->getShaderManager()->getShaderOfType(MaskShader::kKind));
    EXPECT_TRUE(mask->getMultiplyColor());
    struct MaskCase {
        bool multiplyColor;
        uint8_t maskAlpha, cutAlpha;
        float dstAlpha;
        MaskPixel expected;
    };
    // The same shader in turn: a changed multiplyColor regenerates its program.
    for (const MaskCase& c : {MaskCase{true, 128, 255, 1.0f, {100, 50, 25, 128}},
                              MaskCase{false, 128, 255, 1.0f, {200, 100, 50, 128}},
                              MaskCase{false, 128, 255, 0.5f, {200, 100, 50, 64}},
                              MaskCase{true, 255, 255, 0.5f, {200, 100, 50, 128}},
                              MaskCase{true, 255, 0, 1.0f, {0, 0, 0, 0}},
                              MaskCase{false, 255, 0, 1.0f, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.multiplyColor << " " << int(c.maskAlpha) << " " << int(c.cutAlpha));
        mask->drawArrays(GlState::kModeTriangleStrip, area.data(), texel({200, 100, 50, 255}), area.data(),
                         texel({0, 0, 0, c.maskAlpha}), area.data(), texel({0, 0, 0, c.cutAlpha}), area.data(), 4,
                         c.dstAlpha, c.multiplyColor);
        EXPECT_EQ(mask->getMultiplyColor(), c.multiplyColor);
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), c.expected, 1, 1));
    }
}

TEST_F(MaskSparkleShaderTest, MaskLineContrastsWithTheDestination) {
    for (bool fetch : {true, false}) {
        SCOPED_TRACE(fetch);
        textures.clear();
        GlState::setFramebufferFetchHidden(!fetch);
        GlState::destroyInstance();
        state = GlState::getInstance();
        ASSERT_EQ((state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch) != 0, fetch);
        ViewPortScope viewport(Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
        struct LineCase {
            MaskPixel destination;
            uint8_t maskAlpha;
            MaskPixel withFetch, withoutFetch;
        };
        // Dark gets lightness 0.65, light 0.35; without fetch the colour inverts. Where the
        // mask is clear the alpha stays as it was.
        for (const LineCase& c : {LineCase{{100, 0, 0, 255}, 255, {255, 77, 77, 255}, {155, 255, 255, 255}},
                                  LineCase{{255, 200, 200, 255}, 255, {179, 0, 0, 255}, {0, 55, 55, 255}},
                                  LineCase{{100, 0, 0, 255}, 0, {100, 0, 0, 255}, {155, 255, 255, 255}},
                                  LineCase{{255, 255, 255, 255}, 255, {89, 89, 89, 255}, {0, 0, 0, 255}},
                                  LineCase{{0, 0, 0, 0}, 0, {0, 0, 0, 0}, {255, 255, 255, 0}}}) {
            fillPixel(c.destination);
            static_cast<MaskLineShader*>(state->getShaderManager()->getShaderOfType(MaskLineShader::kKind))
                ->drawArrays(GlState::kModeTriangleStrip, area.data(), texel({0, 0, 0, c.maskAlpha}), area.data(), 4,
                             1.0f);
            EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
            EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), fetch ? c.withFetch : c.withoutFetch, 1, 1))
                << int(c.destination[0]) << " mask " << int(c.maskAlpha);
        }
    }
}

TEST_F(MaskSparkleShaderTest, SelectionMixesTheColourSoftlyAndCutsTheAlphaHard) {
    ViewPortScope viewport(Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    struct SelectionCase {
        const char* name;
        bool keepSourceAlpha;
        uint8_t drawnAlpha, selection;
        MaskPixel source, expected;
    };
    const MaskPixel blue = {0, 0, 255, 255};
    for (const SelectionCase& c : {
             SelectionCase{"any drawn alpha counts as opaque", false, 10, 255, blue, {255, 0, 0, 255}},
             SelectionCase{"half selection mixes the colour, keeps the alpha", false, 255, 128, blue,
                           {128, 0, 127, 255}},
             SelectionCase{"outside the selection nothing is left", false, 255, 0, blue, {0, 0, 255, 0}},
             SelectionCase{"a transparent source takes the drawn colour", false, 255, 128, {0, 0, 0, 0},
                           {255, 0, 0, 255}},
             SelectionCase{"kept source alpha", true, 255, 255, {0, 0, 255, 128}, {255, 0, 0, 128}},
             SelectionCase{"kept alpha of a transparent source", true, 255, 255, {0, 0, 0, 0}, {255, 0, 0, 0}},
             SelectionCase{"nothing drawn", true, 0, 255, blue, {0, 0, 255, 0}},
         }) {
        SCOPED_TRACE(c.name);
        const uint64_t key = VertexPCTSelectionShader::kKind |
                             (c.keepSourceAlpha ? VertexPCTSelectionShader::kKeepSourceAlpha : 0);
        const std::vector<Color> colors(4, Color(255, 0, 0, 255));
        shaderOf<VertexPCTSelectionShader>(key)->drawArrays(GlState::kModeTriangleStrip, area.data(), colors.data(),
                                                            area.data(), texel({255, 255, 255, c.drawnAlpha}),
                                                            texel({0, 0, 0, c.selection}), texel(c.source), 4);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), c.expected, 1, 1));
    }
}

TEST_F(MaskSparkleShaderTest, SparklesTakeTheSaturatedHueOfTheSource) {
    ViewPortScope viewport(Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    struct SparkleCase {
        const char* name;
        MaskPixel source;
        uint8_t alpha0, alpha1;
        MaskPixel expected;
    };
    for (const SparkleCase& c : {
             SparkleCase{"first sparkle alone shows the hue", {200, 100, 100, 255}, 255, 0, {255, 45, 45, 255}},
             SparkleCase{"a grey source gives red", {128, 128, 128, 255}, 255, 0, {255, 1, 1, 255}},
             SparkleCase{"green stays green", {50, 150, 50, 255}, 255, 0, {0, 200, 0, 255}},
             SparkleCase{"overlap adds white", {200, 100, 100, 255}, 255, 255, {255, 255, 255, 255}},
             SparkleCase{"second sparkle alone is white", {200, 100, 100, 255}, 0, 128, {255, 255, 255, 128}},
             SparkleCase{"no sparkle draws nothing", {200, 100, 100, 255}, 0, 0, {0, 0, 0, 0}},
         }) {
        SCOPED_TRACE(c.name);
        shaderOf<VertexPTTSparklingShader>(VertexPTTSparklingShader::kTwoSparklesKind)
            ->drawArrays(GlState::kModeTriangleStrip, texel(c.source), area.data(), area.data(),
                         texel({0, 0, 0, c.alpha0}), area.data(), texel({0, 0, 0, c.alpha1}), area.data(), 4);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), c.expected, 1, 1));
    }
    auto* one = shaderOf<VertexPTTSparklingShader>(VertexPTTSparklingShader::kOneSparkleKind);
    EXPECT_EQ(one->getSparkleTextureCount(), 1);
    for (const auto& [alpha, expected] :
         {std::pair<uint8_t, MaskPixel>{128, {255, 45, 45, 128}},
          std::pair<uint8_t, MaskPixel>{255, {255, 255, 255, 255}}}) {
        one->drawArraysWithGradient(GlState::kModeTriangleStrip, texel({200, 100, 100, 255}), area.data(), area.data(),
                                    texel({0, 0, 0, alpha}), area.data(), 0.75f, 4);
        EXPECT_TRUE(pixelsNear(readBoundPixels(0, 0, 1, 1), expected, 1, 1)) << int(alpha);
    }
}

}  // namespace
}  // namespace brelo::test
