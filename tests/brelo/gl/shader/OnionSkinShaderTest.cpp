#include <GLES2/gl2.h>

#include <memory>
#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/OnionSkinShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

using Pixel = std::vector<uint8_t>;

class OnionSkinShaderTest : public OnePixelShaderTest {
protected:
    void SetUp() override {
        OnePixelShaderTest::SetUp();
        shader = static_cast<OnionSkinShader*>(state->getShaderManager()->getShaderOfType(OnionSkinShader::kKind));
    }

    Texture* frameOfAlpha(uint8_t alpha) { return pixelTexture(Pixel{0, 0, 0, alpha}); }

    // The output alpha of one draw into the cleared pixel, blending off.
    uint8_t drawnAlpha(uint8_t currentAlpha, const std::vector<uint8_t>& frameAlphas, const std::vector<float>& opacities) {
        glClear(GL_COLOR_BUFFER_BIT);
        std::vector<Texture*> frames;
        for (uint8_t alpha : frameAlphas) {
            frames.push_back(frameOfAlpha(alpha));
        }
        shader->drawArrays(BlendConfiguration(), 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, frameOfAlpha(currentAlpha), frames,
                           opacities, Color(255, 0, 0, 255));
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return readBoundPixels(0, 0, 1, 1)[3];
    }

    OnionSkinShader* shader = nullptr;
};

TEST_F(OnionSkinShaderTest, FramesStackOverEachOtherAndHideBehindTheCurrentFrame) {
    struct Case {
        const char* name;
        uint8_t current;
        std::vector<uint8_t> frames;
        std::vector<float> opacities;
        float expected;
    };
    const Case cases[] = {
        {"no opacities: empty", 0, {255, 255}, {}, 0.0f},
        {"opacity 0 hides its frame", 0, {255}, {0.0f}, 0.0f},
        {"two equal frames stack", 0, {255, 255}, {0.5f, 0.5f}, 0.75f},
        {"opaque current frame hides all", 255, {255, 255}, {1.0f, 1.0f}, 0.0f},
        {"surplus opacity reads the current frame", 128, {0}, {1.0f, 1.0f}, (1.0f - 128.0f / 255) * 128.0f / 255},
        {"three frames, then two", 0, {255, 0, 255}, {0.5f, 1.0f, 0.5f}, 0.75f},
        {"two after three", 0, {255, 255}, {0.25f, 0.0f}, 0.25f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(drawnAlpha(c.current, c.frames, c.opacities), c.expected * 255.0f, 1.5f);
        EXPECT_EQ(shader->getTextureCount(), static_cast<int32_t>(c.frames.size()));
    }
}

TEST_F(OnionSkinShaderTest, FramesBeyondTheRenderersUnitsAreLeftOutWithoutAGlError) {
    const int32_t limit = OnionSkinShader::getMaxOnionSkinCount();
    ASSERT_GT(limit, 0);
    ASSERT_LE(limit, GlState::kTextureUnitCount - 1);
    // The frames the renderer can read are clear; the ones beyond them would cover the pixel.
    std::vector<uint8_t> frames(static_cast<size_t>(limit), 0);
    frames.push_back(255);
    frames.push_back(255);
    const std::vector<float> opacities(frames.size(), 1.0f);
    EXPECT_EQ(drawnAlpha(0, frames, opacities), 0);
    EXPECT_EQ(shader->getTextureCount(), limit);
    EXPECT_EQ(shader->getAlphaCount(), limit);
    // The frames within the limit still draw.
    frames[0] = 255;
    EXPECT_EQ(drawnAlpha(0, frames, opacities), 255);
}

}  // namespace
}  // namespace brelo::test
