#pragma once

#include <cstdint>
#include <memory>

#include "brelo/geometry/Curve.h"
#include "veskpaint/brush/BrushPoint.h"
#include "veskpaint/brush/CurveBuilder.h"
#include "veskpaint/brush/TouchPoint.h"

namespace veskpaint {

class BrushTool;

// Finds the stamps on one curve piece of a stroke after another: each stamp lies one spacing
// (a ratio of the mean of its size and the previous stamp's) from the previous one, and its
// size follows the start and end tapers, pressure and speed. Lengths are canvas pixels,
// times seconds; a search returns NaN when the piece holds no further stamp.
struct InterpolationCurve : CurveBuilder {
    std::unique_ptr<brelo::Curve> curve;
    bool speedDynamics = false;
    bool pressureDynamics = false;
    bool isEvenlySpaced = false;
    float carriedLength = 0.0f;
    bool hasNextPoint = false;
    bool isFirstStep = false;
    float stepLength = 0.0f;
    bool isWholeStroke = false;
    int32_t activeTaperPhase = 1;
    float curveLength = 0.0f;
    float wholeCurveLength = 0.0f;
    BrushTool* brushTool = nullptr;
    int32_t taperPhase = 1;
    bool isLinearTaper = false;
    float startSize = 0.0f;
    float size = 0.0f;
    float endSize = 0.0f;
    float startZoneAtPrevious = 0.0f;
    float endZoneAtPrevious = 0.0f;
    float startZoneAtCurveStart = 0.0f;
    float startZoneAtCurveEnd = 1.0f;
    float endZoneAtCurveStart = 0.0f;
    float endZoneAtCurveEnd = 0.0f;
    float startZoneLimit = 1.0f;
    float endZoneLimit = 1.0f;
    float startZoneFactor = 1.0f;
    float endZoneFactor = 1.0f;
    bool canEnterEndZone = false;
    float spacingRatio = 0.0f;
    float maxSize = 0.0f;
    float minSize = 0.0f;
    bool isSizeConstant = false;

    InterpolationCurve(BrushTool* tool, bool wholeStroke);
    ~InterpolationCurve() override;

    // The next piece through the stroke's current touch points; null when none is ready.
    brelo::Curve* createNextCurve(bool final, const std::vector<TouchPoint>& points,
                                  const std::vector<brelo::Vector>& controlPoints, int32_t* index);
    // Measures the piece; previous is the last stamp placed, which straight steps measure from.
    void measureCurve(const TouchPoint& previous);
    void getFirstBrushPoint(BrushPoint* out);
    double getNextBrushPointByTime(double t, double previousTime, double strokeStartTime, double startDuration,
                                   double endTime, double endDuration, float previousSize, bool taperEnd,
                                   BrushPoint* out);
    double getTimeAt(double fraction) const;
    double finishCurve(double t);

private:
    double getNextBrushPoint(double t, float previousSize, BrushPoint* out);
    bool getIsSizeConstant(bool shortStroke) const;
    float getTaperPosition(double t0, double t1) const;
    float getSizeAt(float u, float fraction);
    float applyPressureToSize(float fraction, float value) const;
    float applySpeedToSize(float fraction, float value) const;
    float getSpacingAt(float sizeAtCandidate, float previousSize) const;
    float clampForSpacing(float value) const;
    bool findNextParameter(double t, float previousSize, double* parameter, brelo::Vector* position,
                           float* distance);
    bool searchStepParameter(double t, float previousSize, double* parameter, brelo::Vector* position,
                             float* distance, float* spacing);
    bool getIsStepAcceptable(double t, double parameter, float distance, float spacing, float previousSize);
    float arcLength(double t0, double t1) const;
    float sizeAtParameter(double t0, double t1);
    void interpolateAttributes(float fraction, BrushPoint* out) const;

    brelo::Vector previousPosition;
    bool noStart = true;
    bool noEnd = true;
};

}  // namespace veskpaint
