#include <memory>
#include <vector>

#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/ViewPortScope.h"
#include "brelo/gl/shader/WindingComposeShader.h"
#include "brelo/gl/shader/WindingDrawShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

constexpr int kWindingSide = 32;

class WindingShaderTest : public DrawingShaderTest {
protected:
    // The alpha the colour pass writes over each pixel for the loop, read bottom row first.
    std::vector<uint8_t> fill(const std::vector<Vector>& loop, int32_t composeKind, float weight) {
        std::unique_ptr<Framebuffer> counts = state->getTextureManager()->createUnswappableFramebuffer(
            Vector(kWindingSide, kWindingSide), Color(0, 0, 0, 0), 0);
        {
            FramebufferScope scope(counts.get());
            auto* draw = static_cast<WindingDrawShader*>(
                state->getShaderManager()->getShaderOfType(WindingDrawShader::kKind));
            draw->drawArrays(GlState::kModeTriangleFan, loop.data(), static_cast<int32_t>(loop.size()));
        }
        ViewPortScope viewport(Rectangle(0.0f, 0.0f, kWindingSide, kWindingSide));
        glClear(GL_COLOR_BUFFER_BIT);
        auto* compose = static_cast<WindingComposeShader*>(state->getShaderManager()->getShaderOfType(composeKind));
        const std::vector<Vector> area = quad(0.0f, 0.0f, kWindingSide, kWindingSide);
        const std::vector<Vector> coords = {Vector(0.0f, 1.0f), Vector(1.0f, 1.0f), Vector(0.0f, 0.0f),
                                            Vector(1.0f, 0.0f)};
        const Color red(255, 0, 0, 255);
        compose->drawArrays(GlState::kModeTriangleStrip, area.data(), counts.get(), coords.data(), 4, &red, weight);
        return readBoundPixels(0, 0, kWindingSide, kWindingSide);
    }

    static int alphaAt(const std::vector<uint8_t>& pixels, int x, int y) {
        return pixels[static_cast<size_t>((y * kWindingSide + x) * 4 + 3)];
    }
};

TEST_F(WindingShaderTest, FigureEightFillsBothLobesAndDoubleWindingFillsOnce) {
    // A bow tie, symmetric about the horizontal middle so the row order does not matter.
    const std::vector<Vector> bowTie = {Vector(4, 4), Vector(28, 28), Vector(28, 4), Vector(4, 28)};
    const std::vector<uint8_t> lobes = fill(bowTie, WindingComposeShader::kClampedKind, 1.0f);
    EXPECT_EQ(alphaAt(lobes, 8, 16), 255);
    EXPECT_EQ(alphaAt(lobes, 24, 16), 255);
    EXPECT_EQ(alphaAt(lobes, 16, 6), 0);
    EXPECT_EQ(alphaAt(lobes, 1, 1), 0);

    std::vector<Vector> twice;
    for (int round = 0; round < 2; ++round) {
        twice.insert(twice.end(), {Vector(8, 8), Vector(24, 8), Vector(24, 24), Vector(8, 24)});
    }
    const std::vector<uint8_t> clamped = fill(twice, WindingComposeShader::kClampedKind, 0.25f);
    EXPECT_NEAR(alphaAt(clamped, 16, 16), 64, 1);
    EXPECT_EQ(alphaAt(clamped, 2, 16), 0);
    const std::vector<uint8_t> proportional = fill(twice, WindingComposeShader::kProportionalKind, 0.25f);
    EXPECT_NEAR(alphaAt(proportional, 16, 16), 128, 1);
    EXPECT_EQ(readBoundPixels(16, 16, 1, 1)[0], 255);
}

TEST(WindingSampleWeightsTest, GridsAndWeightsByCount) {
    struct Case {
        uint8_t count;
        int32_t grid;
        std::vector<float> weights;
    };
    const Case cases[] = {
        {0, 1, {0.0f}},
        {1, 1, {1.0f}},
        {2, 2, {0.5f, 0.0f, 0.5f, 0.0f}},
        {4, 3, {0.0f, 0.25f, 0.0f, 0.25f, 0.0f, 0.25f, 0.0f, 0.25f, 0.0f}},
        {16, 4, std::vector<float>(16, 1.0f / 16.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.count));
        int32_t grid = 0;
        const std::vector<float> weights = WindingComposeShader::calculateSampleWeights(c.count, &grid);
        EXPECT_EQ(grid, c.grid);
        ASSERT_EQ(weights.size(), c.weights.size());
        for (size_t i = 0; i < weights.size(); ++i) {
            EXPECT_FLOAT_EQ(weights[i], c.weights[i]) << i;
        }
    }
}

}  // namespace
}  // namespace brelo::test
