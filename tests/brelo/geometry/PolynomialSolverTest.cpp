#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "brelo/geometry/Bezier.h"
#include "brelo/geometry/PolynomialSolver.h"

namespace brelo {
namespace {

std::vector<double> sorted(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values;
}

// Every value within tolerance of one of the expected ones, and every expected one found.
void expectRoots(const std::vector<double>& found, const std::vector<double>& expected, double tolerance) {
    for (double value : expected) {
        EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](double f) { return std::abs(f - value) <= tolerance; }))
            << "missing " << value;
    }
    for (double value : found) {
        EXPECT_TRUE(
            std::any_of(expected.begin(), expected.end(), [&](double e) { return std::abs(e - value) <= tolerance; }))
            << "extra " << value;
    }
}

TEST(PolynomialSolverTest, QuadraticsAndBiquadraticsInTheirOrder) {
    std::vector<double> roots;
    PolynomialSolver::solveQuadratic(0, 0, 1, roots);
    EXPECT_TRUE(roots.empty());
    PolynomialSolver::solveQuadratic(1, -2, 1, roots);
    EXPECT_EQ(roots, std::vector<double>{1.0});
    roots.clear();
    PolynomialSolver::solveQuadratic(1, 0, -4, roots);
    EXPECT_EQ(roots, (std::vector<double>{2.0, -2.0}));
    roots.clear();
    PolynomialSolver::solveQuadratic(1, 0, 4, roots);
    EXPECT_TRUE(roots.empty());
    PolynomialSolver::solveQuadratic(0, 2, -3, roots);
    EXPECT_EQ(roots, std::vector<double>{1.5});
    roots.clear();
    PolynomialSolver::solveBiquadratic(1, -1, 0, roots);
    EXPECT_EQ(roots, (std::vector<double>{1.0, -1.0, 0.0}));
    roots.clear();
    PolynomialSolver::solveBiquadratic(1, -5, 4, roots);
    EXPECT_EQ(sorted(roots), (std::vector<double>{-2.0, -1.0, 1.0, 2.0}));
}

TEST(PolynomialSolverTest, CubicsWithOneThreeAndDoubleRoots) {
    struct Row {
        double a, b, c, d;
        std::vector<double> expected;
    };
    const std::vector<Row> rows = {
        {1, -6, 11, -6, {1, 2, 3}},
        {2, -12, 22, -12, {1, 2, 3}},
        // A double root: the discriminant is 0 and the single formula reports the simple root.
        {1, 0, -3, 2, {-2}},
        {1, 0, 0, -8, {2}},
        {0, 1, -3, 2, {1, 2}},
        {1, 1, 1, 1, {-1}},
    };
    for (const Row& row : rows) {
        std::vector<double> roots;
        PolynomialSolver::solveCubic(row.a, row.b, row.c, row.d, roots);
        expectRoots(roots, row.expected, 1e-5);
    }
}

TEST(PolynomialSolverTest, QuarticsAgainstTheirFactors) {
    struct Row {
        std::vector<double> factors;  // roots
        double scale;
    };
    const std::vector<Row> rows = {
        {{1, 2, 3, 4}, 1.0},  {{-1, 0.5, 2, 7}, -3.0}, {{-2, -1, 1, 2}, 1.0},
        {{0.25, 0.75, 1.5, -4}, 2.0},
    };
    for (const Row& row : rows) {
        const double r1 = row.factors[0], r2 = row.factors[1], r3 = row.factors[2], r4 = row.factors[3];
        const double a = row.scale;
        const double b = -a * (r1 + r2 + r3 + r4);
        const double c = a * (r1 * r2 + r1 * r3 + r1 * r4 + r2 * r3 + r2 * r4 + r3 * r4);
        const double d = -a * (r1 * r2 * r3 + r1 * r2 * r4 + r1 * r3 * r4 + r2 * r3 * r4);
        const double e = a * r1 * r2 * r3 * r4;
        std::vector<double> roots;
        PolynomialSolver::solveQuartic(a, b, c, d, e, 1e-5, roots);
        expectRoots(roots, row.factors, 1e-4);
    }
    // No real root at all, and a quartic falling back to a cubic.
    std::vector<double> roots;
    PolynomialSolver::solveQuartic(1, 0, 1, 0, 1, 1e-5, roots);
    EXPECT_TRUE(roots.empty());
    PolynomialSolver::solveQuartic(0, 1, -6, 11, -6, 1e-5, roots);
    expectRoots(roots, {1, 2, 3}, 1e-5);
}

// The parameters in [lo, hi] whose point lies at the distance, by dense sampling: sign
// changes of |B(t) - q| - distance, and touching minima of its absolute value.
std::vector<double> sampledRoots(const Bezier& curve, float qx, float qy, double distance, double lo, double hi) {
    constexpr int kSteps = 200000;
    std::vector<double> found;
    const auto f = [&](double t) {
        Vector p;
        curve.evaluateExtended(static_cast<float>(t), &p);
        return (p - Vector(qx, qy)).getLength() - distance;
    };
    double previous = f(lo);
    for (int i = 1; i <= kSteps; ++i) {
        const double t = lo + (hi - lo) * i / kSteps;
        const double value = f(t);
        if ((previous < 0.0) != (value < 0.0)) {
            found.push_back(t);
        }
        previous = value;
    }
    return found;
}

TEST(BezierDistanceTest, TheFirstRootAfterAStartMatchesDenseSampling) {
    struct Row {
        const char* what;
        Vector start, control, end;
        double t0;
        double distance;
    };
    const Row rows[] = {
        {"an arch", {0, 0}, {1, 2}, {2, 0}, 0.0, 1.0},
        {"an arch from its middle", {0, 0}, {1, 2}, {2, 0}, 0.5, 0.7},
        {"a flat curve", {0, 0}, {5, 0.01f}, {10, 0}, 0.2, 3.0},
        {"a sharp hook", {0, 0}, {10, 10}, {0, 1}, 0.1, 2.0},
        {"a straight line with its control in the middle", {0, 0}, {5, 0}, {10, 0}, 0.0, 4.0},
        {"a skewed curve", {-3, 2}, {4, -6}, {9, 5}, 0.3, 2.5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const Bezier curve(row.start, row.control, row.end);
        Vector origin;
        curve.evaluate(static_cast<float>(row.t0), &origin);
        const std::vector<double> reference = sampledRoots(curve, origin.x, origin.y, row.distance, row.t0 + 1e-9, 2.0);
        ASSERT_FALSE(reference.empty());
        const float q[2] = {origin.x, origin.y};
        double t = -1.0;
        ASSERT_TRUE(curve.findNearestRoot(row.t0, q, row.distance, Bezier::kQuarticEpsilon, t));
        EXPECT_NEAR(t, reference.front(), 1e-3);
        EXPECT_TRUE(curve.isAtDistance(q, t, row.distance));
        std::vector<double> after;
        ASSERT_TRUE(curve.findRootsAfter(row.t0, origin.x, origin.y, row.distance, Bezier::kQuarticEpsilon, after));
        EXPECT_TRUE(std::is_sorted(after.begin(), after.end()));
        double newton = -1.0;
        if (curve.findRootByNewton(row.t0, origin.x, origin.y, row.distance, newton)) {
            EXPECT_TRUE(std::any_of(reference.begin(), reference.end(),
                                    [&](double r) { return std::abs(r - newton) < 1e-3; }))
                << newton;
        }
        double viaCaller = -1.0;
        ASSERT_TRUE(curve.findParameterAtDistance(row.t0, row.distance, 0, &viaCaller));
        EXPECT_NEAR(viaCaller, reference.front(), 1e-3);
    }
}

TEST(BezierDistanceTest, ATouchingCircleGivesADoubleRootAndDegenerateCurvesNone) {
    // The circle of radius 1 around (5, 1) touches the line y = 0 at t = 0.5: a double root.
    const Bezier line({0, 0}, {5, 0}, {10, 0});
    std::vector<double> roots;
    line.findDistanceRoots(5.0, 1.0, 1.0, Bezier::kQuarticEpsilon, roots);
    ASSERT_FALSE(roots.empty());
    for (double t : roots) {
        EXPECT_NEAR(t, 0.5, 1e-3);
    }
    // A curve collapsed to a point: the quartic has no terms in t.
    const Bezier dot({1, 1}, {1, 1}, {1, 1});
    roots.clear();
    dot.findDistanceRoots(1.0, 1.0, 1.0, Bezier::kQuarticEpsilon, roots);
    EXPECT_TRUE(roots.empty());
    const float q[2] = {1.0f, 1.0f};
    double t = 0.0;
    EXPECT_FALSE(dot.findNearestRoot(0.0, q, 1.0, Bezier::kQuarticEpsilon, t));
    EXPECT_EQ(t, 0.0);
    // A start beyond the end makes the Newton search give up at once; it may run to 2.
    const Bezier arch({0, 0}, {1, 2}, {2, 0});
    EXPECT_FALSE(arch.findRootByNewton(1.5, 0.0, 0.0, 1.0, t));
    // Farther than the chord, the point lies on the continuation past the end.
    const float origin[2] = {0.0f, 0.0f};
    ASSERT_TRUE(arch.findRootByNewton(0.5, 0.0, 0.0, 2.5, t));
    EXPECT_GT(t, 1.0);
    EXPECT_LE(t, 2.0);
    EXPECT_TRUE(arch.isAtDistance(origin, t, 2.5));
}

}  // namespace
}  // namespace brelo
