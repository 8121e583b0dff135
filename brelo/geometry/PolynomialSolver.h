#pragma once

#include <vector>

namespace brelo {

// Closed-form real roots of polynomials up to degree four, appended to roots in the order
// the formulas give them (not sorted). Roots that come out infinite or not a number are
// dropped, so a degenerate leading coefficient never yields a false root.
class PolynomialSolver {
public:
    // a x^2 + b x + c.
    static void solveQuadratic(double a, double b, double c, std::vector<double>& roots);
    // a x^4 + b x^2 + c.
    static void solveBiquadratic(double a, double b, double c, std::vector<double>& roots);
    // a x^3 + b x^2 + c x + d; a double root is reported once.
    static void solveCubic(double a, double b, double c, double d, std::vector<double>& roots);
    // a x^4 + b x^3 + c x^2 + d x + e; an odd term of the depressed quartic below epsilon
    // counts as zero.
    static void solveQuartic(double a, double b, double c, double d, double e, double epsilon,
                             std::vector<double>& roots);
};

}  // namespace brelo
