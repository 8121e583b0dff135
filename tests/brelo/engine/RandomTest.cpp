#include "brelo/engine/Random.h"

#include <gtest/gtest.h>

#include <vector>

using brelo::Random;

namespace {

std::vector<int32_t> draw(Random& random, int count) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.next(32));
    }
    return values;
}

// Feeds chosen raw values to the derived operations.
class FixedRandom : public Random {
public:
    explicit FixedRandom(int32_t value) : Random(0), value(value) {}
    int32_t next(int bits) override { return bits == 32 ? value : 0; }

private:
    int32_t value;
};

}  // namespace

TEST(RandomTest, KnownSequenceOfTheGenerator) {
    Random random(42);
    const std::vector<int32_t> expected = {-1170105035, 234785527, -1360544799};
    EXPECT_EQ(expected, draw(random, 3));

    Random forFloat(42);
    EXPECT_FLOAT_EQ(0.72756368f, forFloat.nextFloat());

    Random forInt(-1);
    EXPECT_EQ(7, forInt.nextInt(10));
}

TEST(RandomTest, SeedsReproduceSequences) {
    Random a(123456789);
    Random b(123456789);
    EXPECT_EQ(draw(a, 20), draw(b, 20));

    Random reseeded(1);
    draw(reseeded, 5);
    reseeded.setSeed(123456789);
    Random fresh(123456789);
    EXPECT_EQ(draw(fresh, 20), draw(reseeded, 20));

    // Only the low 48 bits of a seed count.
    Random low(0x1234);
    Random high(0x7FFF000000001234);
    EXPECT_EQ(draw(low, 10), draw(high, 10));

    Random other(124);
    Random base(123);
    EXPECT_NE(draw(other, 5), draw(base, 5));
}

TEST(RandomTest, RangesOfDerivedValues) {
    Random random(99);
    for (int i = 0; i < 10000; ++i) {
        const float f = random.nextFloat();
        EXPECT_GE(f, 0.0f);
        EXPECT_LT(f, 1.0f);
        const int32_t n = random.nextInt(7);
        EXPECT_GE(n, 0);
        EXPECT_LT(n, 7);
        const float r = random.nextReversedFloat();
        EXPECT_GE(r, 0.0f);
        EXPECT_LE(r, 1.0f);
        const int32_t small = random.next(5);
        EXPECT_GE(small, 0);
        EXPECT_LT(small, 32);
    }
}

TEST(RandomTest, DegenerateArgumentsDoNotFault) {
    Random random(5);
    EXPECT_EQ(0, random.nextInt(0));
    EXPECT_EQ(0, random.nextInt(-3));
    EXPECT_EQ(0, random.next(0));
    EXPECT_EQ(0, random.next(-4));
    Random same(5);
    same.next(1);
    same.next(1);
    same.next(1);
    same.next(1);
    // Every call advances the state once, whatever the bit count.
    Random check(5);
    random.next(70);
    for (int i = 0; i < 5; ++i) {
        check.next(32);
    }
    EXPECT_EQ(check.next(32), random.next(32));
}

TEST(RandomTest, ReversedFloat) {
    EXPECT_EQ(0.5f, FixedRandom(1).nextReversedFloat());
    EXPECT_EQ(0.0f, FixedRandom(0).nextReversedFloat());
    EXPECT_EQ(0.25f, FixedRandom(2).nextReversedFloat());
    EXPECT_EQ(1.0f, FixedRandom(-1).nextReversedFloat());
    EXPECT_EQ(3u, static_cast<uint32_t>(FixedRandom(-1).nextInt(4)));
    EXPECT_EQ(static_cast<int32_t>(0xFFFFFFFFu % 1000u), FixedRandom(-1).nextInt(1000));
}
