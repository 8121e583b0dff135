#include "brelo/geometry/PassedPointsCurve.h"

#include "brelo/geometry/CurveConnected.h"

namespace brelo {

void PassedPointsCurve::appendDescription(String* out, bool verbose) const {
    Curve::appendDescription(out, verbose);
    out->append(U", PassedPoints={");
    for (size_t i = 0; i < passedPoints.size(); ++i) {
        if (i > 0) {
            out->append(U", ");
        }
        out->append(passedPoints[i].toString());
    }
    out->append(U"}");
}

Vector PassedPointsCurve::getStartPoint() const { return passedPoints.empty() ? Vector() : passedPoints.front(); }

Vector PassedPointsCurve::getEndPoint() const { return passedPoints.empty() ? Vector() : passedPoints.back(); }

void PassedPointsCurve::setStartPoint(const Vector& point) {
    if (!passedPoints.empty()) {
        passedPoints.front() = point;
        clearCache();
    }
}

void PassedPointsCurve::setEndPoint(const Vector& point) {
    if (!passedPoints.empty()) {
        passedPoints.back() = point;
        clearCache();
    }
}

bool PassedPointsCurve::hasJump() const {
    for (size_t i = 1; i < passedPoints.size(); ++i) {
        if (passedPoints[i - 1].x == passedPoints[i].x) {
            return true;
        }
    }
    return false;
}

void PassedPointsCurve::appendStepGraph(float low, float high, CurveConnected* out) const {
    const size_t n = passedPoints.size();
    if (n == 0 || out == nullptr) {
        return;
    }
    std::vector<Vector> a;
    a.reserve(2 * n);
    for (const Vector& p : passedPoints) {
        a.push_back(p);
        a.push_back(p);
    }
    std::vector<int> marks(n, 0);
    for (size_t i = 0; i + 1 < n; ++i) {
        if (passedPoints[i].x != passedPoints[i + 1].x) {
            continue;
        }
        const bool falling = passedPoints[i].y > passedPoints[i + 1].y;
        const float u = falling ? high : low;
        const float w = falling ? low : high;
        const float own = marks[i] != 0 ? passedPoints[i].y : u;
        a[2 * i].y = own;
        a[2 * i + 1].y = own;
        a[2 * i + 2].y = w;
        a[2 * i + 3].y = w;
        marks[i] = 1;
        marks[i + 1] = 1;
    }
    const auto opposite = [low, high](float level) { return level != high ? high : low; };
    // Each pass marks at least one point while any is left (the levels spread from the
    // jumps to their neighbours); a pass that marks nothing ends the spreading.
    for (int r = 1; static_cast<size_t>(r) <= n; ++r) {
        bool marked = false;
        bool anyLeft = false;
        for (size_t j = 0; j < n; ++j) {
            if (marks[j] != 0) {
                continue;
            }
            const bool left = j > 0 && marks[j - 1] == r;
            const bool right = j + 1 < n && marks[j + 1] == r;
            if (left) {
                a[2 * j].y = a[2 * j - 1].y;
                a[2 * j + 1].y = right ? a[2 * j + 2].y : opposite(a[2 * j - 1].y);
            } else if (right) {
                a[2 * j + 1].y = a[2 * j + 2].y;
                a[2 * j].y = opposite(a[2 * j + 1].y);
            } else {
                anyLeft = true;
                continue;
            }
            marks[j] = r + 1;
            marked = true;
        }
        if (!anyLeft || !marked) {
            break;
        }
    }
    const size_t last = 2 * n - 1;
    if (a[0].y == a[1].y) {
        a[1].y = passedPoints.front().y;
    }
    a[0].y = passedPoints.front().y;
    if (a[last - 1].y == a[last].y) {
        a[last - 1].y = passedPoints.back().y;
    }
    a[last].y = passedPoints.back().y;
    const auto atOppositeLevels = [low, high](float p, float q) {
        return (p == high && q == low) || (p == low && q == high);
    };
    for (size_t i = 0; i < a.size(); ++i) {
        out->addPoint(a[i]);
        if (i + 1 < a.size() && atOppositeLevels(a[i].y, a[i + 1].y)) {
            const float mid = (a[i].x + a[i + 1].x) / 2.0f;
            out->addPoint({mid, a[i].y});
            out->addPoint({mid, a[i + 1].y});
        }
    }
}

}  // namespace brelo
