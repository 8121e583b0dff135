#include <vector>

#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/shader/AntiAliasedCircleShader.h"
#include "brelo/gl/shader/QuarterAnnularShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

class CircleShaderTest : public DrawingShaderTest {
protected:
    // Window pixel (x, y) with the origin at the bottom left.
    static std::vector<uint8_t> windowPixel(int x, int y) { return readBoundPixels(x, y, 1, 1); }

    const std::vector<Vector> all = quad(0.0f, 0.0f, GlTestContext::kPbufferSize, GlTestContext::kPbufferSize);
    const Vector center = Vector(16.5f, 16.5f);
};

TEST_F(CircleShaderTest, DiscAndBorderCoverageFollowTheDistance) {
    auto* circle = static_cast<AntiAliasedCircleShader*>(
        state->getShaderManager()->getShaderOfType(AntiAliasedCircleShader::kKind));
    circle->drawCircle(all.data(), center, Color(255, 255, 255, 255), 5.0f, Color(0, 0, 0, 0), 3.0f);
    EXPECT_TRUE(pixelsNear(windowPixel(16, 16), {255, 255, 255, 255}, 1, 1));
    // Between the disc and the outer ramp: the border colour, opaque although its alpha is 0.
    EXPECT_TRUE(pixelsNear(windowPixel(23, 16), {0, 0, 0, 255}, 1, 1));
    EXPECT_TRUE(pixelsNear(windowPixel(30, 16), {0, 0, 0, 0}, 1, 0));
    glClear(GL_COLOR_BUFFER_BIT);
    // On the radius without a border: half the disc over half the (black) border.
    circle->drawCircle(all.data(), center, Color(255, 255, 255, 255), 5.0f, Color(0, 0, 0, 255), 0.0f);
    EXPECT_TRUE(pixelsNear(windowPixel(21, 16), {128, 128, 128, 191}, 1, 1));
}

TEST_F(CircleShaderTest, RingCoverageAndColourForms) {
    struct Case {
        const char* name;
        bool straight;
        float width;
        Color color;
        std::vector<uint8_t> onRadius;
    };
    const Case cases[] = {
        {"straight colour premultiplied", true, 4.0f, Color(255, 0, 0, 128), {128, 0, 0, 128}},
        {"premultiplied colour used as it is", false, 4.0f, Color(200, 0, 0, 128), {200, 0, 0, 128}},
        {"thin line has reduced coverage", false, 0.5f, Color(255, 255, 255, 255), {191, 191, 191, 191}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glClear(GL_COLOR_BUFFER_BIT);
        const uint64_t key = 0xFC0000ULL | QuarterAnnularShader::kKind |
                             (c.straight ? 1ULL << QuarterAnnularShader::kPremultiplyShift : 0);
        auto* ring = static_cast<QuarterAnnularShader*>(state->getShaderManager()->getShader(ShaderId::fromValue(key)));
        ring->drawRing(all.data(), center, 10.0f, c.width, c.color);
        EXPECT_TRUE(pixelsNear(windowPixel(26, 16), c.onRadius, 1, 1));
        EXPECT_TRUE(pixelsNear(windowPixel(16, 16), {0, 0, 0, 0}, 1, 0)) << "centre";
    }
}

}  // namespace
}  // namespace brelo::test
