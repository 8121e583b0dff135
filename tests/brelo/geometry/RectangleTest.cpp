#include "brelo/geometry/Rectangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "brelo/geometry/Line.h"

using brelo::Rectangle;
using brelo::Vector;

namespace {

Rectangle empty() { return Rectangle(); }
Rectangle infinite() { return Rectangle::infinite(); }

// Field-by-field view so that failures print readable values and -0 shows.
std::string fields(const Rectangle& r) { return r.toString().toUtf8(); }

void expectRect(const Rectangle& actual, float x, float y, float width, float height) {
    EXPECT_EQ(Rectangle::kStateNormal, actual.state) << fields(actual);
    EXPECT_EQ(x, actual.x) << fields(actual);
    EXPECT_EQ(y, actual.y) << fields(actual);
    EXPECT_EQ(width, actual.width) << fields(actual);
    EXPECT_EQ(height, actual.height) << fields(actual);
}

void expectEmptyZeros(const Rectangle& actual) {
    EXPECT_EQ(Rectangle::kStateEmpty, actual.state);
    EXPECT_EQ(0.0f, actual.x);
    EXPECT_EQ(0.0f, actual.y);
    EXPECT_EQ(0.0f, actual.width);
    EXPECT_EQ(0.0f, actual.height);
}

}  // namespace

TEST(RectangleTest, ConstructionAndCopiesNormalise) {
    expectRect(Rectangle(Vector(5, 6), Vector(-3, -4)), 2, 2, 3, 4);
    expectRect(Rectangle(1, 2, 3, 4), 1, 2, 3, 4);

    Rectangle raw;
    raw.state = Rectangle::kStateNormal;
    raw.x = 5;
    raw.width = -3;
    raw.y = 1;
    raw.height = 2;
    const Rectangle copy(raw);
    expectRect(copy, 2, 1, 3, 2);
    Rectangle assigned;
    assigned = raw;
    expectRect(assigned, 2, 1, 3, 2);

    // Only a normal rectangle is normalised.
    Rectangle odd = raw;
    raw.state = 7;
    odd = raw;
    EXPECT_EQ(-3.0f, odd.width);

    Rectangle sized(10, 10, 1, 1);
    sized.setSize(Vector(-4, 5));
    expectRect(sized, 6, 10, 4, 5);
    sized.set(Vector(1, 1), Vector(2, 2));
    expectRect(sized, 1, 1, 2, 2);
}

TEST(RectangleTest, Equality) {
    EXPECT_EQ(Rectangle(1, 2, 3, 4), Rectangle(Vector(4, 6), Vector(-3, -4)));
    EXPECT_NE(Rectangle(1, 2, 3, 4), Rectangle(1, 2, 3, 5));
    EXPECT_NE(Rectangle(0, 0, 0, 0), empty());
    Rectangle otherInfinite = infinite();
    otherInfinite.x = 3;
    EXPECT_EQ(infinite(), otherInfinite);
}

TEST(RectangleTest, Containment) {
    const Rectangle r(0, 0, 10, 10);
    EXPECT_TRUE(r.containsPoint(Vector(10, 10)));
    EXPECT_TRUE(r.containsPoint(Vector(0, 5)));
    EXPECT_FALSE(r.containsPoint(Vector(10.001f, 5)));
    EXPECT_FALSE(r.containsPoint(Vector(NAN, 5)));
    EXPECT_FALSE(empty().containsPoint(Vector(0, 0)));
    EXPECT_TRUE(infinite().containsPoint(Vector(1e30f, -1e30f)));

    struct Case {
        Rectangle receiver;
        Rectangle other;
        bool expected;
    };
    const Case cases[] = {
        {empty(), empty(), true},
        {empty(), r, false},
        {r, empty(), true},
        {infinite(), infinite(), true},
        {r, infinite(), false},
        {empty(), infinite(), false},
        {infinite(), r, true},
        {r, Rectangle(0, 0, 10, 10), true},
        {r, Rectangle(2, 2, 3, 3), true},
        {r, Rectangle(8, 8, 3, 1), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.expected, c.receiver.containsRectangle(c.other))
            << fields(c.receiver) << " contains " << fields(c.other);
    }
}

TEST(RectangleTest, IntersectionRules) {
    const Rectangle a(0, 0, 10, 10);
    const Rectangle touching(10, 0, 5, 5);
    EXPECT_FALSE(a.intersects(touching));
    expectEmptyZeros(a.getIntersection(touching));
    expectRect(a.getIntersectionIncludingEdges(touching), 10, 0, 0, 5);
    expectRect(a.getIntersection(Rectangle(5, -5, 10, 10)), 5, 0, 5, 5);
    EXPECT_TRUE(a.intersects(Rectangle(5, -5, 10, 10)));
    EXPECT_FALSE(a.intersects(empty()));
    EXPECT_TRUE(a.intersects(infinite()));
    EXPECT_FALSE(infinite().intersects(empty()));

    EXPECT_EQ(a, a.getIntersection(infinite()));
    EXPECT_EQ(a, infinite().getIntersection(a));
    EXPECT_EQ(empty(), empty().getIntersection(infinite()));
    EXPECT_EQ(empty(), a.getIntersection(empty()));
    expectEmptyZeros(a.getIntersectionIncludingEdges(Rectangle(10.5f, 0, 1, 1)));

    Rectangle inPlace = a;
    inPlace.intersectWith(touching);
    expectEmptyZeros(inPlace);
    inPlace = a;
    inPlace.intersectWithIncludingEdges(touching);
    expectRect(inPlace, 10, 0, 0, 5);
    inPlace = a;
    inPlace.intersectWith(infinite());
    EXPECT_EQ(a, inPlace);
    inPlace = infinite();
    inPlace.intersectWith(a);
    EXPECT_EQ(a, inPlace);
    inPlace = a;
    inPlace.intersectWith(empty());
    EXPECT_EQ(empty(), inPlace);
    inPlace = empty();
    inPlace.intersectWith(a);
    EXPECT_EQ(empty(), inPlace);
}

TEST(RectangleTest, UnionRules) {
    const Rectangle a(0, 0, 10, 10);
    expectRect(a.getUnion(Rectangle(-5, 20, 1, 1)), -5, 0, 15, 21);
    EXPECT_EQ(a, empty().getUnion(a));
    EXPECT_EQ(a, a.getUnion(empty()));
    EXPECT_EQ(infinite(), a.getUnion(infinite()));
    EXPECT_EQ(infinite(), infinite().getUnion(a));

    Rectangle r = empty();
    r.unionWith(a);
    EXPECT_EQ(a, r);
    r.unionWith(infinite());
    EXPECT_EQ(infinite(), r);
    r.unionWith(a);
    EXPECT_EQ(infinite(), r);
    r = a;
    r.unionWith(empty());
    EXPECT_EQ(a, r);

    Rectangle bounds;
    bounds.unionWithPoint(Vector(3, 4));
    expectRect(bounds, 3, 4, 0, 0);
    bounds.unionWithPoint(Vector(-1, 6));
    expectRect(bounds, -1, 4, 4, 2);
    Rectangle everything = infinite();
    everything.unionWithPoint(Vector(1, 1));
    EXPECT_EQ(Rectangle::kStateInfinite, everything.state);
}

TEST(RectangleTest, BoundsOfRandomPointsHoldEveryPoint) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-1000, 1000);
    for (int round = 0; round < 50; ++round) {
        Rectangle bounds;
        std::vector<Vector> points;
        for (int i = 0; i < 20; ++i) {
            // Whole numbers keep x + width exact, so containment is not blurred by rounding.
            points.emplace_back(std::floor(coordinate(random)), std::floor(coordinate(random)));
            bounds.unionWithPoint(points.back());
        }
        for (const Vector& p : points) {
            EXPECT_TRUE(bounds.containsPoint(p));
        }
        // Every edge is touched by some point: the box is the tightest one.
        bool left = false, right = false, top = false, bottom = false;
        for (const Vector& p : points) {
            left |= p.x == bounds.x;
            right |= p.x == bounds.x + bounds.width;
            top |= p.y == bounds.y;
            bottom |= p.y == bounds.y + bounds.height;
        }
        EXPECT_TRUE(left && top);
        EXPECT_TRUE(right || bounds.width > 0);
        EXPECT_TRUE(bottom || bounds.height > 0);
    }
}

TEST(RectangleTest, CornersAndVertices) {
    const Rectangle r(1, 2, 3, 4);
    const Vector corners[] = {{1, 2}, {4, 2}, {1, 6}, {4, 6}};
    const Vector vertices[] = {{1, 2}, {4, 2}, {4, 6}, {1, 6}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i], r.getCornerPoint(i));
        EXPECT_EQ(vertices[i], r.getVertex(i));
    }
    EXPECT_EQ(r.getCornerPoint(3), r.getVertex(2));
    EXPECT_EQ(Vector(4, 6), r.getCornerPoint(9));
    EXPECT_EQ(Vector(4, 6), r.getCornerPoint(-1));
    EXPECT_EQ(Vector(4, 6), r.getVertex(4));
}

TEST(RectangleTest, AspectSizes) {
    const Rectangle r(10, 20, 100, 50);
    EXPECT_EQ(Vector(50, 50), r.getAspectFitSize(Vector(1, 1)));
    EXPECT_EQ(Vector(100, 25), r.getAspectFitSize(Vector(4, 1)));
    EXPECT_EQ(Vector(0, 50), r.getAspectFitSize(Vector(0, 3)));
    EXPECT_EQ(Vector(100, 0), r.getAspectFitSize(Vector(3, 0)));

    Vector origin;
    EXPECT_EQ(Vector(100, 100), r.getAspectFillSize(Vector(1, 1), &origin));
    EXPECT_EQ(Vector(10, -5), origin);
    EXPECT_EQ(Vector(200, 50), r.getAspectFillSize(Vector(4, 1), &origin));
    EXPECT_EQ(Vector(-40, 20), origin);
    EXPECT_EQ(Vector(200, 50), r.getAspectFillSize(Vector(4, 1), nullptr));
}

TEST(RectangleTest, InsetAndFitOffset) {
    const Rectangle r(0, 0, 10, 10);
    expectRect(r.getInset(2, 3, 1, 1), 2, 1, 5, 8);
    expectEmptyZeros(r.getInset(6, 6, 0, 0));
    expectRect(r.getInset(5, 5, 5, 5), 5, 5, 0, 0);

    const Rectangle frame(0, 0, 100, 100);
    EXPECT_EQ(Vector(-10, 0), frame.getFitOffset(Rectangle(90, 10, 20, 20)));
    EXPECT_EQ(Vector(5, -1), frame.getFitOffset(Rectangle(-5, 81, 10, 20)));
    // Wider than the frame: the smaller of the two edge differences, near edge on a tie.
    EXPECT_EQ(Vector(10, 0), frame.getFitOffset(Rectangle(-10, 0, 120, 100)));
    EXPECT_EQ(Vector(20, 0), frame.getFitOffset(Rectangle(-20, 0, 150, 100)));
    EXPECT_EQ(Vector(-20, 0), frame.getFitOffset(Rectangle(-30, 0, 150, 100)));
    EXPECT_EQ(Vector(0, 0), frame.getFitOffset(infinite()));
    EXPECT_EQ(Vector(0, 0), empty().getFitOffset(Rectangle(200, 0, 1, 1)));
}

TEST(RectangleTest, Text) {
    EXPECT_EQ("Rect((1,2), (3,4))", Rectangle(1, 2, 3, 4).toString().toUtf8());
    EXPECT_EQ("Rect(empty: (0,0), (0,0))", empty().toString().toUtf8());
    Rectangle universe;
    universe.state = Rectangle::kStateInfinite;
    EXPECT_EQ("Rect(universe: (0,0), (0,0))", universe.toString().toUtf8());
    Rectangle odd(0.5f, 0, 1, 1);
    odd.state = 7;
    EXPECT_EQ("Rect(unknown(7): (0.5,0), (1,1))", odd.toString().toUtf8());
}

TEST(RectangleTest, ExpandAndRound) {
    Rectangle r(0, 0, 10, 10);
    r.expand(-6);
    EXPECT_EQ(6.0f, r.x);
    EXPECT_EQ(6.0f, r.y);
    EXPECT_EQ(-2.0f, r.width);
    EXPECT_EQ(-2.0f, r.height);

    r = Rectangle(0, 0, 10, 10);
    r.expand(Vector(1, 2));
    expectRect(r, -1, -2, 12, 14);

    Rectangle gone;
    gone.x = 4;
    gone.width = 3;
    gone.expand(5);
    expectEmptyZeros(gone);
    Rectangle everything = infinite();
    everything.expand(5);
    EXPECT_EQ(-INFINITY, everything.x);

    Rectangle rounded(0.5f, 1.2f, 2, 2);
    rounded.roundOut();
    expectRect(rounded, 0, 1, 3, 3);
    Rectangle negative(-1.5f, -0.25f, 1, 0.5f);
    negative.roundOut();
    expectRect(negative, -2, -1, 2, 2);
}

TEST(RectangleTest, ClampPoint) {
    const Rectangle r(0, 0, 10, 5);
    Vector p(-3, 9);
    r.clampPoint(&p);
    EXPECT_EQ(Vector(0, 5), p);
    Vector q(-3, 9);
    empty().clampPoint(&q);
    EXPECT_EQ(Vector(-3, 9), q);
    r.clampPoint(nullptr);
}

TEST(RectangleTest, FlipsAndTranspose) {
    Rectangle r(10, 5, 20, 10);
    r.flipHorizontally(100);
    expectRect(r, 70, 5, 20, 10);
    r.flipVertically(50);
    expectRect(r, 70, 35, 20, 10);
    r.transpose();
    expectRect(r, 35, 70, 10, 20);
    Rectangle nothing;
    nothing.flipHorizontally(100);
    EXPECT_EQ(0.0f, nothing.x);
}

TEST(RectangleTest, QuarterTurnsKeepTheRectangleOnTheImage) {
    // A 100 by 50 image; frameSize is the size after the turn.
    struct Case {
        Vector frameSize;
        int turns;
        Rectangle expected;
    };
    const Case cases[] = {
        {{50, 100}, 1, {35, 10, 10, 20}},
        {{100, 50}, 2, {70, 35, 20, 10}},
        {{50, 100}, 3, {5, 70, 10, 20}},
        {{100, 50}, 0, {10, 5, 20, 10}},
        {{100, 50}, 4, {10, 5, 20, 10}},
        {{100, 50}, -1, {10, 5, 20, 10}},
    };
    for (const Case& c : cases) {
        Rectangle r(10, 5, 20, 10);
        r.rotateQuarterTurns(c.frameSize, c.turns);
        EXPECT_EQ(c.expected, r) << c.turns << " " << fields(r);
    }

    // Turning back the other way restores the rectangle.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 100; ++i) {
        const float left = std::floor(unit(random) * 60);
        const float top = std::floor(unit(random) * 30);
        const Rectangle original(left, top, std::floor(unit(random) * (100 - left)),
                                 std::floor(unit(random) * (50 - top)));
        Rectangle r = original;
        r.rotateQuarterTurns(Vector(50, 100), 1);
        EXPECT_TRUE(Rectangle(0, 0, 50, 100).containsRectangle(r));
        r.rotateQuarterTurns(Vector(100, 50), 3);
        EXPECT_EQ(original, r);
    }
}

TEST(RectangleTest, LineCrossings) {
    const Rectangle r(0, 0, 10, 10);
    float maxT = -7;
    float minT = -7;
    EXPECT_EQ(2, r.getLineCrossings(brelo::Line(Vector(-5, 5), Vector(15, 5)), &maxT, &minT));
    EXPECT_EQ(0.75f, maxT);
    EXPECT_EQ(0.25f, minT);

    // Through two corners: each corner is met by two edges at the same t.
    EXPECT_EQ(2, r.getLineCrossings(brelo::Line(Vector(-5, -5), Vector(5, 5)), &maxT, &minT));
    EXPECT_EQ(1.5f, maxT);
    EXPECT_EQ(0.5f, minT);

    maxT = -7;
    minT = -7;
    EXPECT_EQ(1, r.getLineCrossings(brelo::Line(Vector(-1, 1), Vector(1, -1)), &maxT, &minT));
    EXPECT_EQ(0.5f, maxT);
    EXPECT_EQ(-7.0f, minT);

    maxT = -7;
    EXPECT_EQ(0, r.getLineCrossings(brelo::Line(Vector(20, 0), Vector(20, 1)), &maxT, &minT));
    EXPECT_EQ(-7.0f, maxT);
    EXPECT_EQ(2, r.getLineCrossings(brelo::Line(Vector(3, -1), Vector(4, 11)), nullptr, nullptr));
    EXPECT_EQ(0, r.getLineCrossings(brelo::Line(Vector(NAN, 0), Vector(1, 1)), &maxT, &minT));
}

TEST(RectangleClipSegmentTest, KeepsThePartInsideEdgesIncluded) {
    const Rectangle box(10.0f, 10.0f, 20.0f, 20.0f);
    struct Case {
        Vector a;
        Vector b;
        int result;
        float t0;
        float t1;
    };
    const Case cases[] = {
        {{0.0f, 20.0f}, {40.0f, 20.0f}, 2, 0.25f, 0.75f},   // across
        {{15.0f, 15.0f}, {25.0f, 25.0f}, 2, 0.0f, 1.0f},    // inside
        {{0.0f, 10.0f}, {40.0f, 10.0f}, 2, 0.25f, 0.75f},   // along the top edge
        {{0.0f, 0.0f}, {40.0f, 0.0f}, 0, 0.0f, 0.0f},       // above
        {{40.0f, 20.0f}, {0.0f, 20.0f}, 2, 0.25f, 0.75f},   // backwards
        {{0.0f, 0.0f}, {10.0f, 10.0f}, 2, 1.0f, 1.0f},      // touching a corner
    };
    for (const Case& c : cases) {
        float t0 = -1.0f;
        float t1 = -1.0f;
        EXPECT_EQ(box.clipSegment(c.a, c.b, &t0, &t1), c.result);
        if (c.result == 2) {
            EXPECT_FLOAT_EQ(t0, c.t0);
            EXPECT_FLOAT_EQ(t1, c.t1);
        }
    }
    EXPECT_EQ(Rectangle().clipSegment({0.0f, 0.0f}, {1.0f, 1.0f}, nullptr, nullptr), 0);
    float t1 = 0.0f;
    EXPECT_EQ(Rectangle::infinite().clipSegment({0.0f, 0.0f}, {1.0f, 1.0f}, nullptr, &t1), 2);
    EXPECT_FLOAT_EQ(t1, 1.0f);
}
