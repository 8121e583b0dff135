#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/geometry/Curve.h"
#include "brelo/geometry/Vector.h"
#include "veskpaint/brush/TouchPoint.h"

namespace veskpaint {

// Cuts the touch points of a stroke into curve pieces, one per call, in the shape the stroke
// is fitted with: the midpoint curve (straight ends, quadratic pieces between the midpoints
// of consecutive points, each point as control) or a cubic through the points.
class CurveBuilder {
public:
    static constexpr int32_t kMidpoint = 0;
    static constexpr int32_t kCatmullRom = 1;
    static constexpr int32_t kRounder = 2;

    TouchPoint startPoint;
    TouchPoint endPoint;
    bool isLastSegment = false;

    CurveBuilder() = default;
    CurveBuilder(const CurveBuilder&) = delete;
    CurveBuilder& operator=(const CurveBuilder&) = delete;
    virtual ~CurveBuilder() = default;

    // The piece at *index of an open curve, advancing the index; null when no piece is ready.
    // Pieces that need a later point are made only once final says the points are complete.
    // controlPoints, when long enough, give the cubic pieces their two controls each.
    std::unique_ptr<brelo::Curve> createNextCurve(int32_t curveType, bool final, const std::vector<TouchPoint>& points,
                                                  const std::vector<brelo::Vector>& controlPoints, int32_t* index);

private:
    std::unique_ptr<brelo::Curve> createMidpointSegment(bool final, const std::vector<TouchPoint>& points, int32_t i);
    std::unique_ptr<brelo::Curve> createCubicSegment(bool final, const std::vector<TouchPoint>& points,
                                                     const std::vector<brelo::Vector>& controlPoints, int32_t i);
};

}  // namespace veskpaint
