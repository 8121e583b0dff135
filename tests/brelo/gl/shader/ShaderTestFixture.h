#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/geometry/Rectangle.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/DrawingShaderRegistration.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "tests/support/GlPixelCheck.h"

namespace brelo::test {

// The GL test fixture with the drawing shader classes registered, and pixel reads in the
// drawing coordinates (origin at the top left).
class DrawingShaderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        DrawingShaderRegistration::registerShaderClasses();
        // A fresh GL state takes GL's defaults for granted, but an earlier test's outermost
        // blend scope leaves its blending on the shared context.
        glDisable(GL_BLEND);
        glBlendEquation(GL_FUNC_ADD);
        glBlendFunc(GL_ONE, GL_ZERO);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }

    // The RGBA bytes of the pixel whose top-left corner is (x, y) in drawing coordinates.
    static std::vector<uint8_t> pixelAt(int x, int y) {
        return readBoundPixels(x, GlTestContext::kPbufferSize - 1 - y, 1, 1);
    }

    static std::vector<Vector> quad(float x, float y, float width, float height) {
        return {Vector(x, y), Vector(x + width, y), Vector(x, y + height), Vector(x + width, y + height)};
    }
};

// Draws into the one bottom-left window pixel, from one-texel textures the test keeps alive.
class OnePixelShaderTest : public DrawingShaderTest {
protected:
    void SetUp() override {
        DrawingShaderTest::SetUp();
        viewport = std::make_unique<ViewPortScope>(Rectangle(0.0f, 0.0f, 1.0f, 1.0f));
    }
    void TearDown() override {
        viewport.reset();
        textures.clear();
        DrawingShaderTest::TearDown();
    }

    Texture* pixelTexture(const std::vector<uint8_t>& pixel) {
        pixels.push_back(std::make_unique<std::vector<uint8_t>>(pixel));
        textures.push_back(state->getTextureManager()->createPixelTexture(pixels.back()->data(), Vector(1.0f, 1.0f)));
        return textures.back().get();
    }

    const std::vector<Vector> area = quad(0.0f, 0.0f, 1.0f, 1.0f);
    const std::vector<Vector> coords = quad(0.0f, 0.0f, 1.0f, 1.0f);
    std::unique_ptr<ViewPortScope> viewport;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> pixels;
    std::vector<std::unique_ptr<Texture>> textures;
};

}  // namespace brelo::test
