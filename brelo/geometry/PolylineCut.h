#pragma once

#include <unordered_set>
#include <vector>

#include "brelo/geometry/CurveIntersectingPoint.h"

namespace brelo {

class ThreePointsPolyline;

// The intersection engine of cutting a curve by a polygon. Each curve segment and each
// polygon segment is seen as a corner (ThreePointsPolyline); a meeting of two corners
// becomes CurveIntersectingPoint records, and the vertex and run classifications decide
// which meetings are real crossings. All point tests are exact. The records of
// intersectCorners, getTouchingPoints and getOverlapPoints carry segmentIndex 0 and
// pathParameter 0; getIntersectingPoints sets both.

// The records of one pair, with segmentIndex and pathParameter = (1 - ratio) * t0 +
// ratio * t1 set; records of type None are never returned.
std::vector<CurveIntersectingPoint> getIntersectingPoints(const ThreePointsPolyline& curveCorner,
                                                          const ThreePointsPolyline& polygonCorner, int segmentIndex,
                                                          float startParameter, float endParameter);

// The crossing of two half-open segments (each end belongs to the next segment): at most
// one record of type Cross, or of the vertex classification when a start lies on the
// other segment. Direction vectors are zero.
std::vector<CurveIntersectingPoint> intersectCorners(const ThreePointsPolyline& curveCorner,
                                                     const ThreePointsPolyline& polygonCorner);

// Run records of segments that meet without being collinear.
std::vector<CurveIntersectingPoint> getTouchingPoints(const ThreePointsPolyline& curveCorner,
                                                      const ThreePointsPolyline& polygonCorner);

// Run records of a polygon segment lying on the curve segment's line.
std::vector<CurveIntersectingPoint> getOverlapPoints(const ThreePointsPolyline& curveCorner,
                                                     const ThreePointsPolyline& polygonCorner);

// Indexes of run records where the curve runs along the boundary and leaves on the side it
// came from; such a pair neither starts nor ends a piece. A record type outside Touch ..
// RunEnd gives an empty set.
std::unordered_set<int> getIgnoredIntersections(const std::vector<CurveIntersectingPoint>& records, int segmentCount,
                                                bool closed);

}  // namespace brelo
