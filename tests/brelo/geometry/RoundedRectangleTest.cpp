#include "brelo/geometry/RoundedRectangle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "brelo/geometry/Circle.h"
#include "brelo/geometry/Polyline.h"
#include "brelo/geometry/ThreePointsPolyline.h"
#include "tests/brelo/geometry/PolygonShapes.h"

using brelo::Circle;
using brelo::CurveSubset;
using brelo::Polyline;
using brelo::RoundedRectangle;
using brelo::String;
using brelo::Vector;
using brelo::testing::makeClosedRectangle;

namespace {

void expectOutlinePoint(const Vector& expected, const Vector& actual, float tolerance = 1e-3f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

RoundedRectangle makeCard(bool forward) {
    RoundedRectangle card({0, 0}, {100, 50}, 10.0f);
    card.setStartCornerByDirection({1, 1});
    card.setForward(forward);
    return card;
}

}  // namespace

TEST(RoundedRectangleTest, WalksTheOutline) {
    const RoundedRectangle card = makeCard(true);
    EXPECT_EQ(2, card.getStartCorner());
    expectOutlinePoint({10, 0}, card.getStartPoint());
    EXPECT_EQ(card.getStartPoint(), card.getEndPoint());
    Vector p;
    card.evaluate(0.0f, &p);
    expectOutlinePoint({10, 0}, p);
    card.evaluate(1.0f, &p);
    expectOutlinePoint({10, 0}, p);
    // The first arc, about (90, 10), ends at (100, 10); just past it the next arc starts.
    card.evaluate(0.25f, &p);
    expectOutlinePoint({100, 10}, p);
    card.evaluate(0.2501f, &p);
    expectOutlinePoint({100, 40}, p, 0.05f);
    card.getPointAtPieceParameter(0.0625f, &p);
    expectOutlinePoint({50, 0}, p);
    card.getPointAtPieceParameter(0.1875f, &p);
    expectOutlinePoint({90 + 10 * std::cos(-0.7853982f), 10 + 10 * std::sin(-0.7853982f)}, p);

    const RoundedRectangle backward = makeCard(false);
    expectOutlinePoint({0, 10}, backward.getStartPoint());
    backward.getPointAtPieceParameter(0.0625f, &p);
    expectOutlinePoint({0, 25}, p);

    std::vector<Vector> outline;
    card.getOutlinePoints(16, &outline);
    ASSERT_EQ(17u, outline.size());
    expectOutlinePoint({10, 0}, outline[0]);
    expectOutlinePoint({90, 0}, outline[1]);
    expectOutlinePoint({100, 10}, outline[4]);
    EXPECT_EQ(outline.front(), outline.back());
    outline.clear();
    card.getOutlinePoints(1, &outline);
    EXPECT_EQ(2u, outline.size());

    const RoundedRectangle collapsed;
    outline.clear();
    collapsed.getOutlinePoints(16, &outline);
    ASSERT_EQ(17u, outline.size());
    for (const Vector& q : outline) {
        EXPECT_EQ(Vector(0, 0), q);
    }
}

TEST(RoundedRectangleTest, SettersBoundsAndText) {
    RoundedRectangle shape({1, 2}, {3, 4}, 0.5f);
    EXPECT_TRUE(shape.getIsClosed());
    shape.setSize({-1, 5});
    EXPECT_EQ(Vector(3, 4), shape.getSize());
    shape.setRadius(-3.0f);
    EXPECT_EQ(3.0f, shape.getRadius());
    shape.setRadius(0.5f);
    const String text = shape.toString();
    const std::u32string tail(U", Position=(1,2), Size=(3,4), Radius=0.500)");
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(tail, std::u32string(text.data() + text.size() - tail.size(), tail.size()));
    EXPECT_EQ(String(U"RoundedRectangle"), shape.clone()->getClassName());

    struct Case {
        Vector direction;
        int corner;
    };
    for (const Case& c : std::vector<Case>{{{-1, -1}, 0}, {{1, -1}, 1}, {{1, 1}, 2}, {{-1, 1}, 3}, {{0, 1}, 3},
                                           {{1, 0}, 3}}) {
        shape.setStartCornerByDirection(c.direction);
        EXPECT_EQ(c.corner, shape.getStartCorner());
    }

    RoundedRectangle turned({0, 0}, {100, 50}, 0.0f);
    turned.setAngle(90.0f);
    const brelo::Rectangle box = turned.getBoundingBox();
    EXPECT_NEAR(-50.0f, box.x, 1e-3f);
    EXPECT_NEAR(50.0f, box.width, 1e-3f);
    EXPECT_NEAR(0.0f, box.y, 1e-3f);
    EXPECT_NEAR(100.0f, box.height, 1e-3f);
    const brelo::Rectangle plain = makeCard(true).getBoundingBox();
    EXPECT_NEAR(100.0f, plain.width, 1e-3f);
    EXPECT_NEAR(50.0f, plain.height, 1e-3f);
}

TEST(RoundedRectangleTest, DragBuilderAndHandles) {
    std::vector<Vector> forwardDrag;
    ASSERT_TRUE(RoundedRectangle::makeOutlineFromDrag(16, 0.9f, {Vector(0, 0), Vector(100, 40)}, false, 0.0f, false,
                                                      &forwardDrag));
    ASSERT_EQ(17u, forwardDrag.size());
    // r = 20 (ratio 0.5 of the smaller side), starting at corner 2: (20, 0).
    expectOutlinePoint({20, 0}, forwardDrag[0]);
    std::vector<Vector> backDrag;
    RoundedRectangle::makeOutlineFromDrag(16, 0.9f, {Vector(100, 40), Vector(0, 0)}, false, 0.0f, false, &backDrag);
    // Corner 0, the opposite one: the same rectangle from (80, 40).
    expectOutlinePoint({80, 40}, backDrag[0]);

    std::vector<Vector> handles;
    RoundedRectangle::getBezierHandles(forwardDrag, &handles);
    ASSERT_EQ(32u, handles.size());
    // The first straight edge, from (20, 0) to (80, 0): handles at its thirds.
    expectOutlinePoint({40, 0}, handles[0]);
    expectOutlinePoint({60, 0}, handles[1]);
    handles.assign(3, Vector(1, 1));
    RoundedRectangle::getBezierHandles({{0, 0}, {1, 1}}, &handles);
    EXPECT_EQ(3u, handles.size());
    RoundedRectangle::getBezierHandles({{0, 0}, {1, 0}, {1, 1}, {0, 0}}, &handles);
}

TEST(RoundedRectangleTest, CutsByPolygons) {
    const RoundedRectangle card = makeCard(true);
    std::vector<CurveSubset> out;
    card.cutByCurve(makeClosedRectangle(-10, -10, 200, 100), false, &out);
    ASSERT_EQ(1u, out.size());
    EXPECT_EQ(0.0f, out[0].from.pathParameter);
    out.clear();
    card.cutByPolygon(makeClosedRectangle(300, 300, 400, 400), false, &out);
    EXPECT_TRUE(out.empty());

    // The left half: from the middle of the first edge back around through the left side.
    card.cutByPolygon(makeClosedRectangle(-10, -10, 50, 100), false, &out);
    ASSERT_FALSE(out.empty());
    for (const CurveSubset& piece : out) {
        const float from = piece.from.pathParameter;
        float to = piece.to.pathParameter;
        if (to < from) {
            to += 1.0f;
        }
        Vector mid;
        card.getPointAtPieceParameter(std::fmod((from + to) / 2.0f, 1.0f), &mid);
        EXPECT_LE(mid.x, 50.001f);
    }
    out.clear();
    card.cutByPolygon(Polyline(), false, &out);
    EXPECT_TRUE(out.empty());
}
