#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "brelo/geometry/Matrix2.h"
#include "brelo/geometry/Matrix4.h"
#include "brelo/geometry/Quaternion.h"
#include "brelo/geometry/TransformedRectangle.h"

using brelo::Matrix2;
using brelo::Matrix4;
using brelo::Quaternion;
using brelo::Rectangle;
using brelo::TransformedRectangle;
using brelo::Vector;
using brelo::Vector4;

namespace {

void expectMatrix2(const Matrix2& m, float m00, float m01, float m10, float m11) {
    EXPECT_EQ(m00, m.m00);
    EXPECT_EQ(m01, m.m01);
    EXPECT_EQ(m10, m.m10);
    EXPECT_EQ(m11, m.m11);
}

Matrix4 randomMatrix(std::mt19937& random) {
    std::uniform_real_distribution<float> value(-5, 5);
    Matrix4 m;
    for (float& element : m.m) {
        element = value(random);
    }
    return m;
}

}  // namespace

TEST(Matrix2Test, QuarterTurnsAreExact) {
    struct Case {
        float degrees;
        float m00, m01, m10, m11;
    };
    const Case cases[] = {
        {90, 0, -1, 1, 0}, {180, -1, 0, 0, -1}, {270, 0, 1, -1, 0}, {-90, 0, 1, -1, 0},
        {0, 1, 0, 0, 1},   {360, 1, 0, 0, 1},   {450, 0, -1, 1, 0},
    };
    for (const Case& c : cases) {
        Matrix2 m;
        m.rotate(c.degrees);
        expectMatrix2(m, c.m00, c.m01, c.m10, c.m11);
    }
    Matrix2 turned;
    turned.rotate(30);
    const Vector p = turned.transformPoint(Vector(1, 0));
    EXPECT_FLOAT_EQ(std::sqrt(3.0f) / 2, p.x);
    EXPECT_FLOAT_EQ(0.5f, p.y);
}

TEST(Matrix2Test, RotateAndScaleMultiplyOnTheLeft) {
    Matrix2 m(1, 2, 3, 4);
    m.scale(2, -1);
    expectMatrix2(m, 2, 4, -3, -4);
    m.rotate(90);
    expectMatrix2(m, 3, 4, 2, 4);
    m.setIdentity();
    expectMatrix2(m, 1, 0, 0, 1);
}

TEST(Matrix2Test, Inverse) {
    expectMatrix2(Matrix2(1, 2, 2, 4).getInverse(), 1, 2, 2, 4);
    expectMatrix2(Matrix2(2, 0, 0, 4).getInverse(), 0.5f, 0, 0, 0.25f);
    const Matrix2 m(3, 1, 2, 5);
    const Vector p(7, -2);
    const Vector back = m.getInverse().transformPoint(m.transformPoint(p));
    EXPECT_FLOAT_EQ(p.x, back.x);
    EXPECT_FLOAT_EQ(p.y, back.y);
}

TEST(Matrix4Test, ElementsAndProducts) {
    const Matrix4 a(1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    EXPECT_EQ(4.0f, a.get(0, 3));
    EXPECT_EQ(13.0f, a.get(3, 0));
    EXPECT_FALSE(a.isIdentity());
    EXPECT_TRUE(Matrix4().isIdentity());
    EXPECT_TRUE(Matrix4(9, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16).isIdentity());

    const Matrix4 b = a.multiply(Matrix4());
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(a.m[i], b.m[i]);
    }
    const Matrix4 square = a.multiply(a);
    EXPECT_EQ(90.0f, square.get(0, 0));
    EXPECT_EQ(600.0f, square.get(3, 3));
    Matrix4 c = a;
    c *= a;
    EXPECT_EQ(square.get(1, 2), c.get(1, 2));

    const Vector4 v = a.transform(Vector4(1, 0, 0, 1));
    EXPECT_EQ(5.0f, v.x);
    EXPECT_EQ(29.0f, v.w);

    const Matrix4 t = a.getTransposed();
    EXPECT_EQ(a.get(1, 3), t.get(3, 1));
    Matrix4 u = a;
    u.transpose();
    u.transpose();
    EXPECT_EQ(a.get(2, 1), u.get(2, 1));
    u.set(2, 1, -1);
    EXPECT_EQ(-1.0f, u.m[9]);
}

TEST(Matrix4Test, TranslateAndScaleActOnPoints) {
    Matrix4 m;
    m.scale(2, 3, 4);
    m.translate(10, 20, 30);
    const Vector4 p = m.transform(Vector4(1, 1, 1, 1));
    EXPECT_EQ(12.0f, p.x);
    EXPECT_EQ(23.0f, p.y);
    EXPECT_EQ(34.0f, p.z);
    EXPECT_EQ(1.0f, p.w);

    const Matrix4 fromValue(Quaternion(4, 5, 6, 7));
    const Vector4 q = fromValue.transform(Vector4(1, 1, 1, 1));
    EXPECT_EQ(6.0f, q.x);
    EXPECT_EQ(7.0f, q.y);
    EXPECT_EQ(8.0f, q.z);
}

TEST(Matrix4Test, Inverse) {
    const Matrix4 diagonal(1, 2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 1);
    Matrix4 untouched(1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7);
    EXPECT_TRUE(diagonal.getInverse(nullptr));
    Matrix4 inverse;
    ASSERT_TRUE(diagonal.getInverse(&inverse));
    EXPECT_EQ(0.5f, inverse.get(0, 0));
    EXPECT_EQ(0.25f, inverse.get(1, 1));
    EXPECT_EQ(0.125f, inverse.get(2, 2));

    Matrix4 zeroRow;
    zeroRow.set(2, 2, 0);
    EXPECT_FALSE(zeroRow.getInverse(&untouched));
    EXPECT_FALSE(zeroRow.getInverse(nullptr));
    EXPECT_EQ(7.0f, untouched.get(0, 0));

    EXPECT_EQ(-3.0f, Matrix4(1, 1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1).getCofactor(0, 1));

    std::mt19937 random(5);
    for (int round = 0; round < 50; ++round) {
        const Matrix4 m = randomMatrix(random);
        Matrix4 mInverse;
        if (!m.getInverse(&mInverse)) {
            continue;
        }
        const Matrix4 product = m.multiply(mInverse);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                EXPECT_NEAR(r == c ? 1.0f : 0.0f, product.get(r, c), 2e-3f);
            }
        }
    }
}

TEST(Matrix4Test, Frustum) {
    Matrix4 m;
    ASSERT_TRUE(m.setFrustum(-0.5f, 0.5f, 0.5f, -0.5f, 1, 5));
    EXPECT_EQ(2.0f, m.get(0, 0));
    EXPECT_EQ(-2.0f, m.get(1, 1));
    EXPECT_EQ(-1.5f, m.get(2, 2));
    EXPECT_EQ(-2.5f, m.get(2, 3));
    EXPECT_EQ(-1.0f, m.get(3, 2));
    EXPECT_EQ(0.0f, m.get(0, 2));
    EXPECT_EQ(0.0f, m.get(1, 2));
    EXPECT_EQ(0.0f, m.get(3, 3));

    Matrix4 kept;
    EXPECT_FALSE(kept.setFrustum(1, 1, 0, 1, 1, 5));
    EXPECT_FALSE(kept.setFrustum(0, 1, 2, 2, 1, 5));
    EXPECT_FALSE(kept.setFrustum(0, 1, 0, 1, 3, 3));
    EXPECT_TRUE(kept.isIdentity());

    Matrix4 infinite;
    ASSERT_TRUE(infinite.setInfiniteFrustum(-1, 3, 0, 2, 2));
    EXPECT_EQ(1.0f, infinite.get(0, 0));
    EXPECT_EQ(0.5f, infinite.get(0, 2));
    EXPECT_EQ(2.0f, infinite.get(1, 1));
    EXPECT_EQ(1.0f, infinite.get(1, 2));
    EXPECT_EQ(-1.0f, infinite.get(2, 2));
    EXPECT_EQ(-4.0f, infinite.get(2, 3));
    EXPECT_TRUE(Matrix4().setInfiniteFrustum(0, 1, 0, 1, 0));
    EXPECT_FALSE(Matrix4().setInfiniteFrustum(0, 0, 0, 1, 2));
}

TEST(TransformedRectangleTest, CornersAndEdges) {
    TransformedRectangle r;
    EXPECT_EQ(Rectangle::kStateEmpty, r.rect.state);
    EXPECT_FALSE(r.inverseDirty);
    r.set(Vector(1, 2), Vector(-3, 4));
    EXPECT_TRUE(r.inverseDirty);
    EXPECT_EQ(Vector(-2, 2), r.getTransformedCorner(0));
    r.transform.rotate(90);
    EXPECT_EQ(Vector(-2, -2), r.getTransformedCorner(0));
    EXPECT_EQ(Vector(-6, 1), r.getTransformedCorner(3));
    Vector a;
    Vector b;
    r.getEdgeVectors(&a, &b);
    EXPECT_EQ(Vector(0, 3), a);
    EXPECT_EQ(Vector(-4, 0), b);
}

TEST(TransformedRectangleTest, ScaleAlongAngle) {
    TransformedRectangle r;
    r.set(Vector(0, 0), Vector(1, 1));
    r.inverseDirty = false;
    r.scaleAlongAngle(90, 3);
    EXPECT_TRUE(r.inverseDirty);
    // Scaled along (sin 90, cos 90) = (1, 0).
    expectMatrix2(r.transform, 3, 0, 0, 1);

    TransformedRectangle diagonal;
    diagonal.scaleAlongAngle(45, 2);
    const Vector along = diagonal.transform.transformPoint(Vector(1, 1));
    EXPECT_NEAR(2.0f, along.x, 1e-6f);
    EXPECT_NEAR(2.0f, along.y, 1e-6f);
    const Vector across = diagonal.transform.transformPoint(Vector(1, -1));
    EXPECT_NEAR(1.0f, across.x, 1e-6f);
    EXPECT_NEAR(-1.0f, across.y, 1e-6f);
}

TEST(TransformedRectangleTest, UnionWith) {
    TransformedRectangle other;
    other.set(Vector(0, 0), Vector(2, 1));
    other.transform.rotate(90);

    TransformedRectangle empty;
    empty.unionWith(Vector(5, 5), other);
    EXPECT_EQ(other.rect, empty.rect);
    EXPECT_EQ(other.transform.m01, empty.transform.m01);
    EXPECT_TRUE(empty.inverseDirty);

    TransformedRectangle box;
    box.set(Vector(0, 0), Vector(1, 1));
    const TransformedRectangle before = box;
    box.unionWith(Vector(1, 1), TransformedRectangle());
    EXPECT_EQ(before.rect, box.rect);
    EXPECT_TRUE(box.inverseDirty);

    // Local frame scaled by 2 along x: outer points come back halved.
    box.transform.scale(2, 1);
    box.unionWith(Vector(10, 0), other);
    EXPECT_FALSE(box.inverseDirty);
    EXPECT_EQ(Rectangle(0, 0, 5, 2), box.rect);
    EXPECT_EQ(0.5f, box.inverse.m00);
}
