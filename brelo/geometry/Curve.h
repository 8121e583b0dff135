#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "brelo/engine/Object.h"
#include "brelo/geometry/CurveIntersectingPoint.h"
#include "brelo/geometry/CurveParameter.h"
#include "brelo/geometry/CurveSubset.h"
#include "brelo/geometry/Vector.h"
#include "brelo/geometry/Vector2d.h"

namespace brelo {

class Polyline;

// Abstract base of every planar curve. Subclasses supply the curve itself (end points,
// evaluation by parameter, derivatives); the base supplies what only few curves compute
// exactly: the arc length by sampling, the table that maps length ratios back to
// positions, a cached approximating polyline, evaluation by length, distance and nearest
// point, the shared steps of cutting by a polygon, and the description text.
//
// The parameter t runs from 0 at the start point to 1 at the end point; a length ratio r
// runs from 0 to 1 in proportion to arc length. On closed curves both wrap.
//
// Queries are logically const but rebuild the cache in place, so one curve is used by one
// thread at a time. Degenerate input gives false or empty results; nothing here throws.
class Curve : public Object {
public:
    // Flag bits. A curve is closed when Loop or Fill is set.
    static constexpr uint32_t DistancePerimeter = 1;
    static constexpr uint32_t Loop = 2;
    static constexpr uint32_t Fill = 4;

    // Dirty bits: the cached item must be rebuilt.
    static constexpr int32_t kDirtyLength = 1;
    static constexpr int32_t kDirtyParameters = 2;
    static constexpr int32_t kDirtyPolyline = 4;
    static constexpr int32_t kDirtyAll = kDirtyLength | kDirtyParameters | kDirtyPolyline;

    // A division count of 0 or less stands for this many.
    static constexpr int kDefaultDivisions = 100;
    // Crossings closer than this (in distance units) are never probed between.
    static constexpr float kMinimumCrossingGap = 0.1f;

    using InsideTest = std::function<bool(const Vector&)>;
    using SubsetLength = std::function<float(const CurveSubset&)>;

    Curve();
    Curve(const Curve& other);
    Curve(Curve&& other) noexcept;
    Curve& operator=(const Curve& other);
    Curve& operator=(Curve&& other) noexcept;

    // Virtual operations, in slot order.
    virtual float appendApproximation(float startLength, std::vector<Vector>* points, std::vector<float>* lengths,
                                      bool includeEnd, int divisions) const;
    virtual void evaluateFraction(float numerator, float denominator, Vector* out) const;
    ~Curve() override;
    virtual std::unique_ptr<Curve> clone() const = 0;
    virtual void appendDescription(String* out, bool verbose) const;
    virtual String getClassName() const;
    virtual float getLength(int divisions) const;
    virtual void updateCache(int divisions) const;
    // Curves with a control polygon return it; its convex hull contains the curve.
    virtual std::vector<Vector> getControlPoints() const;
    virtual Vector getStartPoint() const = 0;
    virtual Vector getEndPoint() const = 0;
    virtual void setStartPoint(const Vector& point) = 0;
    virtual void setEndPoint(const Vector& point) = 0;
    virtual std::vector<Vector> getShapePoints() const;
    virtual void evaluateByLength(float lengthRatio, Vector* out, int divisions) const;
    virtual void evaluate(float t, Vector* out) const;
    virtual void evaluateDerivative(double t, Vector2d* out) const;
    virtual void evaluateDerivative(float t, Vector* out) const;
    virtual void evaluateSecondDerivative(double t, Vector2d* out) const;
    virtual void evaluateSecondDerivative(float t, Vector* out) const;
    // Continues the curve's own formula outside 0..1; equals evaluate inside.
    virtual void evaluateExtrapolated(float t, Vector* out) const;
    // Continues along the end tangents outside 0..1.
    virtual void evaluateExtended(float t, Vector* out) const;
    virtual void evaluateMultipoint(const std::vector<float>& parameters, std::vector<Vector>* out) const;
    virtual void evaluateMultipointPath(const std::vector<float>& lengthRatios, std::vector<Vector>* out) const;
    virtual float getDistance(const Vector& point, int divisions) const;
    virtual float getLengthBetween(float t0, float t1, int divisions) const;
    virtual float getPathLengthBetween(float r0, float r1, int divisions) const;
    virtual float getLoopLengthBetween(float t0, float t1, int divisions) const;
    virtual float getPolylineLengthBetween(float r0, float r1) const;
    virtual int getDivisionCount(float step) const;
    // byLength selects whether outParameter is a length ratio or a curve parameter.
    virtual bool getNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter,
                                 int divisions, float step) const;
    // The smallest t >= t0 whose point lies at the straight-line distance from the point at t0.
    virtual bool findParameterAtDistance(double t0, double distance, int precision, double* outT) const;
    virtual void setIsLoop(bool loop);
    // Owned by the curve; valid until the next change or a query with another count.
    virtual const Polyline* getApproximatePolyline(int divisions) const;

    // Cutting by a closed polygon.
    virtual void cutByCurve(const Curve& polygon, bool forceOpen, std::vector<CurveSubset>* out) const;
    virtual int findNextCrossing(bool byLength, const std::vector<CurveIntersectingPoint>& crossings,
                                 const std::unordered_set<int>& skip, bool forceOpen, float length, InsideTest inside,
                                 bool* outInside, CurveParameter* outFrom) const;
    virtual bool getMidParameter(const std::vector<CurveIntersectingPoint>& crossings, int index, float length,
                                 float* out) const;
    virtual bool getMidPoint(bool byLength, const std::vector<CurveIntersectingPoint>& crossings, int index,
                             float length, Vector* out) const;
    virtual float getCrossingParameter(const CurveParameter& parameter) const;
    virtual void collectSubsets(const std::vector<CurveIntersectingPoint>& crossings,
                                const std::unordered_set<int>& skip, bool forceOpen, int startIndex, int lastSegment,
                                bool inside, CurveParameter from, std::vector<CurveSubset>* out) const;
    virtual void addSubsetToEnd(const std::vector<CurveIntersectingPoint>& crossings, int lastSegment,
                                const CurveParameter& from, std::vector<CurveSubset>* out) const;

    // Non-virtual operations.
    void clearCache();
    String toString(bool verbose) const;
    String toString() const override { return toString(false); }
    float getSampledLengthBetween(float t0, float t1, int samples) const;
    void findPathParameter(float lengthRatio, int* outIndex, float* outRatio, int divisions) const;
    void addWholeCurveIfInside(bool byLength, int lastSegment, const std::vector<CurveIntersectingPoint>& crossings,
                               float length, const InsideTest& inside, std::vector<CurveSubset>* out) const;
    static float getTotalLength(const std::vector<CurveSubset>& pieces);
    // Merges overlapping pieces (even-odd) and settles pieces and gaps shorter than
    // minLength from their neighbours. True when the result is the whole curve.
    static bool normalizeSubsets(const std::vector<CurveSubset>& subsets, float minLength, int segmentCount,
                                 const Curve& curve, const SubsetLength& lengthOf, std::vector<CurveSubset>* out);
    // Cheap bounds of the distance from the point to the curve, from the control polygon.
    void getDistanceBounds(const Vector& point, float* outLower, float* outUpper) const;
    bool isInsideControlPolygon(const Vector& point) const;

    uint32_t getFlags() const { return flags; }
    void setFlags(uint32_t value);
    bool getIsClosed() const { return (flags & (Loop | Fill)) != 0; }
    float getCachedLength() const { return length; }
    const std::vector<float>& getPathParameters() const { return pathParameters; }

    // Division count rule: 0 or less means the default.
    static int normalizeDivisions(int divisions) { return divisions > 0 ? divisions : kDefaultDivisions; }

protected:
    // The cached length and table are valid for divisions when nothing is dirty and they
    // were built with that division count. The count is kept rather than read off the
    // table size: a connected curve's table has one run of entries per segment.
    bool isCacheValidFor(int divisions) const;
    // The first crossing whose following stretch can be tested, or -1: what arcs and rounded
    // outlines start their cut from. insideAt tests the curve at a parameter; noPrevious is
    // the start given when no crossing comes before the one found.
    int findFirstTestableCrossing(const std::vector<CurveIntersectingPoint>& records, bool byLength, float length,
                                  const std::function<bool(float)>& insideAt, const CurveParameter& noPrevious,
                                  bool* insideBefore, CurveParameter* start) const;
    void setCachedPolyline(std::unique_ptr<Polyline> polyline) const;

    uint32_t flags = 0;
    mutable int32_t dirty = kDirtyAll;
    mutable std::unique_ptr<Polyline> approximatePolyline;
    mutable float length = 0.0f;
    mutable std::vector<float> pathParameters;
    // Division count of the cached table; 0 when nothing was built.
    mutable int cachedDivisions = 0;
};

}  // namespace brelo
