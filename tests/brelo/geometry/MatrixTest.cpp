#include "brelo/geometry/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/geometry/Vector4.h"

using brelo::Matrix;
using brelo::MatrixStack;
using brelo::MatrixStackScope;
using brelo::Vector;
using brelo::Vector3;
using brelo::Vector4;

namespace {

void expectNearMatrix(const Vector& expected, const Vector& actual, float tolerance = 1e-4f) {
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
}

Matrix rotated(float degrees) {
    Matrix m;
    m.rotate(degrees);
    return m;
}

}  // namespace

TEST(MatrixTest, QuarterTurnsAreExact) {
    const Matrix quarter = rotated(90);
    EXPECT_EQ(Matrix(0, -1, 0, 1, 0, 0, 0, 0, 1), quarter);
    EXPECT_EQ(rotated(270), rotated(-90));
    EXPECT_EQ(quarter, rotated(450));
    EXPECT_EQ(Matrix(), rotated(360));
    EXPECT_EQ(Matrix(), rotated(-360));
    EXPECT_EQ(Matrix(), rotated(-1e-7f));
    EXPECT_EQ(Matrix(-1, 0, 0, 0, -1, 0, 0, 0, 1), rotated(180));

    Matrix turned;
    for (int i = 0; i < 4; ++i) {
        turned.rotate(90);
    }
    EXPECT_TRUE(turned.isIdentity());

    Matrix pure;
    pure.setRotation(-90);
    EXPECT_EQ(Matrix(0, 1, 0, -1, 0, 0, 0, 0, 1), pure);
    pure.setRotation(90);
    EXPECT_EQ(quarter, pure);
}

TEST(MatrixTest, GeneralRotationUsesTheNormalisedAngle) {
    const Matrix m = rotated(45);
    EXPECT_FLOAT_EQ(std::cos(45 * 3.1415927f / 180), m.m00);
    EXPECT_FLOAT_EQ(-std::sin(45 * 3.1415927f / 180), m.m01);
    const Matrix negative = rotated(-45);
    const Matrix positive = rotated(315);
    EXPECT_EQ(positive, negative);
    expectNearMatrix(Vector(0, 1), rotated(30).multiply(rotated(60)).transformPoint(Vector(1, 0)));
}

TEST(MatrixTest, LeftMultiplicationsActInCallOrder) {
    Matrix m;
    m.scale(2, 3);
    m.rotate(90);
    m.translate(10, 20);
    // (1, 1) scaled to (2, 3), turned to (-3, 2), moved to (7, 22).
    EXPECT_EQ(Vector(7, 22), m.transformPoint(Vector(1, 1)));
    EXPECT_EQ(Vector(7, 22), Vector(1, 1).getTransformed(m));
    Vector p(1, 1);
    p.transform(m);
    EXPECT_EQ(Vector(7, 22), p);

    Matrix t;
    t.setTranslation(5, -5);
    EXPECT_TRUE(t.isTranslationOnly());
    EXPECT_TRUE(t.isAxisAligned());
    Matrix s;
    s.setScale(2, 4);
    EXPECT_EQ(Matrix(2, 0, 0, 0, 4, 0, 0, 0, 1), s);
    EXPECT_FALSE(s.isTranslationOnly());
    EXPECT_TRUE(s.isAxisAligned());
    EXPECT_FALSE(rotated(30).isAxisAligned());
    // this x other applies other first.
    EXPECT_EQ(Vector(7, 1), t.multiply(s).transformPoint(Vector(1, 1.5f)));
}

TEST(MatrixTest, InversionAndSingularMatrices) {
    Matrix m;
    m.scale(2, 4);
    m.rotate(30);
    m.translate(7, -3);
    const Matrix inverse = m.getInverse();
    expectNearMatrix(Vector(3, 5), inverse.transformPoint(m.transformPoint(Vector(3, 5))));
    const Matrix product = m.multiply(inverse);
    EXPECT_NEAR(1.0f, product.m00, 1e-6f);
    EXPECT_NEAR(0.0f, product.m01, 1e-6f);

    Matrix singular(1, 2, 3, 2, 4, 6, 0, 0, 1);
    const Matrix before = singular;
    singular.invert();
    EXPECT_EQ(before, singular);
}

TEST(MatrixTest, AffineMappingOfTriangles) {
    const Vector source[3] = {{0, 0}, {1, 0}, {0, 1}};
    const Vector destination[3] = {{10, 10}, {12, 10}, {10, 13}};
    Matrix m;
    ASSERT_TRUE(m.setAffineMapping(source, destination));
    for (int i = 0; i < 3; ++i) {
        expectNearMatrix(destination[i], m.transformPoint(source[i]));
    }
    const Vector collinear[3] = {{0, 0}, {1, 1}, {2, 2}};
    Matrix unchanged = m;
    EXPECT_FALSE(unchanged.setAffineMapping(collinear, destination));
    EXPECT_EQ(m, unchanged);
}

TEST(MatrixTest, ProjectiveMappingOfQuadrilaterals) {
    const Vector quad[4] = {{10, 10}, {30, 12}, {8, 40}, {35, 45}};
    Matrix square;
    ASSERT_TRUE(square.setSquareToQuad(quad));
    const Vector corners[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
        Vector out;
        EXPECT_TRUE(square.transformProjective(corners[i], &out));
        expectNearMatrix(quad[i], out, 1e-3f);
    }

    const Vector source[4] = {{0, 0}, {100, 0}, {0, 50}, {100, 50}};
    Matrix m;
    ASSERT_TRUE(m.setProjectiveMapping(source, quad));
    for (int i = 0; i < 4; ++i) {
        Vector out;
        m.transformProjective(source[i], &out);
        expectNearMatrix(quad[i], out, 1e-3f);
    }

    const Vector flat[4] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
    Matrix keeps;
    EXPECT_FALSE(keeps.setProjectiveMapping(flat, quad));
    EXPECT_EQ(square, keeps);
    EXPECT_FALSE(keeps.setSquareToQuad(flat));
    EXPECT_EQ(square, keeps);

    const Matrix vanishing(1, 0, 0, 0, 1, 0, 1, 0, 0);
    Vector out;
    EXPECT_FALSE(vanishing.transformProjective(Vector(0, 3), &out));
}

TEST(MatrixTest, ColumnsAndScaleRatio) {
    Matrix m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    Vector4 column;
    m.getColumn4(0, &column);
    EXPECT_EQ(1, column.x);
    EXPECT_EQ(4, column.y);
    EXPECT_EQ(0, column.z);
    EXPECT_EQ(7, column.w);
    m.getColumn4(2, &column);
    EXPECT_EQ(1, column.z);
    EXPECT_EQ(0, column.w);
    m.getColumn4(5, &column);
    EXPECT_EQ(3, column.x);
    EXPECT_EQ(9, column.w);
    m.setColumn(1, Vector3(-1, -2, -3));
    EXPECT_EQ(Matrix(1, -1, 3, 4, -2, 6, 7, -3, 9), m);

    EXPECT_FLOAT_EQ(0.5f, brelo::getScaleRatio(Vector(2, 1), Vector(4, 3)));
    EXPECT_FLOAT_EQ(0.5f, brelo::getScaleRatio(Vector(1, 1), Vector(4, 2)));
}

TEST(MatrixStackTest, RightMultiplicationsActInTheLocalFrame) {
    MatrixStack stack;
    stack.translate(10, 0);
    stack.rotate(90);
    stack.scale(2, 2);
    // (1, 0) scaled to (2, 0), turned to (0, 2), moved to (10, 2).
    EXPECT_EQ(Vector(10, 2), stack.current.transformPoint(Vector(1, 0)));

    const Matrix before = stack.current;
    stack.translate(0, 0);
    stack.rotate(0);
    stack.scale(1, 1);
    EXPECT_EQ(before, stack.current);

    stack.push();
    stack.scale(5, 5);
    stack.push();
    stack.current = Matrix();
    stack.pop();
    EXPECT_NE(before, stack.current);
    stack.pop();
    EXPECT_EQ(before, stack.current);
    stack.pop();
    EXPECT_EQ(before, stack.current);
}

namespace {

MatrixStack* testStack() {
    static MatrixStack stack;
    return &stack;
}

}  // namespace

TEST(MatrixStackTest, NestedScopesRestoreInReverseOrder) {
    MatrixStackScope::setStackLocator(&testStack);
    MatrixStack& stack = *testStack();
    stack.current = Matrix();
    {
        MatrixStackScope outer;
        stack.translate(5, 5);
        const Matrix moved = stack.current;
        {
            MatrixStackScope inner;
            stack.rotate(45);
            EXPECT_NE(moved, stack.current);
        }
        EXPECT_EQ(moved, stack.current);
    }
    EXPECT_TRUE(stack.current.isIdentity());
    MatrixStackScope::setStackLocator(nullptr);
    MatrixStackScope withoutState;
    EXPECT_EQ(nullptr, MatrixStackScope::getCurrentStack());
}
