#include "brelo/geometry/PolynomialSolver.h"

#include <cmath>

namespace brelo {

namespace {

constexpr double kThirdTurn = 2.0943951023931953;
constexpr double kTwoThirdsTurn = 4.1887902047863905;

void append(std::vector<double>& roots, double value) {
    if (std::isfinite(value)) {
        roots.push_back(value);
    }
}

}  // namespace

void PolynomialSolver::solveQuadratic(double a, double b, double c, std::vector<double>& roots) {
    if (a == 0.0) {
        append(roots, -c / b);
        return;
    }
    const double p = b / a;
    const double discriminant = p * p / 4.0 - c / a;
    if (discriminant == 0.0) {
        append(roots, -p / 2.0);
    } else if (discriminant > 0.0) {
        const double root = std::sqrt(discriminant);
        append(roots, root - p / 2.0);
        append(roots, -root - p / 2.0);
    }
}

void PolynomialSolver::solveBiquadratic(double a, double b, double c, std::vector<double>& roots) {
    std::vector<double> squares;
    solveQuadratic(a, b, c, squares);
    for (double y : squares) {
        if (y > 0.0) {
            append(roots, std::sqrt(y));
            append(roots, -std::sqrt(y));
        } else if (y == 0.0) {
            append(roots, 0.0);
        }
    }
}

void PolynomialSolver::solveCubic(double a, double b, double c, double d, std::vector<double>& roots) {
    if (a == 0.0) {
        solveQuadratic(b, c, d, roots);
        return;
    }
    const double bb = b / a;
    const double p = (c / a - bb * bb / 3.0) / 3.0;
    const double q = (d / a - (c / a) * bb / 3.0 + 2.0 * bb * bb * bb / 27.0) / 2.0;
    const double discriminant = p * p * p + q * q;
    const double shift = bb / 3.0;
    if (discriminant < 0.0) {
        // Three real roots; radius and angle in single precision.
        const auto x = static_cast<float>(-q);
        const auto y = static_cast<float>(std::sqrt(-discriminant));
        const float radius = std::sqrt(x * x + y * y);
        const double k = 2.0 * static_cast<double>(std::cbrt(radius));
        const double phi = static_cast<double>(std::atan2(y, x)) / 3.0;
        append(roots, k * std::cos(phi) - shift);
        append(roots, k * std::cos(phi + kThirdTurn) - shift);
        append(roots, k * std::cos(phi + kTwoThirdsTurn) - shift);
        return;
    }
    const double g = std::sqrt(discriminant);
    append(roots, std::cbrt(g - q) + std::cbrt(-q - g) - shift);
}

void PolynomialSolver::solveQuartic(double a, double b, double c, double d, double e, double epsilon,
                                    std::vector<double>& roots) {
    if (a == 0.0) {
        solveCubic(b, c, d, e, roots);
        return;
    }
    const double s = b / (4.0 * a);
    const double ca = c / a;
    const double da = d / a;
    const double p = ca - 6.0 * s * s;
    const double q = da - 2.0 * s * ca + 8.0 * s * s * s;
    const double r = e / a - s * da + s * s * ca - 3.0 * s * s * s * s;
    std::vector<double> found;
    if (std::abs(q) < epsilon) {
        solveBiquadratic(1.0, p, r, found);
    } else {
        std::vector<double> resolvent;
        solveCubic(1.0, 2.0 * p, p * p - 4.0 * r, -q * q, resolvent);
        double z = -1.0;
        for (double value : resolvent) {
            if (value >= 0.0) {
                z = value;
            }
        }
        if (z < 0.0) {
            return;
        }
        const double w = std::sqrt(z);
        const double m = (z + p) / 2.0;
        const double n = w * q / z / 2.0;
        solveQuadratic(1.0, w, m - n, found);
        solveQuadratic(1.0, -w, m + n, found);
    }
    for (double root : found) {
        append(roots, root - s);
    }
}

}  // namespace brelo
