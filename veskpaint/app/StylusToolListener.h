#pragma once

#include <cstdint>

namespace veskpaint {

class StylusTool;

// The editing screen's ruler, as the stylus tool asks it.
class StylusRulerQuery {
public:
    virtual ~StylusRulerQuery() = default;
    virtual bool isRulerEnabled(bool includeTemporary) const = 0;
};

// The editing screen's stroke stabilisation, as the stylus tool asks it.
class StylusStabilizationQuery {
public:
    virtual ~StylusStabilizationQuery() = default;
    virtual bool isStabilizationActive() const = 0;
    virtual int32_t getDrawingModeType() const = 0;
    virtual bool isFreehandDrawingMode(int32_t type) const = 0;
};

// The brush tool drawing the stroke, as the stylus tool asks it.
class StylusBrushQuery {
public:
    virtual ~StylusBrushQuery() = default;
    // The brush refuses pressure samples for this stroke (a temporary stroke).
    virtual bool refusesPressureSamples() const = 0;
    // The last point of the current stroke: its distance along the stroke and its pressure.
    virtual bool getLastStrokePoint(float* distance, float* pressure) const = 0;
    // The current brush parameter record's base value and pressure factor, and the brush
    // tool's own pressure factor.
    virtual void getPressureParameters(float* base, float* recordFactor, float* toolFactor) const = 0;
};

// What the stylus tool asks the engine.
class StylusToolListener {
public:
    virtual ~StylusToolListener() = default;
    virtual StylusRulerQuery* getRulerTool(StylusTool* tool) = 0;
    virtual StylusStabilizationQuery* getStabilizationTool(StylusTool* tool) = 0;
    virtual bool isStylusPressureEnabled(StylusTool* tool, bool isPenPointer) = 0;
    virtual int32_t getPressureCurveKind(StylusTool* tool, bool isPenPointer, bool hasTouchPressure) = 0;
};

}  // namespace veskpaint
