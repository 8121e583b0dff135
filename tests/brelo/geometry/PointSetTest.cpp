#include "brelo/geometry/PointSet.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using brelo::Matrix;
using brelo::PointSet;
using brelo::Rectangle;
using brelo::Vector;

namespace {

// Stand-ins for the multi-handle control and its parent: the parent is 200 by 100 and the
// control sits at (10, 20) in it.
struct FakeParent {
    Vector size{200, 100};
    Vector getSize() const { return size; }
};

struct FakeControl {
    FakeParent* parent = nullptr;
    FakeParent* getParent() const { return parent; }
    Vector convertPointToParent(const Vector& p) const { return p + Vector(10, 20); }
};

struct Handle {
    int id = 0;
    Vector position;
};

void expectNearPointSet(const Vector& expected, const Vector& actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-5f);
    EXPECT_NEAR(expected.y, actual.y, 1e-5f);
}

}  // namespace

TEST(PointSetTest, EmptySet) {
    PointSet<Vector> none(nullptr, 0);
    EXPECT_EQ(Rectangle::kStateEmpty, none.getBoundingBox().state);
    EXPECT_TRUE(none.isInside(Rectangle(0, 0, 1, 1)));
    EXPECT_TRUE(none.isInside(Rectangle()));
    EXPECT_TRUE(none.moveInside(Rectangle(0, 0, 1, 1)));
    EXPECT_TRUE(none.getCenter().isNaN());
    none.fitInto(Rectangle(0, 0, 1, 1), Rectangle(0, 0, 1, 1));
    none.clampToBounds(Rectangle(), Rectangle(0, 0, 1, 1));
}

TEST(PointSetTest, BoundsAndFit) {
    std::vector<Vector> points = {{-2, 5}, {3, 5}, {1, 9}};
    PointSet<Vector> set(points.data(), static_cast<int>(points.size()));
    EXPECT_EQ(Rectangle(-2, 5, 5, 4), set.getBoundingBox());
    EXPECT_EQ(1.0f, set.getFitScale(Rectangle(0, 0, 100, 100)));
    EXPECT_EQ(0.5f, set.getFitScale(Rectangle(0, 0, 2.5f, 100)));
    EXPECT_EQ(0.25f, set.getFitScale(Rectangle(0, 0, 2.5f, 1)));
    expectNearPointSet(Vector(2.0f / 3.0f, 19.0f / 3.0f), set.getCenter());

    EXPECT_FALSE(set.isInside(Rectangle(0, 0, 10, 10)));
    EXPECT_TRUE(set.isInside(Rectangle(-2, 5, 5, 4)));
    EXPECT_TRUE(set.isInside(Rectangle::infinite()));
    EXPECT_FALSE(set.isInside(Rectangle()));

    // Already inside the area: untouched even though larger than the bounds.
    set.fitInto(Rectangle(-10, 0, 20, 20), Rectangle(0, 0, 1, 1));
    EXPECT_EQ(Vector(-2, 5), points[0]);

    set.fitInto(Rectangle(0, 0, 1, 1), Rectangle(0, 0, 10, 2));
    // Scaled by 0.5 about the origin, then centred in the bounds.
    EXPECT_EQ(Rectangle(3.75f, 0, 2.5f, 2), set.getBoundingBox());
}

TEST(PointSetTest, MoveInside) {
    std::vector<Vector> points = {{-2, 5}, {3, 5}};
    PointSet<Vector> set(points.data(), 2);
    EXPECT_TRUE(set.moveInside(Rectangle(0, 0, 10, 10)));
    EXPECT_EQ(Vector(0, 5), points[0]);
    EXPECT_EQ(Vector(5, 5), points[1]);

    std::vector<Vector> wide = {{-2, 5}, {12, 5}};
    PointSet<Vector> wideSet(wide.data(), 2);
    EXPECT_FALSE(wideSet.moveInside(Rectangle(0, 0, 10, 10)));
    EXPECT_EQ(Vector(-2, 5), wide[0]);
    EXPECT_EQ(Vector(12, 5), wide[1]);

    std::vector<Vector> low = {{4, 14}, {6, 11}, {5, -1}};
    PointSet<Vector> lowSet(low.data(), 2);
    EXPECT_TRUE(lowSet.moveInside(Rectangle(0, 0, 10, 10)));
    EXPECT_EQ(Vector(4, 10), low[0]);
    EXPECT_EQ(Vector(5, -1), low[2]);
}

TEST(PointSetTest, ClampToBounds) {
    std::vector<Vector> points = {{20, 5}, {-10, 5}, {5, 5}, {15, 25}, {6, 6}};
    PointSet<Vector> set(points.data(), static_cast<int>(points.size()));
    set.clampToBounds(Rectangle(), Rectangle(0, 0, 10, 10));
    EXPECT_EQ(Vector(10, 5), points[0]);
    EXPECT_EQ(Vector(0, 5), points[1]);
    EXPECT_EQ(Vector(5, 5), points[2]);
    EXPECT_EQ(Vector(7.5f, 10), points[3]);
    EXPECT_EQ(Vector(10, 10), points[4]);

    std::vector<Vector> kept = {{20, 5}, {3, 3}};
    PointSet<Vector> keptSet(kept.data(), 2);
    keptSet.clampToBounds(Rectangle(0, 0, 4, 4), Rectangle(0, 0, 10, 10));
    EXPECT_EQ(Vector(10, 5), kept[0]);
    EXPECT_EQ(Vector(3, 3), kept[1]);
    keptSet.clampToBounds(Rectangle::infinite(), Rectangle(0, 0, 1, 1));
    EXPECT_EQ(Vector(10, 5), kept[0]);
}

TEST(PointSetTest, ComponentWiseAndMatrix) {
    std::vector<Vector> points = {{1, 2}, {3, 4}};
    PointSet<Vector> set(points.data(), 2);
    set.multiply(Vector(2, 10));
    EXPECT_EQ(Vector(6, 40), points[1]);
    set.divide(Vector(2, 10));
    EXPECT_EQ(Vector(3, 4), points[1]);
    set.moveToCenter(Rectangle(0, 0, 10, 10));
    EXPECT_EQ(Vector(4, 4), points[0]);
    EXPECT_EQ(Vector(6, 6), points[1]);
    Matrix m;
    m.rotate(90);
    m.translate(1, 0);
    set.transform(m);
    EXPECT_EQ(Vector(-3, 4), points[0]);
}

TEST(PointSetTest, HandlesThroughPointers) {
    Handle a{1, {0.25f, 0.5f}};
    Handle b{2, {0.75f, 0.5f}};
    std::vector<Handle*> handles = {&a, &b};
    PointSet<Handle*> set(handles.data(), 2);
    EXPECT_EQ(Rectangle(0.25f, 0.5f, 0.5f, 0), set.getBoundingBox());

    FakeParent parent;
    FakeControl control{&parent};
    // A drag of (20, -10) in the control moves by (0.1, -0.1) of the parent size.
    set.moveByPointer(&control, {Vector(25, -5), Vector(5, 5)});
    expectNearPointSet(Vector(0.35f, 0.4f), a.position);
    expectNearPointSet(Vector(0.85f, 0.4f), b.position);
    EXPECT_EQ(1, a.id);
}

TEST(PointSetTest, GestureScaleAndRotate) {
    FakeParent parent;
    FakeControl control{&parent};
    std::vector<Vector> points = {{0.25f, 0.5f}, {0.75f, 0.5f}};
    PointSet<Vector> set(points.data(), 2);

    // Unchanged pointers: factor 1.
    set.scaleByPinch(&control, {Vector(0, 0), Vector(0, 0)}, {Vector(10, 0), Vector(10, 0)});
    expectNearPointSet(Vector(0.25f, 0.5f), points[0]);
    // Two pointers coming together: factor 1, no NaN.
    set.scaleByPinch(&control, {Vector(3, 3), Vector(3, 3)}, {Vector(3, 3), Vector(3, 3)});
    expectNearPointSet(Vector(0.75f, 0.5f), points[1]);

    // Parent coordinates: (50, 50) and (150, 50); doubled about (100, 50).
    set.scaleAround(&control, 2, Vector(100, 50), true);
    expectNearPointSet(Vector(0, 0.5f), points[0]);
    expectNearPointSet(Vector(1, 0.5f), points[1]);
    // The same centre given in control coordinates.
    set.scaleAround(&control, 0.5f, Vector(90, 30), false);
    expectNearPointSet(Vector(0.25f, 0.5f), points[0]);

    // A quarter turn about the parent point (100, 50): (50, 50) goes to (100, 0).
    set.rotateAround(&control, 90, Vector(100, 50), true);
    expectNearPointSet(Vector(0.5f, 0), points[0]);
    expectNearPointSet(Vector(0.5f, 1), points[1]);

    // A pinch spreading the pointers from 10 to 20 apart doubles about their former midpoint.
    std::vector<Vector> pinched = {{0.5f, 0.5f}};
    PointSet<Vector> pinchSet(pinched.data(), 1);
    pinchSet.scaleByPinch(&control, {Vector(80, 30), Vector(85, 30)}, {Vector(100, 30), Vector(95, 30)});
    // Former midpoint in the parent: (100, 50); the point (100, 50) stays.
    expectNearPointSet(Vector(0.5f, 0.5f), pinched[0]);

    FakeControl orphan;
    set.moveBy(&orphan, Vector(10, 10));
    set.scaleAround(&orphan, 2, Vector(), true);
    set.rotateAround(static_cast<FakeControl*>(nullptr), 2, Vector(), true);
    expectNearPointSet(Vector(0.5f, 0), points[0]);
}
