#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <vector>

#include "brelo/gl/GlState.h"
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

}  // namespace brelo::test
