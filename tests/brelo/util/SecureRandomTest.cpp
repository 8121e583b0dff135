#include "brelo/util/SecureRandom.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using brelo::SecureRandom;

namespace {

TEST(SecureRandomTest, HighBitsInRange) {
    SecureRandom random;
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const int32_t byte = random.next(8);
        ASSERT_GE(byte, 0);
        ASSERT_LE(byte, 255);
        seen.insert(byte);
        ASSERT_GE(random.next(31), 0);
        const int32_t bit = random.next(1);
        ASSERT_TRUE(bit == 0 || bit == 1);
    }
    // 2000 draws of 256 values leave hardly any unseen; a stuck source leaves almost all.
    EXPECT_GT(seen.size(), 200u);
    EXPECT_EQ(random.next(0), 0);
}

TEST(SecureRandomTest, SeedingChangesNothing) {
    SecureRandom first;
    SecureRandom second;
    first.setSeed(42);
    second.setSeed(42);
    std::vector<int32_t> a;
    std::vector<int32_t> b;
    for (int i = 0; i < 4; ++i) {
        a.push_back(first.next(32));
        b.push_back(second.next(32));
    }
    EXPECT_NE(a, b);
    // Used through the base as every user of Random does: the seed does not make it the
    // seeded sequence.
    brelo::Random& base = first;
    base.setSeed(7);
    brelo::Random seeded(7);
    std::vector<int32_t> drawn;
    std::vector<int32_t> expected;
    for (int i = 0; i < 4; ++i) {
        drawn.push_back(base.next(32));
        expected.push_back(seeded.next(32));
    }
    EXPECT_NE(drawn, expected);
}

}  // namespace
