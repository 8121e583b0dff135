#pragma once

#include <memory>
#include <vector>

namespace brelo {

class Polyline;

// Grows (positive distance) or shrinks (negative) a closed, counter-clockwise (y up),
// simple polygon and returns the resulting outlines as new open polylines. The offsetting
// library works on integers, so coordinates pass through fixed point with three decimals.
class PolygonOffsetter {
public:
    static constexpr int kJoinSquare = 0;
    static constexpr int kJoinRound = 1;
    // Any other value mitres as well.
    static constexpr int kJoinMiter = 2;
    static constexpr float kDefaultArcTolerance = 0.25f;
    static constexpr float kDefaultMiterLimit = 2.0f;

    // The polyline is borrowed and may be null.
    explicit PolygonOffsetter(const Polyline* polyline);
    virtual ~PolygonOffsetter() = default;

    virtual int getJoinType() const { return joinType; }
    virtual void setJoinType(int type) { joinType = type; }
    // The largest deviation of a rounded corner from the true arc, in polyline units.
    virtual float getArcTolerance() const { return arcTolerance; }
    virtual void setArcTolerance(float tolerance) { arcTolerance = tolerance; }
    // How far a mitred corner may reach, as a multiple of the distance, before it is squared off.
    virtual float getMiterLimit() const { return miterLimit; }
    virtual void setMiterLimit(float limit) { miterLimit = limit; }

    // Appends one new polyline per resulting outline. False, with nothing appended, when
    // out is missing, the polygon is missing, crosses itself, turns the wrong way or does
    // not fit the fixed-point range, or when the offsetting fails.
    virtual bool offset(float distance, std::vector<std::unique_ptr<Polyline>>* out);

private:
    const Polyline* polyline;
    int joinType = kJoinMiter;
    float arcTolerance = kDefaultArcTolerance;
    float miterLimit = kDefaultMiterLimit;
};

}  // namespace brelo
