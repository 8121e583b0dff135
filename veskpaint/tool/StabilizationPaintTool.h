#pragma once

#include <array>
#include <cstdint>

#include "brelo/engine/Color.h"
#include "brelo/geometry/Vector.h"

#include "veskpaint/tool/DrawingModeType.h"

namespace veskpaint {

// What the stabilization tool asks of the current paint tool. The paint tools live above
// this area; each answers through this view of itself.
class StabilizationPaintTool {
public:
    enum Kind : int32_t { kBrush = 0, kEraser = 1, kSmudge = 2, kBlur = 3, kSpecial = 4, kOther = 5 };

    virtual ~StabilizationPaintTool() = default;

    virtual Kind getKind() const = 0;
    // 0 brush, 1 eraser, 2 smudge, 3 blur, 4 special tool, 5 none.
    virtual int16_t getStabilizationIndex() const { return static_cast<int16_t>(getKind()); }
    virtual int32_t getDrawingModeType() const { return kDrawingModeNone; }
    virtual bool isFigureFillEnabled() const { return false; }
    virtual bool isCurveDrawingMode() const { return false; }
    // The brush tool's current brush parameters carry the forced-stroke flag and a count >= 1.
    virtual bool hasForcedStrokeBrush() const { return false; }
    // The brush's look varies along the stroke, so straight figure sides must be cut into
    // many points to show it (the brush model decides).
    virtual bool hasVaryingStrokeLook() const { return false; }
    // The brush tool's stroke record is of a version above 21.
    virtual bool isRecordAboveVersion21() const { return true; }
    // The drawing colour, used by figures set to fill with the current colour.
    virtual brelo::Color getCurrentColor() const { return {0, 0, 0, 255}; }

    // The blur brush's distance between samples along a curve; 0 for the other tools.
    virtual float getBlurSampleDistance() const { return 0.0f; }
    // Kept with the stroke so that a recorded speech bubble or thin arrow rebuilds as drawn.
    virtual void setSpeechBubbleGeometry(const std::array<float, 12>& geometry) { (void)geometry; }
    virtual void setFigureAuxiliaryPoint(const brelo::Vector& point) { (void)point; }
    virtual void setThinArrowParameters(int32_t strokeOrder, const brelo::Vector& wing1, const brelo::Vector& wing2) {
        (void)strokeOrder;
        (void)wing1;
        (void)wing2;
    }

    bool isBrushFamily() const { return getKind() <= kBlur; }
};

}  // namespace veskpaint
