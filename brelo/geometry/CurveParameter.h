#pragma once

#include <cstdint>

namespace brelo {

// A place on a curve. The end of a curve has two spellings, (last segment, 1, 1) and
// (segment count, 0, 1); both denote the same place.
struct CurveParameter {
    // Segment of a connected curve; 0 for single curves.
    int32_t segmentIndex = 0;
    // Parameter within that segment, 0..1.
    float segmentRatio = 0.0f;
    // Place on the whole curve, 0..1; for crossings the arc length from the start
    // divided by the total length.
    float pathParameter = 0.0f;

    constexpr CurveParameter() = default;
    constexpr CurveParameter(int32_t segment, float ratio, float position)
        : segmentIndex(segment), segmentRatio(ratio), pathParameter(position) {}

    bool operator==(const CurveParameter& other) const = default;
};

}  // namespace brelo
