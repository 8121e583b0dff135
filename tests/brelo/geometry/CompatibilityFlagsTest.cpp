#include "brelo/geometry/CompatibilityFlags.h"

#include <gtest/gtest.h>

using brelo::CompatibilityFlags;

TEST(CompatibilityFlagsTest, WordStartsAtZeroAndReleaseResetsIt) {
    CompatibilityFlags::release();
    EXPECT_EQ(0u, CompatibilityFlags::getInstance().load());
    CompatibilityFlags::getInstance() |= CompatibilityFlags::kLegacy;
    EXPECT_EQ(1u, CompatibilityFlags::getInstance().load());
    CompatibilityFlags::release();
    EXPECT_EQ(0u, CompatibilityFlags::getInstance().load());
}

TEST(CompatibilityFlagsTest, LegacyNormalisationTurnsAWholeTurnIntoZero) {
    CompatibilityFlags::release();
    EXPECT_EQ(360.0f, CompatibilityFlags::normalizeAngle(-1e-7f));
    CompatibilityFlags::getInstance() = CompatibilityFlags::kLegacy;
    EXPECT_EQ(0.0f, CompatibilityFlags::normalizeAngle(-1e-7f));
    CompatibilityFlags::release();

    struct Case {
        float degrees;
        float expected;
    };
    const Case cases[] = {{0, 0}, {360, 0}, {-90, 270}, {725, 5}, {-725, 355}, {359.5f, 359.5f}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, CompatibilityFlags::normalizeAngle(c.degrees)) << c.degrees;
    }
}
