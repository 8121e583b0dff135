#include "veskpaint/tool/CurveInterpolation.h"

#include <algorithm>
#include <memory>

#include "brelo/geometry/Curve.h"
#include "veskpaint/brush/CurveBuilder.h"
#include "veskpaint/brush/TouchPoint.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint {

std::vector<brelo::Vector> CurveInterpolation::interpolatePoints(int32_t density,
                                                                 const CurveInterpolationParameters& parameters,
                                                                 bool closed, const std::vector<brelo::Vector>& points,
                                                                 const std::vector<brelo::Vector>& handles) {
    std::vector<brelo::Vector> out;
    if (points.empty()) {
        return out;
    }
    if (points.size() < 2) {
        out.push_back(points.front());
        return out;
    }
    std::vector<TouchPoint> touches;
    touches.reserve(points.size() + 1);
    for (const brelo::Vector& p : points) {
        TouchPoint t;
        t.x = p.x;
        t.y = p.y;
        touches.push_back(t);
    }
    if (closed && !(points.back() == points.front())) {
        touches.push_back(touches.front());
    }
    const int32_t steps = std::max(density, 1);
    const int32_t kind = std::clamp(parameters.kind, CurveBuilder::kMidpoint, CurveBuilder::kRounder);
    CurveBuilder builder;
    int32_t index = 0;
    std::unique_ptr<brelo::Curve> last;
    while (std::unique_ptr<brelo::Curve> piece = builder.createNextCurve(kind, true, touches, handles, &index)) {
        for (int32_t j = 0; j < steps; ++j) {
            brelo::Vector p;
            piece->evaluate(static_cast<float>(j) / static_cast<float>(steps), &p);
            out.push_back(p);
        }
        last = std::move(piece);
    }
    if (last != nullptr) {
        brelo::Vector end;
        last->evaluate(1.0f, &end);
        out.push_back(end);
    }
    return out;
}

void CurveInterpolation::interpolateTouchPoints(int32_t density, double startTime, double endTime,
                                                const CurveInterpolationParameters& parameters, bool closed,
                                                const std::vector<brelo::Vector>& points,
                                                const std::vector<brelo::Vector>& handles, FigurePointLists* out) {
    const std::vector<brelo::Vector> samples = interpolatePoints(density, parameters, closed, points, handles);
    const auto n = static_cast<double>(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        out->add(FigureTouchPoint(samples[i], startTime + static_cast<double>(i) * (endTime - startTime) / n));
    }
}

}  // namespace veskpaint
