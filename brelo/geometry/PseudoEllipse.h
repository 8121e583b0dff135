#pragma once

#include <memory>
#include <vector>

#include "brelo/geometry/Ellipse.h"

namespace brelo {

// A range of eccentric angles cut off an ellipse: from start toward growing angles to end,
// possibly through 0. Degrees in [0, 360).
struct TrimmingAngle {
    float start = 0.0f;
    float end = 0.0f;

    String toString() const;
};

// An ellipse whose caps are cut off where they reach beyond a rectangle along its major
// axis (the ellipse ruler stops strokes at the canvas this way). evaluate, getLength and
// the approximation follow the whole arc; the pseudo operations see the cuts.
class PseudoEllipse : public Ellipse {
public:
    // Length samples of the arc when parameters are spread by length.
    static constexpr int kTableLengthSamples = 100;

    PseudoEllipse() = default;
    PseudoEllipse(const PseudoEllipse& other) = default;
    PseudoEllipse& operator=(const PseudoEllipse& other) = default;
    ~PseudoEllipse() override = default;

    // The pseudo point at numerator / denominator.
    void evaluateFraction(float numerator, float denominator, Vector* out) const override;
    std::unique_ptr<Curve> clone() const override;
    void appendDescription(String* out, bool verbose) const override;
    String getClassName() const override;
    // Not by length: the point of the full ellipse in the point's eccentric direction, and
    // its eccentric turn as the parameter.
    bool getNearestPoint(bool byLength, const Vector& point, Vector* outPoint, float* outParameter, int divisions,
                         float step) const override;
    // Trims by the rectangle at the origin of that size, grown by margin.
    void setTrimmingSize(float margin, const Vector& size) override;

    virtual void setTrimmingRectangle(float margin, const Rectangle& rect);
    virtual void updatePseudoAngles();
    // The length of the arc without the cut-off ranges (chords across the cuts not
    // counted); minorArc measures the shorter way round.
    virtual float getPseudoLength(int divisions, bool minorArc) const;
    virtual void getPseudoPoint(float t, Vector* out) const;
    // count parameters spread evenly by length along the trimmed arc.
    virtual void buildParameterTable(int count, std::vector<float>* table) const;
    virtual void getPointByTable(float t, Vector* out, const std::vector<float>& table) const;

    float getEccentricTurn(const Vector& p) const;
    // The extent of the grown rectangle along the major axis; true when that is the y axis.
    bool getAxisExtent(float margin, const Rectangle& rect, float* min, float* max) const;
    static void addTrimmingAngle(float distance, float radius, float axisAngle, std::vector<TrimmingAngle>* out);

    const std::vector<TrimmingAngle>& getAngleArray() const { return angleArray; }
    float getPseudoStartAngle() const { return pseudoStartAngle; }
    float getPseudoEndAngle() const { return pseudoEndAngle; }
    float getPseudoIncludingAngle() const { return pseudoIncludingAngle; }

private:
    float getSubArcLength(float from, float to, int divisions) const;

    std::vector<TrimmingAngle> angleArray;
    float pseudoStartAngle = 0.0f;
    float pseudoEndAngle = 0.0f;
    float pseudoIncludingAngle = 0.0f;
};

}  // namespace brelo
