#include "brelo/gl/shader/ResamplingPlanning.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/shader/ResamplingShader.h"
#include "tests/brelo/gl/shader/ShaderTestFixture.h"

namespace brelo::test {
namespace {

class ResamplingPlanningTest : public DrawingShaderTest {};

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST_F(ResamplingPlanningTest, SelectsTheImplementationOfEachMethod) {
    struct Case {
        int method;
        bool enlarging;
        bool rotated;
        int expected;
    };
    const Case cases[] = {
        {0, false, false, 2}, {0, false, true, 7},  {0, true, true, 8},   {0, true, false, 8},
        {1, true, true, 18},  {1, false, false, 3}, {2, true, false, 19}, {2, false, true, 4},
        {3, true, false, 20}, {3, false, false, 5}, {4, true, false, 21}, {4, false, false, 6},
        {5, false, false, 0}, {5, true, false, 0},  {7, false, false, 2}, {31, true, false, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.method << " " << c.enlarging << " " << c.rotated);
        EXPECT_EQ(selectScalingImplement(c.method, c.enlarging, c.rotated), c.expected);
    }
    EXPECT_TRUE(isHighQualityResamplingAvailable());
    for (int implement = 0; implement <= 26; ++implement) {
        EXPECT_EQ(ResamplingShader::substituteLowQualityImplement(implement), implement);
    }
}

TEST_F(ResamplingPlanningTest, MarginsExtentsAndSampleBudgets) {
    const float sqrt2 = std::sqrt(2.0f);
    struct MarginCase {
        int implement;
        Vector density;
        float expected;
    };
    const MarginCase margins[] = {
        {0, Vector(3.0f, 3.0f), 0.0f},
        {18, Vector(5.0f, 1.0f), 0.5f},
        {21, Vector(0.0f, 0.0f), 2.5f},
        {1, Vector(0.0f, 0.0f), 0.5f},
        {1, Vector(2.0f, 4.0f), sqrt2 * 4.0f * 0.5f + 0.5f},
        {2, Vector(4.0f, 2.0f), (2.0f - sqrt2) * 4.0f * 0.5f},
        {7, Vector(2.0f, 2.0f), (sqrt2 - 1.0f) * 2.0f},
        {6, Vector(2.0f, 1.0f), (6.0f + 1.0f - sqrt2) * 2.0f * 0.5f},
        {8, Vector(9.0f, 9.0f), 0.0f},
        {10, Vector(3.0f, 1.0f), sqrt2 * 3.0f * 3.0f * 0.5f},
        {15, Vector(1.0f, 1.0f), sqrt2 * 3.0f * 0.5f},
        {23, Vector(2.0f, 2.0f), 0.0f},
    };
    for (const MarginCase& c : margins) {
        SCOPED_TRACE(c.implement);
        EXPECT_NEAR(getResamplingMargin(c.implement, c.density), c.expected, 1e-5);
    }

    struct ExtentCase {
        int implement;
        Vector density;
        float angle;
        Vector expected;
    };
    const ExtentCase extents[] = {
        {0, Vector(1.0f, 1.0f), 0.0f, Vector(kInf, kInf)},   {1, Vector(1.0f, 1.0f), 0.0f, Vector(5.0f, 5.0f)},
        {13, Vector(1.0f, 1.0f), 0.0f, Vector(3.0f, 3.0f)},  {22, Vector(1.0f, 1.0f), 0.0f, Vector(30.0f, 30.0f)},
        {18, Vector(1.0f, 1.0f), 0.0f, Vector(kInf, kInf)},  {2, Vector(1.0f, 1.0f), 0.0f, Vector(9.0f, 9.0f)},
        {5, Vector(1.0f, 1.0f), 0.0f, Vector(6.0f, 6.0f)},   {8, Vector(5.7f, 1.2f), 0.0f, Vector(5.0f, 3.0f)},
        {11, Vector(2.2f, 1.0f), 0.0f, Vector(12.0f, 4.0f)}, {15, Vector(1.0f, 1.0f), 0.0f, Vector(3.0f, 3.0f)},
    };
    for (const ExtentCase& c : extents) {
        SCOPED_TRACE(c.implement);
        const Vector extent = getSamplingExtent(c.implement, c.density, c.angle);
        EXPECT_EQ(extent.x, c.expected.x);
        EXPECT_EQ(extent.y, c.expected.y);
    }
    const Vector rotated = getSamplingExtent(7, Vector(1.0f, 1.0f), 45.0f);
    EXPECT_NEAR(rotated.x, 9.0f * std::sqrt(0.5f), 1e-4);

    struct CountCase {
        int implement;
        int size;
        Vector density;
        int expected;
    };
    const CountCase counts[] = {
        {0, 64, Vector(3.0f, 3.0f), 1},         {1, 64, Vector(3.0f, 3.0f), 100},
        {2, 4, Vector(1.5f, 3.0f), 3 * 6 * 4},  {5, 3, Vector(1.0f, 1.0f), 2 * 2 * 4},
        {8, 2, Vector(5.5f, 1.0f), 4 * 5 * 3},  {22, 2, Vector(1.0f, 1.0f), 4 * 3 * 3},
        {13, 3, Vector(9.0f, 9.0f), 9 * 9},     {17, 3, Vector(9.0f, 9.0f), 9 * 4},
        {18, 5, Vector(0.3f, 0.3f), 25},        {10, 2, Vector(2.5f, 0.5f), 4 * 2 * 1},
        {12, 2, Vector(7.0f, 7.0f), 4 * 3 * 3}, {23, 2, Vector(2.5f, 1.0f), 4 * 3 * 1},
    };
    for (const CountCase& c : counts) {
        SCOPED_TRACE(c.implement);
        Vector density = c.density;
        EXPECT_EQ(estimateResamplingSampleCount(c.implement, c.size, density, 0.0f), c.expected);
    }
    // The rotated average widens its density by the rotation and hands it back.
    Vector density(2.0f, 2.0f);
    const int rotatedCount = estimateResamplingSampleCount(7, 4, density, 45.0f);
    EXPECT_NEAR(density.x, 2.0f / std::sqrt(0.5f), 1e-4);
    const int side = static_cast<int>(std::ceil(4.0f * density.x / 2.0f));
    EXPECT_EQ(rotatedCount, side * side * 4);

    EXPECT_EQ(getKernelTapCount(21), 6);
    EXPECT_EQ(getKernelTapCount(2), 1);
    EXPECT_EQ(getMaxSamplesPerAxis(2), 9);
    EXPECT_EQ(getMaxSamplesPerAxis(8), 9);
    EXPECT_EQ(getMaxSamplesPerAxis(4), 24);
    EXPECT_EQ(getMaxSamplesPerAxis(29), 24);
    EXPECT_EQ(getMaxSamplesPerFragment(7), 81);
    EXPECT_EQ(getMaxSamplesPerFragment(12), 576);
}

TEST_F(ResamplingPlanningTest, NumbersWithoutAnEntryRaiseTheLookupError) {
    auto expectMissing = [](auto call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const std::out_of_range& error) {
            EXPECT_EQ(std::string(error.what()), "invalid unordered_map<K, T> key");
        }
    };
    Vector density(1.0f, 1.0f);
    expectMissing([] { getKernelTapCount(27); });
    expectMissing([] { getResamplingMargin(31, Vector(1.0f, 1.0f)); });
    expectMissing([] { getSamplingExtent(28, Vector(1.0f, 1.0f), 0.0f); });
    expectMissing([&] { estimateResamplingSampleCount(30, 4, density, 0.0f); });
    expectMissing([&] {
        static_cast<ResamplingShader*>(
            GlState::getInstance()->getShaderManager()->getShader(ShaderId::fromValue(ResamplingKey::make(27, 0))))
            ->usesAngle();
    });
    // The fixed cases need no entry.
    EXPECT_EQ(getSamplingExtent(25, density, 0.0f).x, kInf);
    EXPECT_EQ(estimateResamplingSampleCount(0, 4, density, 0.0f), 1);
}

TEST_F(ResamplingPlanningTest, EnumerationTexts) {
    EXPECT_EQ(scalingImplementToString(22), String(U"ScalingImplementAveragePixelOversampling"));
    EXPECT_EQ(scalingImplementToString(27), String(U"ScalingImplementUnknown"));
    EXPECT_EQ(scalingMethodToString(0), String(U"ScalingMethodAveragePixel"));
    EXPECT_EQ(scalingMethodToString(5), String(U"ScalingMethodNearestNeighbor"));
    EXPECT_EQ(scalingMethodToString(6), String(U"ScalingMethodAnisotropyBilinear"));
    EXPECT_EQ(scalingMethodToString(40), String(U"ScalingMethodUnknown"));
    EXPECT_EQ(perspectiveRepeatToString(2), String(U"PerspectiveRepeatHorizon"));
    EXPECT_EQ(perspectiveRepeatToString(4), String(U"PerspectiveRepeatUnknown"));
    EXPECT_EQ(perspectiveRepeatToString(-1), String(U"PerspectiveRepeatUnknown"));
}

// The declared uniforms follow the implementation's needs: the density for the
// reductions, the angle for the rotated average, none of them in perspective form.
TEST_F(ResamplingPlanningTest, ProgramsDeclareOnlyTheUniformsTheyRead) {
    auto program = [this](int implement, uint64_t options) {
        return static_cast<ResamplingShader*>(
            state->getShaderManager()->getShader(ShaderId::fromValue(ResamplingKey::make(implement, options))));
    };
    EXPECT_TRUE(program(2, 0)->usesDensity());
    EXPECT_TRUE(program(10, 0)->usesDensity());
    EXPECT_FALSE(program(22, 0)->usesDensity());
    EXPECT_FALSE(program(18, 0)->usesDensity());
    EXPECT_FALSE(program(6, ResamplingKey::kPerspective)->usesDensity());
    EXPECT_TRUE(program(7, 0)->usesAngle());
    EXPECT_FALSE(program(2, 0)->usesAngle());
    EXPECT_EQ(program(7, 0)->getShaderName(), "ResamplingShader");
    const std::string box = program(18, ResamplingKey::kBoxTexture)->writeFragmentSource();
    EXPECT_EQ(box.find("u_size"), std::string::npos);
    EXPECT_NE(box.find("u_boxPos"), std::string::npos);
    const std::string tiled =
        program(18, ResamplingKey::kBoxTexture | ResamplingKey::kRepeat | ResamplingKey::kClipOutside)
            ->writeFragmentSource();
    EXPECT_NE(tiled.find("uniform vec2 u_size;"), std::string::npos);
    EXPECT_NE(tiled.find("uniform vec2 u_clamp0;"), std::string::npos);
    // The fixed bilinear interpolation needs no kernel function; the kernel reductions do.
    EXPECT_EQ(program(18, 0)->writeFragmentSource().find("float kernel("), std::string::npos);
    EXPECT_NE(program(3, 0)->writeFragmentSource().find("float kernel("), std::string::npos);
    // Every program that has one builds on this renderer.
    for (int implement = 0; implement <= 24; ++implement) {
        SCOPED_TRACE(implement);
        ResamplingShader* shader = program(implement, 0);
        shader->useProgram();
        EXPECT_TRUE(shader->getIsLinked());
    }
    ResamplingShader* plain = program(25, 0);
    plain->useProgram();
    EXPECT_FALSE(plain->getIsLinked());
}

}  // namespace
}  // namespace brelo::test
