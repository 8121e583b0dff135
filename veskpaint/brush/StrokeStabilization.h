#pragma once

#include <cstdint>

#include "veskpaint/brush/TouchEvent.h"

namespace veskpaint {

// What the brush stroke engine asks of the stroke stabilization, which lives above the brush
// tools. The defaults pass every sample through unchanged: no stabilization, no figure,
// midpoint curves.
class StrokeStabilization {
public:
    virtual ~StrokeStabilization() = default;

    // Whether strokes of this brush kind are stabilized at all.
    virtual bool maySmooth(int16_t brushKind) const {
        (void)brushKind;
        return false;
    }
    // A stroke of this brush kind begins: forget the previous one.
    virtual void reset(int16_t brushKind) { (void)brushKind; }
    // Takes a queued sample; may move its position.
    virtual void feed(TouchEvent& event) { (void)event; }
    // Set while a stabilized stroke is being drawn again from its stored points.
    virtual bool isRedrawingStabilizedStroke() const { return false; }
    // Whether a live stroke's newest point may enter a curve piece before the stroke ends
    // (for brushes without speed dynamics). Without stabilization it waits: the ended sample
    // may still change it, and a replay must place the stamps the live stroke placed.
    virtual bool smoothsStroke(int16_t brushKind) const {
        (void)brushKind;
        return false;
    }
    // Whether a finished stroke of this brush kind may still be drawn again (its layers are
    // then saved before it starts).
    virtual bool isDeferredStrokeMode(int16_t brushKind) const {
        (void)brushKind;
        return false;
    }
    // The setting's allowance of stabilization for a figure drawing mode.
    virtual bool allowsDrawingMode(int32_t drawingMode) const {
        (void)drawingMode;
        return true;
    }
    // The curve the stroke is fitted with: 0 midpoint, 1 Catmull-Rom, 2 rounder.
    virtual int32_t getCurveKind(int32_t drawingMode) const {
        (void)drawingMode;
        return 0;
    }
};

}  // namespace veskpaint
