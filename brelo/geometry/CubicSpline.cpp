#include "brelo/geometry/CubicSpline.h"

#include <algorithm>

#include "brelo/geometry/Polyline.h"

namespace brelo {

std::unique_ptr<Curve> CubicSpline::clone() const { return std::make_unique<CubicSpline>(*this); }

String CubicSpline::getClassName() const { return U"CubicSpline"; }

float CubicSpline::getValue(float x) const {
    const std::vector<Vector>& p = passedPoints;
    const int n = static_cast<int>(p.size());
    if (n == 0) {
        return 0.0f;
    }
    if (n == 1) {
        return p[0].y;
    }
    const int m = n - 1;
    int l = n - 2;
    for (int i = 1; i <= n - 2; ++i) {
        if (x < p[static_cast<size_t>(i)].x) {
            l = i - 1;
            break;
        }
    }
    std::vector<float> h(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i) {
        h[static_cast<size_t>(i)] = p[static_cast<size_t>(i) + 1].x - p[static_cast<size_t>(i)].x;
    }
    std::vector<float> c(static_cast<size_t>(n), 0.0f);
    if (m >= 2) {
        std::vector<float> mu(static_cast<size_t>(m), 0.0f);
        std::vector<float> z(static_cast<size_t>(m), 0.0f);
        const auto hAt = [&h](int i) { return h[static_cast<size_t>(i)]; };
        const auto diagonal = [&hAt](int i) { return 2.0f * (hAt(i - 1) + hAt(i)); };
        const auto rhs = [&](int i) {
            const size_t k = static_cast<size_t>(i);
            return 3.0f * ((p[k + 1].y - p[k].y) / hAt(i) - (p[k].y - p[k - 1].y) / hAt(i - 1));
        };
        mu[1] = hAt(1) / diagonal(1);
        z[1] = rhs(1) / diagonal(1);
        for (int i = 2; i <= m - 1; ++i) {
            const float pivot = diagonal(i) - hAt(i - 1) * mu[static_cast<size_t>(i) - 1];
            if (i <= m - 2) {
                mu[static_cast<size_t>(i)] = hAt(i) / pivot;
            }
            z[static_cast<size_t>(i)] = (rhs(i) - hAt(i - 1) * z[static_cast<size_t>(i) - 1]) / pivot;
        }
        c[static_cast<size_t>(m) - 1] = z[static_cast<size_t>(m) - 1];
        for (int i = m - 2; i >= std::max(1, l); --i) {
            c[static_cast<size_t>(i)] = z[static_cast<size_t>(i)] - mu[static_cast<size_t>(i)] * c[static_cast<size_t>(i) + 1];
        }
    }
    const size_t k = static_cast<size_t>(l);
    const float t = x - p[k].x;
    const float step = h[k];
    const float b = (p[k + 1].y - p[k].y) / step - (2.0f * c[k] + c[k + 1]) * step / 3.0f;
    const float e = (c[k + 1] - c[k]) / (3.0f * step);
    return p[k].y + t * (b + t * (c[k] + t * e));
}

void CubicSpline::appendGraph(int divisions, float low, float high, CurveConnected* out) const {
    if (out == nullptr || passedPoints.empty()) {
        return;
    }
    if (hasJump()) {
        appendStepGraph(low, high, out);
        return;
    }
    const int steps = normalizeDivisions(divisions);
    const float first = passedPoints.front().x;
    const float last = passedPoints.back().x;
    const float g = (last - first) / static_cast<float>(steps);
    std::vector<Vector> samples;
    // The count bound keeps a step too small to change x from looping for ever.
    float x = first;
    for (int k = 0; x < last + g / 100.0f && k <= steps + 1; ++k) {
        samples.emplace_back(x, getValue(x));
        x += g;
    }
    Polyline(std::move(samples)).clipToBand(low, high, out);
}

}  // namespace brelo
