#pragma once

#include <vector>

#include "brelo/input/PointerPosition.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/StrokeStabilization.h"

namespace veskpaint::test {

// One scripted pointer sample.
struct Sample {
    TouchType type;
    float x;
    float y;
    double time;
    float pressure = 1.0f;
    float altitude = 90.0f;
    float azimuth = 0.0f;
    float roll = 0.0f;
};

inline brelo::PointerPosition pointerOf(const Sample& s) {
    brelo::PointerPosition p;
    p.position = brelo::Vector(s.x, s.y);
    p.secondPosition = p.position;
    p.pressure = s.pressure;
    p.altitude = s.altitude;
    p.orientation = s.azimuth;
    p.spareValue = s.roll;
    p.time = s.time;
    p.device = brelo::PointerPosition::kDevicePen;
    return p;
}

// Queues the samples as the canvas control would, then runs one frame.
inline void drive(BrushTool& tool, const std::vector<Sample>& samples) {
    for (const Sample& s : samples) {
        tool.handleTouch(s.type, pointerOf(s));
    }
    tool.processPendingWork();
}

// A stabilization that smooths every kind and moves each sample it is fed.
class ShiftingStabilization : public StrokeStabilization {
public:
    bool maySmooth(int16_t) const override { return true; }
    void reset(int16_t kind) override {
        ++resets;
        lastKind = kind;
    }
    void feed(TouchEvent& event) override {
        event.position.x += 1.0f;
        ++fed;
    }
    int32_t getCurveKind(int32_t) const override { return curveKind; }

    int resets = 0;
    int fed = 0;
    int16_t lastKind = -1;
    int32_t curveKind = 0;
};

}  // namespace veskpaint::test
