#include "brelo/geometry/HalfLine.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "brelo/geometry/HorizontalLine.h"
#include "brelo/geometry/Line.h"
#include "brelo/geometry/Rectangle.h"

using brelo::HalfLine;
using brelo::HorizontalLine;
using brelo::Line;
using brelo::Rectangle;
using brelo::String;
using brelo::Vector;

namespace {

int windingNumber(const Vector& origin, const std::vector<Vector>& polygon) {
    const HalfLine ray(origin, 0.0f);
    int sum = 0;
    for (size_t i = 0; i < polygon.size(); ++i) {
        sum += ray.getCrossingSign(Line(polygon[i], polygon[(i + 1) % polygon.size()]));
    }
    return sum;
}

}  // namespace

TEST(HalfLineTest, CrossingSigns) {
    const HalfLine ray(Vector(0, 0), 0.0f);
    struct Case {
        Vector start;
        Vector end;
        int expected;
    };
    const Case cases[] = {
        {{1, -1}, {1, 1}, 1},  {{1, 1}, {1, -1}, -1}, {{1, 1}, {2, 2}, 0},  {{-1, -1}, {-1, 1}, 0},
        {{1, 0}, {1, 1}, 1},   {{1, -1}, {1, 0}, 0},  {{1, 0}, {1, -1}, 0}, {{1, 1}, {1, 0}, -1},
        {{2, 0}, {3, 0}, 0},   {{-1, 0}, {1, 0}, -1}, {{1, 0}, {-1, 0}, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, ray.getCrossingSign(Line(c.start, c.end)))
            << c.start.toString().toUtf8() << " " << c.end.toString().toUtf8();
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(0, ray.getCrossingSign(Line(Vector(nan, 1), Vector(1, -1))));
}

TEST(HalfLineTest, SumsOverPolygonsAreWindingNumbersEvenThroughVertices) {
    // The ray from the centre passes through the vertex (2, 0).
    const std::vector<Vector> diamond{{2, 0}, {0, 2}, {-2, 0}, {0, -2}};
    EXPECT_EQ(1, windingNumber(Vector(0, 0), diamond));
    EXPECT_EQ(0, windingNumber(Vector(-5, 0), diamond));
    EXPECT_EQ(0, windingNumber(Vector(5, 0), diamond));
    const std::vector<Vector> clockwise{{0, -2}, {-2, 0}, {0, 2}, {2, 0}};
    EXPECT_EQ(-1, windingNumber(Vector(0, 0), clockwise));
    const std::vector<Vector> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    EXPECT_EQ(1, windingNumber(Vector(5, 5), square));
    EXPECT_EQ(1, windingNumber(Vector(5, 0), square) + windingNumber(Vector(5, 10), square));
}

TEST(HalfLineTest, ClippingToARectangle) {
    const Rectangle rect(0, 0, 10, 10);
    struct Case {
        const char* name;
        Vector origin;
        float angle;
        bool hits;
        Vector start;
        Vector end;
    };
    const Case cases[] = {
        {"inside", {5, 5}, 0, true, {5, 5}, {10, 5}},
        {"outside towards", {-5, 5}, 0, true, {0, 5}, {10, 5}},
        {"outside from the right", {15, 5}, 180, true, {10, 5}, {0, 5}},
        {"outside away", {-5, 5}, 180, false, {}, {}},
        {"missing", {-5, 20}, 0, false, {}, {}},
        {"diagonal through two corners", {-5, -5}, 45, true, {0, 0}, {10, 10}},
        {"inside to a corner", {5, 5}, 225, true, {5, 5}, {0, 0}},
        {"along the top side", {5, 0}, 0, false, {}, {}},
        {"downwards inside", {3, 4}, 90, true, {3, 4}, {3, 10}},
    };
    for (const Case& c : cases) {
        Line out(Vector(-99, -99), Vector(-99, -99));
        const bool hits = HalfLine(c.origin, c.angle).getSegmentInRectangle(rect, &out);
        EXPECT_EQ(c.hits, hits) << c.name;
        if (c.hits) {
            EXPECT_NEAR(c.start.x, out.getStartPoint().x, 1e-4f) << c.name;
            EXPECT_NEAR(c.start.y, out.getStartPoint().y, 1e-4f) << c.name;
            EXPECT_NEAR(c.end.x, out.getEndPoint().x, 1e-4f) << c.name;
            EXPECT_NEAR(c.end.y, out.getEndPoint().y, 1e-4f) << c.name;
        } else {
            EXPECT_EQ(Vector(-99, -99), out.getStartPoint()) << c.name;
        }
    }
    // Corners are exact, not merely close.
    Line out;
    ASSERT_TRUE(HalfLine(Vector(-5, -5), 45).getSegmentInRectangle(rect, &out));
    EXPECT_EQ(Vector(0, 0), out.getStartPoint());
    EXPECT_EQ(Vector(10, 10), out.getEndPoint());
    EXPECT_FALSE(HalfLine(Vector(5, 5), 0).getSegmentInRectangle(Rectangle(), &out));
}

TEST(HalfLineTest, TextForms) {
    EXPECT_EQ(String("HalfLine(start=(1,2), angle=30)"), HalfLine(Vector(1, 2), 30).toString());
    EXPECT_EQ("HalfLine(start=(1,2), angle=30)", HalfLine(Vector(1, 2), 30).toStdString());
    EXPECT_EQ(String("HorizontalLine(y=2.5)"), HorizontalLine(2.5f).toString());
}
