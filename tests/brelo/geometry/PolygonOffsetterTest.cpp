#include "brelo/geometry/PolygonOffsetter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "brelo/geometry/Polyline.h"

using brelo::PolygonOffsetter;
using brelo::Polyline;
using brelo::Vector;

namespace {

Polyline polygon(std::vector<Vector> points) { return Polyline(std::move(points)); }

// Counter-clockwise with y up.
Polyline square() { return polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }

std::vector<Vector> pointsOf(const Polyline& p) {
    std::vector<Vector> points;
    for (int i = 0; i < p.getPointCount(); ++i) {
        points.push_back(p.getPoint(i));
    }
    return points;
}

bool sameCycle(std::vector<Vector> actual, const std::vector<Vector>& expected) {
    if (actual.size() != expected.size()) {
        return false;
    }
    for (size_t shift = 0; shift < actual.size(); ++shift) {
        if (actual == expected) {
            return true;
        }
        std::rotate(actual.begin(), actual.begin() + 1, actual.end());
    }
    return false;
}

}  // namespace

TEST(PolygonOffsetterTest, Defaults) {
    const Polyline shape = square();
    PolygonOffsetter offsetter(&shape);
    EXPECT_EQ(2, offsetter.getJoinType());
    EXPECT_EQ(0.25f, offsetter.getArcTolerance());
    EXPECT_EQ(2.0f, offsetter.getMiterLimit());
    offsetter.setJoinType(1);
    offsetter.setArcTolerance(0.5f);
    offsetter.setMiterLimit(3);
    EXPECT_EQ(1, offsetter.getJoinType());
    EXPECT_EQ(0.5f, offsetter.getArcTolerance());
    EXPECT_EQ(3.0f, offsetter.getMiterLimit());
}

TEST(PolygonOffsetterTest, GrowAndShrinkASquare) {
    const Polyline shape = square();
    PolygonOffsetter offsetter(&shape);
    std::vector<std::unique_ptr<Polyline>> out;

    ASSERT_TRUE(offsetter.offset(0, &out));
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(pointsOf(shape), pointsOf(*out[0]));

    out.clear();
    ASSERT_TRUE(offsetter.offset(1, &out));
    ASSERT_EQ(1u, out.size());
    EXPECT_TRUE(sameCycle(pointsOf(*out[0]), {{-1, -1}, {11, -1}, {11, 11}, {-1, 11}}) ||
                sameCycle(pointsOf(*out[0]), {{-1, -1}, {-1, 11}, {11, 11}, {11, -1}}));

    out.clear();
    ASSERT_TRUE(offsetter.offset(-2, &out));
    ASSERT_EQ(1u, out.size());
    EXPECT_TRUE(sameCycle(pointsOf(*out[0]), {{2, 2}, {8, 2}, {8, 8}, {2, 8}}) ||
                sameCycle(pointsOf(*out[0]), {{2, 2}, {2, 8}, {8, 8}, {8, 2}}));

    out.clear();
    EXPECT_TRUE(offsetter.offset(-6, &out));
    EXPECT_TRUE(out.empty());
}

TEST(PolygonOffsetterTest, JoinTypes) {
    const Polyline shape = square();
    std::vector<std::unique_ptr<Polyline>> out;
    PolygonOffsetter round(&shape);
    round.setJoinType(PolygonOffsetter::kJoinRound);
    ASSERT_TRUE(round.offset(2, &out));
    ASSERT_EQ(1u, out.size());
    // Rounded corners need many points, all about 2 away from the square.
    EXPECT_GT(out[0]->getPointCount(), 8);
    for (const Vector& p : pointsOf(*out[0])) {
        const float dx = std::max({0.0f, -p.x, p.x - 10});
        const float dy = std::max({0.0f, -p.y, p.y - 10});
        EXPECT_NEAR(2.0f, std::sqrt(dx * dx + dy * dy), 0.26f);
    }

    out.clear();
    PolygonOffsetter squared(&shape);
    squared.setJoinType(PolygonOffsetter::kJoinSquare);
    ASSERT_TRUE(squared.offset(2, &out));
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(8, out[0]->getPointCount());
}

TEST(PolygonOffsetterTest, FixedPointQuantisation) {
    // The small step below a thousandth vanishes; at half a thousandth it is kept.
    const Polyline tiny = polygon({{0.0004f, 0}, {10, 0}, {10, 10}, {0, 10}});
    std::vector<std::unique_ptr<Polyline>> out;
    PolygonOffsetter offsetter(&tiny);
    offsetter.setJoinType(PolygonOffsetter::kJoinSquare);
    ASSERT_TRUE(offsetter.offset(-1, &out));
    ASSERT_EQ(1u, out.size());
    EXPECT_TRUE(sameCycle(pointsOf(*out[0]), {{1, 1}, {9, 1}, {9, 9}, {1, 9}}) ||
                sameCycle(pointsOf(*out[0]), {{1, 1}, {1, 9}, {9, 9}, {9, 1}}));

    const Polyline shifted = polygon({{0.0005f, 0}, {10, 0}, {10, 10}, {0.0005f, 10}});
    out.clear();
    PolygonOffsetter shiftedOffsetter(&shifted);
    ASSERT_TRUE(shiftedOffsetter.offset(-1, &out));
    ASSERT_EQ(1u, out.size());
    const std::vector<Vector> points = pointsOf(*out[0]);
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [](const Vector& p) { return p.x == 1.001f; }));
}

TEST(PolygonOffsetterTest, RejectsUnusableInput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct RejectCase {
        const char* label;
        std::vector<Vector> points;
        float delta = 1;
        bool withShape = true;
        bool withOutput = true;
    };
    const std::vector<RejectCase> cases = {
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
        {"clockwise", {{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
        {"collinear", {{0, 0}, {5, 0}, {10, 0}}},
        {"single point", {{3, 3}}},
        {"no points", {}, 0},
        {"no shape", {}, 1, false},
        {"no output", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, true, false},
        {"not a number", {{0, 0}, {10, 0}, {10, nan}, {0, 10}}},
        {"beyond the fixed-point range", {{0, 0}, {1e30f, 0}, {1e30f, 1e30f}, {0, 1e30f}}},
    };
    for (const RejectCase& c : cases) {
        SCOPED_TRACE(c.label);
        const Polyline shape = polygon(c.points);
        std::vector<std::unique_ptr<Polyline>> out;
        EXPECT_FALSE(PolygonOffsetter(c.withShape ? &shape : nullptr).offset(c.delta, c.withOutput ? &out : nullptr));
        EXPECT_TRUE(out.empty());
    }
}

TEST(PolygonOffsetterTest, PolylineHandsItsOutlineOver) {
    const Polyline shape = square();
    constexpr float kKeep = 1.1754944e-38f;
    EXPECT_FALSE(shape.offset(1, nullptr, PolygonOffsetter::kJoinMiter, kKeep, kKeep));

    std::vector<std::unique_ptr<Polyline>> kept;
    ASSERT_TRUE(shape.offset(1, &kept, PolygonOffsetter::kJoinRound, kKeep, kKeep));
    PolygonOffsetter defaults(&shape);
    defaults.setJoinType(PolygonOffsetter::kJoinRound);
    std::vector<std::unique_ptr<Polyline>> expected;
    ASSERT_TRUE(defaults.offset(1, &expected));
    ASSERT_EQ(kept.size(), 1u);
    ASSERT_EQ(expected.size(), 1u);
    EXPECT_EQ(pointsOf(*kept[0]), pointsOf(*expected[0]));

    // A finer arc tolerance rounds the corners with more points.
    std::vector<std::unique_ptr<Polyline>> coarse;
    ASSERT_TRUE(shape.offset(1, &coarse, PolygonOffsetter::kJoinRound, 0.01f, kKeep));
    ASSERT_EQ(coarse.size(), 1u);
    EXPECT_GT(coarse[0]->getPointCount(), kept[0]->getPointCount());

    // Appends to what out already holds.
    ASSERT_TRUE(shape.offset(-1, &coarse, PolygonOffsetter::kJoinMiter, kKeep, kKeep));
    EXPECT_EQ(coarse.size(), 2u);
}
