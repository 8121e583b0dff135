#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "brelo/geometry/CompatibilityFlags.h"
#include "tests/brelo/gl/GlTestFixture.h"
#include "veskpaint/canvas/LinearTransform.h"

namespace veskpaint::test {
namespace {

using brelo::Vector;

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof(float)) == 0; }

class LinearTransformTest : public brelo::test::GlTest {
protected:
    void TearDown() override {
        brelo::CompatibilityFlags::getInstance().store(0);
        GlTest::TearDown();
    }
    void setSigma(float sigma) { state->setScreenScale(sigma); }
};

TEST_F(LinearTransformTest, ForwardAndInverseMapAreInversesForAnyAngleAndScreenScale) {
    for (float sigma : {1.0f, 2.0f, 1.5f}) {
        setSigma(sigma);
        for (float angle : {0.0f, 30.0f, 90.0f, 181.0f, 359.5f}) {
            const LinearTransform t(Vector(12.5f, -7.0f), 0.75f, angle);
            for (const Vector& p : {Vector(0, 0), Vector(3, 4), Vector(-250, 1000)}) {
                const Vector back = t.inverseTransformPoint(t.transformPoint(p));
                EXPECT_NEAR(back.x, p.x, 1e-3f * (1 + std::fabs(p.x))) << sigma << " " << angle;
                EXPECT_NEAR(back.y, p.y, 1e-3f * (1 + std::fabs(p.y))) << sigma << " " << angle;
                const Vector pixels = t.transformPointToPixels(p);
                const Vector points = t.transformPoint(p);
                EXPECT_NEAR(pixels.x, points.x * sigma, 1e-2f);
                EXPECT_NEAR(pixels.y, points.y * sigma, 1e-2f);
            }
        }
        const LinearTransform identity;
        EXPECT_EQ(identity.transformPoint(Vector(3, 4)), Vector(3, 4) / sigma);
    }
}

TEST_F(LinearTransformTest, AnUnturnedTransformTakesNoTrigonometricPath) {
    const LinearTransform t(Vector(10, 20), 2.0f, 0.0f);
    const Vector q = t.transformPoint(Vector(3, 4));
    const Vector expected = Vector(10, 20) + Vector(3, 4) * 2.0f / 1.0f;
    EXPECT_TRUE(sameBits(q.x, expected.x) && sameBits(q.y, expected.y));
    // Through sine and cosine an infinite coordinate would meet 0 × ∞ and turn into NaN.
    const float inf = std::numeric_limits<float>::infinity();
    const Vector far = t.transformPoint(Vector(inf, inf));
    EXPECT_FALSE(far.isNaN());
    EXPECT_TRUE(std::isinf(far.x) && std::isinf(far.y));
    EXPECT_FALSE(t.inverseTransformPoint(Vector(inf, inf)).isNaN());
    // Any other angle goes through the trigonometry, where ∞ − ∞ appears.
    EXPECT_TRUE(LinearTransform(Vector(10, 20), 2.0f, 45.0f).transformPoint(Vector(inf, inf)).isNaN());
}

TEST_F(LinearTransformTest, WithScreenScaleTwoAScaleOfTwoIsOnePointPerCanvasPixel) {
    setSigma(2.0f);
    const LinearTransform t(Vector(5, 5), 2.0f, 0.0f);
    EXPECT_EQ(t.transformPoint(Vector(7, 9)), Vector(12, 14));
    EXPECT_EQ(t.transformPointToPixels(Vector(7, 9)), Vector(24, 28));
    EXPECT_EQ(t.inverseTransformPointWithoutRotation(Vector(12, 14)), Vector(7, 9));
    EXPECT_EQ(LinearTransform(Vector(5, 5), 2.0f, 90.0f).transformPointWithoutRotation(Vector(7, 9)), Vector(12, 14));
    EXPECT_FLOAT_EQ(t.scaleLength(3.0f), 6.0f);
    EXPECT_FLOAT_EQ(t.unscaleLength(3.0f), 1.5f);
}

TEST_F(LinearTransformTest, AnglesNormaliseIntoAFullTurn) {
    struct Case {
        float in;
        float out;
    };
    for (const Case c : {Case{0.0f, 0.0f}, Case{370.0f, 10.0f}, Case{-90.0f, 270.0f}, Case{720.0f, 0.0f},
                         Case{360.0f, 0.0f}, Case{-360.0f, 0.0f}, Case{359.0f, 359.0f}, Case{-1e-9f, 0.0f}}) {
        EXPECT_EQ(LinearTransform::normalizeAngle(c.in), c.out) << c.in;
    }
    EXPECT_FLOAT_EQ(LinearTransform(Vector(), 1, 350).concatenate(false, LinearTransform(Vector(), 1, 20)).rotation,
                    10.0f);
}

TEST_F(LinearTransformTest, ConcatenationDoesNotTurnTheInnerTranslation) {
    const LinearTransform a(Vector(10, 0), 2.0f, 90.0f);
    const LinearTransform b(Vector(1, 1), 1.0f, 0.0f);
    const LinearTransform c = a.concatenate(false, b);
    EXPECT_EQ(c.translation, Vector(12, 2));
    EXPECT_FLOAT_EQ(c.scale, 2.0f);
    EXPECT_FLOAT_EQ(c.rotation, 90.0f);
    // The quarter swap turns it by −90° first: (1, 1) → (1, −1).
    EXPECT_EQ(a.concatenate(true, b).translation, Vector(12, -2));
}

TEST_F(LinearTransformTest, TheRelativeTransformIsTheInverseOfConcatenation) {
    for (float sigma : {1.0f, 2.0f}) {
        setSigma(sigma);
        for (bool swap : {false, true}) {
            const LinearTransform fit(Vector(30, 40), 0.4f, 90.0f);
            const LinearTransform absolute(Vector(-12, 77), 1.3f, 15.0f);
            const LinearTransform relative = fit.getRelativeTransform(swap, absolute);
            const LinearTransform again = fit.concatenate(swap, relative);
            EXPECT_NEAR(again.translation.x, absolute.translation.x, 1e-3f);
            EXPECT_NEAR(again.translation.y, absolute.translation.y, 1e-3f);
            EXPECT_NEAR(again.scale, absolute.scale, 1e-6f);
            EXPECT_NEAR(again.rotation, absolute.rotation, 1e-4f);
            EXPECT_FLOAT_EQ(relative.rotation, 285.0f);
        }
    }
    EXPECT_EQ(LinearTransform(Vector(), 1, 45).getRotationDifference(45.0f), 0.0f);
    EXPECT_EQ(LinearTransform(Vector(), 1, 45).getRotationDifference(15.0f), 330.0f);
}

TEST_F(LinearTransformTest, InterpolationTurnsTheShorterWayRound) {
    struct Case {
        float from;
        float to;
        float u;
        float expected;
    };
    for (const Case c : {Case{350, 10, 0.5f, 0}, Case{10, 350, 0.5f, 0}, Case{0, 180, 0.5f, 90},
                         Case{180, 0, 0.5f, 270}, Case{90, 90, 0.7f, 90}, Case{0, 270, 0.5f, 315},
                         Case{30, 60, 0.0f, 30}, Case{30, 60, 1.0f, 60}}) {
        const LinearTransform a(Vector(0, 0), 1.0f, c.from);
        const LinearTransform r = a.interpolate(LinearTransform(Vector(10, 20), 3.0f, c.to), c.u);
        EXPECT_NEAR(r.rotation, c.expected, 1e-4f) << c.from << " to " << c.to;
        EXPECT_GE(r.rotation, 0.0f);
        EXPECT_LT(r.rotation, 360.0f);
        EXPECT_FLOAT_EQ(r.scale, 1.0f + 2.0f * c.u);
        EXPECT_FLOAT_EQ(r.translation.x, 10.0f * c.u);
    }
    // A difference of a whole turn less than the smallest step: both variants give the same angle.
    for (uint32_t flags : {0u, 1u}) {
        brelo::CompatibilityFlags::getInstance().store(flags);
        const LinearTransform a(Vector(), 1.0f, 1e-6f);
        EXPECT_NEAR(a.interpolate(LinearTransform(Vector(), 1.0f, 0.0f), 0.5f).rotation, 0.0f, 1e-3f);
    }
}

TEST_F(LinearTransformTest, RescalingKeepsTheArtworkCentreInPlace) {
    for (float angle : {0.0f, 30.0f, 270.0f}) {
        const LinearTransform fit(Vector(0, 50), 0.4f, 0.0f);
        LinearTransformInfo relative(Vector(15, -20), 1.5f, angle);
        const Vector area(1000, 500);
        const Vector centreBefore = fit.concatenate(false, relative).transformPoint(area * 0.5f);
        fit.rescaleKeepingCenter(false, area, 3.0f, &relative);
        const LinearTransform after = fit.concatenate(false, relative);
        EXPECT_FLOAT_EQ(after.scale, 1.2f);
        const Vector centreAfter = after.transformPoint(area * 0.5f);
        EXPECT_NEAR(centreAfter.x, centreBefore.x, 1e-2f) << angle;
        EXPECT_NEAR(centreAfter.y, centreBefore.y, 1e-2f) << angle;
    }
}

}  // namespace
}  // namespace veskpaint::test
