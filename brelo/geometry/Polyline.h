#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "brelo/geometry/CurveConnected.h"
#include "brelo/geometry/Rectangle.h"

namespace brelo {

class GridMap;
class Line;

// Chain of straight segments through the control points: segment i runs from P[i] to
// P[(i + 1) mod n]. Closed when the Loop or Fill flag is set (the closing segment runs back
// to P[0], which is not repeated); a closed polyline with both flags is filled, an area for
// the proximity tests. A polyline is its own approximation: its length table holds the
// normalised cumulative lengths of its segments, and path parameters are by length.
//
// Queries rebuild the length table when the points or flags changed, so a polyline is
// used by one thread at a time. Degenerate input gives false or empty answers.
class Polyline : public CurveConnected {
public:
    // Sizes and tolerances of the grids of the cutting and overlap tests.
    static constexpr int kGridCells = 100;
    static constexpr float kCutMargin = 0.1f;
    static constexpr float kSmallOverlapDistance = 0.05f;
    // Largest float: the distance when there is no segment.
    static constexpr float kNoDistance = 3.4028235e38f;
    // From this many points on, the self-intersection test sweeps the edges' bounds first.
    static constexpr int kSweptSimplicityCheck = 64;
    // Relative float rounding allowed for between edges that meet, and the largest share of
    // the outline's size that the bounds may grow by before the sweep is not worth it.
    static constexpr float kSimplicityRounding = 1e-5f;
    static constexpr float kSimplicityMarginShare = 0.05f;

    Polyline();
    // Takes over the points (the argument is left empty); open.
    explicit Polyline(std::vector<Vector>&& pointList);
    // The outline of the rectangle turned about centre; closed, and filled when asked.
    // An empty rectangle gives a closed polyline without points.
    Polyline(const Rectangle& rect, const Vector& centre, float angleDegrees, bool filled);
    Polyline(const Polyline& other) = default;
    Polyline(Polyline&& other) noexcept = default;
    Polyline& operator=(const Polyline& other) = default;
    Polyline& operator=(Polyline&& other) noexcept = default;
    ~Polyline() override = default;

    // The convex hull of the points by a Graham scan, closed, starting at the lowest point
    // (smallest y, then smallest x). No point gives an empty open polyline, one point an
    // open polyline holding it.
    static Polyline getConvexHull(const std::vector<Vector>& pointList);

    std::unique_ptr<Curve> clone() const override;
    void appendDescription(String* out, bool verbose) const override;
    String getClassName() const override;
    // The division count is not used here and below: a polyline is measured exactly.
    float getLength(int divisions) const override;
    void updateCache(int divisions) const override;
    // The points at the length ratios, in the given order; only the fractional part of each
    // ratio counts (negative ones wrap). The segments are walked once.
    void evaluateMultipointPath(const std::vector<float>& lengthRatios, std::vector<Vector>* out) const override;
    float getDistance(const Vector& point, int divisions) const override;
    // Length along the polyline between two length ratios; whole turns of a closed
    // polyline count, and the result is negative when the fractional part of the larger
    // ratio lies before that of the smaller.
    float getPathLengthBetween(float r0, float r1, int divisions) const override;
    float getPolylineLengthBetween(float r0, float r1) const override;
    int getDivisionCount(float step) const override;
    const Polyline* getApproximatePolyline(int divisions) const override;
    // Only a Polyline polygon cuts; forceOpen treats a closed polyline as open from its
    // first point to its last.
    void cutByCurve(const Curve& polygon, bool forceOpen, std::vector<CurveSubset>* out) const override;
    int getSegmentCount() const override;
    bool findNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter,
                          int* outSegment, bool segmentLocal, int divisions, float step) const override;
    // The Line from P[index] to P[(index + 1) mod n]; none outside the segments.
    std::unique_ptr<Curve> getSegmentCurve(int index) const override;

    // Writes (*out)[index] (nothing when that element does not exist): the point at the
    // length ratio t. segmentHint is where the search starts and is advanced; pass it again
    // for rising t.
    virtual void evaluatePathPoint(int index, float t, int* segmentHint, std::vector<Vector>* out) const;
    // Empty for no points.
    virtual Rectangle getBoundingBox() const;
    // Over all edges, the closing edge included even when open; 0 for no points.
    virtual float getMaxSegmentLength() const;
    // The mean of the points; (0, 0) for no points.
    virtual Vector getCentroid() const;
    // The polygon predicates take the outline as closed, whatever the flags.
    // Positive signed area when y points up, and not self-intersecting.
    virtual bool isCounterClockwise() const;
    // No edge has the point strictly on its right (y up); false for no points.
    virtual bool containsPointConvex(const Vector& point) const;
    virtual bool containsPointEvenOdd(const Vector& point) const;
    virtual bool containsPointNonZero(const Vector& point) const;
    virtual int getWindingNumber(const Vector& point) const;
    // Even-odd rule.
    virtual bool containsPoint(const Vector& point) const;
    // Whether a control point of this polyline lies inside the grid's outline.
    virtual bool hasPointInsideEvenOdd(const GridMap& grid) const;
    virtual bool hasPointInsideNonZero(const GridMap& grid) const;
    // No bend against the sense of the first bend; true for fewer than 3 points.
    virtual bool isConvex() const;
    // The first pair of crossing non-adjacent edges k and j: pointIndices gets k, k + 1,
    // j, j + 1 (mod n), point the crossing and the ratios its place along edge k and j.
    virtual bool isSelfIntersecting(std::vector<int>* pointIndices, Vector* point, float* ratioA,
                                    float* ratioB) const;
    virtual float getArea() const;
    // One Line per segment, appended.
    virtual void getSegments(std::vector<Line>* out) const;
    // Appends the meetings of the segments with the line; with out null, stops at the first.
    virtual bool getIntersectionPoints(const Line& line, std::vector<Vector>* out) const;
    // The same with the place of each meeting on this polyline.
    virtual bool getIntersections(const Line& line, std::vector<CurveParameter>* parameters,
                                  std::vector<Vector>* pointsOut) const;
    // Replaces out by the pieces of this polyline inside the closed polygon, boundary
    // included.
    virtual void cutByPolygon(const Polyline& polygon, bool forceOpen, std::vector<CurveSubset>* out) const;
    // The same answer as overlaps, through grids: for long outlines.
    virtual bool overlapsUsingGrid(const Polyline& other, float distance) const;
    // Whether the outlines come within 2 * distance of each other (filled ones count their
    // insides).
    virtual bool overlaps(const Polyline& other, float distance) const;
    // Whether the bounding boxes, each grown by margin, touch.
    virtual bool boundsOverlap(const Polyline& other, float margin) const;
    // Hands the outline to the polygon offsetter; arcTolerance or miterLimit equal to the
    // smallest normal float keeps the offsetter's default. New outlines are appended to out.
    virtual bool offset(float distance, std::vector<std::unique_ptr<Polyline>>* out, int joinType, float arcTolerance,
                        float miterLimit) const;

    // Cuts this simple counter-clockwise polygon along the segment into simple pieces,
    // appended to out; a non-zero gap removes a strip of that width around the cut.
    virtual void splitByLine(const Line& line, float gap, std::vector<std::unique_ptr<Polyline>>* out) const;
    // Appends three points per triangle covering this simple counter-clockwise polygon less
    // its holes (counter-clockwise ones; others are skipped). False when any part failed.
    virtual bool triangulate(const std::vector<const Polyline*>& holes, std::vector<Vector>* triangles) const;
    bool triangulate(std::vector<Vector>* triangles) const { return triangulate({}, triangles); }

    // The points from one place to another: the first place, every vertex between, the
    // second place. out is untouched when a place is out of range.
    void getCutPoints(const CurveParameter& from, const CurveParameter& to, std::vector<Vector>* out) const;

    // The largest step between consecutive points (never the closing edge); -1 for fewer
    // than 2 points.
    float getMaxPointSpacing() const;
    // For a graph whose x rises along the points: y at x (the middle of a vertical step);
    // false, y untouched, when the graph does not reach x.
    bool getValueAtX(float x, float* y) const;
    // Samples the graph at x = k / 255 into table[offset + k * stride], k = 0 .. 255, each
    // byte 255 - round(255 * y) with x and y clamped to [0, 1].
    void writeLookupTable(int offset, int stride, uint8_t* table) const;

    // Records of cutting, shared with callers that set up their own grids: the meetings of
    // the curve segments with the polygon segments, sorted by segment and ratio.
    static void findCutIntersections(const std::vector<Line>& curveSegments, bool curveClosed,
                                     const std::vector<Line>& polygonSegments, bool polygonClosed, float curveLength,
                                     const GridMap& curveGrid, const GridMap& polygonGrid,
                                     std::vector<CurveIntersectingPoint>* records);

    bool getIsFilled() const { return (flags & (Loop | Fill)) == (Loop | Fill); }

private:
    // False only when no two non-adjacent edges meet; true may be wrong.
    bool mayBeSelfIntersecting() const;
    int getLengthTableSize() const;
    Vector getSegmentPoint(int segment, float ratio) const;
    float getEdgeLength(int index) const;
};

}  // namespace brelo
