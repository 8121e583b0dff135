#pragma once

#include "brelo/geometry/Vector.h"
#include "veskpaint/brush/BrushTool.h"

namespace veskpaint {

// The smudge tool: drags the paint under the stroke along, drawing straight into the
// current layer with the drawing layer as its mask.
class BrushToolSmudge : public BrushTool {
public:
    static constexpr int32_t kToolType = 6;

    BrushToolSmudge();
    ~BrushToolSmudge() override;

    int32_t getToolType() const override { return kToolType; }
    bool getIsDrawingDirectly() const override { return true; }
    bool getIsColorSelectable() const override { return false; }
    void getToolButtonImageIds(int32_t* normal, int32_t* selected) const override;
    bool getUsesDrawingLayerAsMask() const override { return true; }

    // The drag of the stroke in pixels, set per symmetry copy before its pass.
    void setSmudgeVector(const brelo::Vector& vector) { smudgeVector = vector; }
    const brelo::Vector& getSmudgeVector() const { return smudgeVector; }
    // The step between two samples in texture units: a drag longer than 15 pixels steps one
    // pixel, a shorter one 1 / length pixel (slow drags pull less far).
    static brelo::Vector calculateSampleStep(const brelo::Vector& vector, const brelo::Vector& layerSize);
    // Picks the colours up along the drag into the temporary layer and mixes them into the
    // current layer under the stamps' mask by the tool alpha times the pattern opacity; an
    // alpha-locked layer keeps its alpha. Without a canvas view: plain stamps.
    void drawStampPass(const PassLayers& layers, brelo::Texture* tip, int32_t first, int32_t count, bool lastCall,
                       brelo::Rectangle* area) override;

    // The drag towards a stamp centre: from the newest touch point, walking back, the first
    // one more than 20 pixels from it (the first touch point when none is), to the centre
    // reversed; (0, 0) without touch points.
    brelo::Vector calculateDragTowards(const brelo::Vector& centre) const;
    // The drag of symmetry copy copyIndex of copyCount: turned copyIndex times, alternately
    // by 360 / copyCount + correction and 360 / copyCount - correction degrees; symmetry
    // kind 4 does not turn it, kind 5 keeps it as it is.
    static brelo::Vector rotateForSymmetryCopy(const brelo::Vector& drag, int32_t copyCount, int32_t copyIndex,
                                               float correction, int32_t symmetryKind);
    // One symmetry copy's pass with its own drag.
    void drawSymmetryCopy(const brelo::Vector& drag, int32_t copyCount, int32_t copyIndex, float correction,
                          int32_t symmetryKind, const PassLayers& layers, brelo::Texture* tip, int32_t first,
                          int32_t count, bool lastCall, brelo::Rectangle* area);

private:
    brelo::Vector smudgeVector;
};

}  // namespace veskpaint
