#pragma once

#include <cstdint>

#include "brelo/geometry/Vector.h"
#include "veskpaint/brush/BrushPoint.h"
#include "veskpaint/brush/CoordinateSystemPoints.h"
#include "veskpaint/brush/TouchPoint.h"

namespace veskpaint {

// The point holder of one stroke: its touch points, the centre points made from them and the
// state that carries the stamp placement from one segment to the next.
class CenterPointsInfo {
public:
    CoordinateSystemPoints<TouchPoint> touchPoints;
    CoordinateSystemPoints<BrushPoint> centerPoints;
    int32_t stabilizedCenterPointCount = 0;
    float strokeLength = 0.0f;
    double shapeEndTimeOffset = 0.0;
    float lengthSoFar = 0.0f;
    bool hasPreviousStamp = false;
    TouchPoint previousStamp;
    float previousStampSize = 0.0f;
    float previousStampLength = 0.0f;
    bool isFirstSegment = true;
    brelo::Vector lastAddedPosition;
    int32_t processedTouchCount = 0;
    int32_t segmentCenterPointCount = 0;
    int32_t tailCenterPointCount = 0;
    float carriedLength = 0.0f;
    double delayReferenceTime = -1.0;
    float tailDistance = 0.0f;
    float tailLength = 0.0f;
    double tailTime = 0.0;

    CenterPointsInfo() = default;
    CenterPointsInfo(const CenterPointsInfo&) = default;
    CenterPointsInfo& operator=(const CenterPointsInfo&) = default;
    virtual ~CenterPointsInfo() = default;

    // Starts the point lists and the segment state again; the stroke length only with clearLength.
    void reset(bool clearLength);
    int32_t getTouchPointCount() const { return static_cast<int32_t>(touchPoints.size()); }
    // Appends the points [from, to) of the source; an empty holder takes the source's current list,
    // otherwise each system grows by the source points of the same indices.
    void appendTouchPoints(int32_t from, int32_t to, CoordinateSystemPoints<TouchPoint> source);
    // Whether the segment cutting has reached the end of the touch points for a curve kind.
    bool getIsAtEnd(int32_t curveKind) const;
};

}  // namespace veskpaint
