#include <memory>
#include <vector>

#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/CanvasPaperShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

using Pixel = std::vector<uint8_t>;

class CanvasPaperShaderTest : public DrawingShaderTest {
protected:
    void TearDown() override {
        textures.clear();
        DrawingShaderTest::TearDown();
        GlState::setFramebufferFetchHidden(false);
    }

    Texture* pixelTexture(const Pixel& pixel) {
        pixels.push_back(std::make_unique<Pixel>(pixel));
        textures.push_back(state->getTextureManager()->createPixelTexture(pixels.back()->data(), Vector(1.0f, 1.0f)));
        return textures.back().get();
    }

    // Paper over the destination, through framebuffer fetch or from a destination texture.
    Pixel paperOver(bool fetch, const Pixel& destination, const Pixel& paper, float dstAlpha, const Color& color1,
                    const Color& color2) {
        ViewPortScope viewport(Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
        const std::vector<Vector> area = quad(0.0f, 0.0f, 1.0f, 1.0f);
        auto* shader =
            static_cast<CanvasPaperShader*>(state->getShaderManager()->getShaderOfType(CanvasPaperShader::kKind));
        if (fetch) {
            glClearColor(destination[0] / 255.0f, destination[1] / 255.0f, destination[2] / 255.0f,
                         destination[3] / 255.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            shader->drawArraysWithFramebufferFetch(GlState::kModeTriangleStrip, area.data(), pixelTexture(paper),
                                                   area.data(), 4, dstAlpha, 0, color1, 0, color2);
        } else {
            shader->drawArrays(GlState::kModeTriangleStrip, area.data(), pixelTexture(destination), area.data(),
                               pixelTexture(paper), area.data(), 4, dstAlpha, 0, color1, 0, color2);
        }
        return readBoundPixels(0, 0, 1, 1);
    }

    std::vector<std::unique_ptr<Pixel>> pixels;
    std::vector<std::unique_ptr<Texture>> textures;
};


TEST_F(CanvasPaperShaderTest, PaperTintsTheCanvasAndKeepsItsScaledAlphaThroughFetch) {
    ASSERT_NE(state->getCapabilityFlags() & GlState::kCapabilityFramebufferFetch, 0u);
    const Pixel destination = {0, 0, 255, 200};
    EXPECT_TRUE(pixelsNear(paperOver(true, destination, {255, 255, 255, 255}, 0.5f, Color(255, 0, 0, 255),
                                     Color(0, 255, 0, 0)),
                           {255, 0, 0, 100}, 1, 1));
    EXPECT_TRUE(pixelsNear(paperOver(true, destination, {255, 255, 255, 0}, 0.5f, Color(255, 0, 0, 255),
                                     Color(0, 255, 0, 0)),
                           {0, 0, 255, 100}, 1, 1));
}

TEST_F(CanvasPaperShaderTest, PaperTintsTheCanvasFromADestinationTexture) {
    textures.clear();
    GlState::setFramebufferFetchHidden(true);
    GlState::destroyInstance();
    state = GlState::getInstance();
    const Pixel destination = {0, 0, 255, 200};
    // Second layer: half-transparent green over the red of the first.
    EXPECT_TRUE(pixelsNear(paperOver(false, destination, {255, 255, 255, 255}, 1.0f, Color(255, 0, 0, 255),
                                     Color(0, 255, 0, 128)),
                           {127, 128, 0, 200}, 1, 1));
}

}  // namespace
}  // namespace brelo::test
