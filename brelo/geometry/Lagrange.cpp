#include "brelo/geometry/Lagrange.h"

#include "brelo/geometry/Polyline.h"

namespace brelo {

std::unique_ptr<Curve> Lagrange::clone() const { return std::make_unique<Lagrange>(*this); }

String Lagrange::getClassName() const { return U"Lagrange"; }

float Lagrange::getValue(float x) const {
    float y = 0.0f;
    for (size_t j = 0; j < passedPoints.size(); ++j) {
        float term = passedPoints[j].y;
        for (size_t k = 0; k < passedPoints.size(); ++k) {
            if (k == j) {
                continue;
            }
            term *= x - passedPoints[k].x;
            const float d = passedPoints[j].x - passedPoints[k].x;
            if (d != 0.0f) {
                term /= d;
            }
        }
        y += term;
    }
    return y;
}

void Lagrange::appendGraph(int divisions, float low, float high, CurveConnected* out) const {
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
    std::vector<Vector> samples;
    for (int i = 0; i <= steps; ++i) {
        const float x = (last - first) / static_cast<float>(steps) * static_cast<float>(i) + first;
        samples.emplace_back(x, getValue(x));
    }
    Polyline(std::move(samples)).clipToBand(low, high, out);
}

}  // namespace brelo
