#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "veskpaint/chunk/OriginalPressureSubChunk.h"

namespace brelo {
class PointerInformation;
struct PointerPosition;
}  // namespace brelo

namespace veskpaint {

class DrawChunk;
class StylusBrushQuery;
class StylusToolListener;

// Turns a curve's control points into the sampled curve (x pressure in, y out); the curve
// graph installs one. Without one the points are joined by straight lines.
class PressureCurveBuilder {
public:
    virtual ~PressureCurveBuilder() = default;
    // The output starts at (0, first y) and ends at (1, last y).
    virtual void buildPressureCurve(const std::vector<brelo::Vector>& points, std::vector<brelo::Vector>* out) = 0;

    static void install(PressureCurveBuilder* builder);
    static PressureCurveBuilder* get();
};

// What the painting code needs of pen input beyond the raw pointer: the pressure curve of
// each kind of pen, the extra pressure range of some pens, the user's touch offset, and the
// pressures a smoothed stroke was drawn with. Main thread only.
class StylusTool {
public:
    // The record a brush-shape redraw keeps while it borrows the tool.
    struct State {
        bool active = false;
        bool samplesNormalized = false;
        bool samplesLoaded = false;
        bool ownsSamples = false;
        float strokeLength = 0.0f;
        int32_t pointerKind = 0;
        std::vector<OriginalPressureSubChunk> pressureSamples;
        bool hasTouchPressure = false;
    };

    static constexpr int32_t kTouchPressureFlag = 0x400;

    explicit StylusTool(StylusToolListener* listener);
    virtual ~StylusTool();
    StylusTool(const StylusTool&) = delete;
    StylusTool& operator=(const StylusTool&) = delete;

    static int32_t getPressureCurveKind(int32_t stylusType);
    static std::vector<brelo::Vector> getPressureCurvePoints(int32_t kind);
    static void getDefaultPressureCurvePoints(int32_t kind, bool alternative, std::vector<brelo::Vector>* out);
    static float getPressureScale(int32_t kind);

    void rebuildPressureCurve(int32_t kind);
    void applyPressureCurve(float pressure, float* out);
    float scalePressure(float value);
    void getPressureAdjustedValue(const StylusBrushQuery* brush, float pressure, float* out) const;
    void applyPositionOffset(std::vector<brelo::PointerPosition>& pointers) const;
    void setDrawingPointer(const brelo::PointerPosition& pointer);
    bool canRecordPressureSamples();
    void addPressureSample(const StylusBrushQuery* brush, float distance, float pressure);
    void addPressureSampleFromLastPoint(const StylusBrushQuery* brush);
    void normalizePressureSamples(const StylusBrushQuery* brush);
    void computeStrokeLength(const std::vector<brelo::Vector>& points, const std::vector<brelo::Vector>& handles,
                             int32_t curveMode);
    void computeStrokeLength(const DrawChunk& chunk);
    void getSampledPressure(float distance, float* out) const;
    void attachPressureSamples(DrawChunk& chunk);
    void loadPressureSamples(DrawChunk& chunk, bool takeOwnership);
    void clearPressureSamples();
    void releaseLoadedSamples();
    void getState(State* out) const;
    void setState(State&& state);

    void setActive(bool value) { active = value; }
    bool isActive() const { return active; }
    float getStrokeLength() const { return strokeLength; }
    bool areSamplesNormalized() const { return samplesNormalized; }
    const std::vector<OriginalPressureSubChunk>& getPressureSamples() const { return pressureSamples; }
    const std::vector<brelo::Vector>* getPressureCurve(int32_t kind) const;

private:
    bool isPenPointer() const { return pointerKind == 1 || pointerKind == 2; }
    void computeMidpointLength(const std::vector<brelo::Vector>& points);
    void computeCubicLength(std::vector<brelo::Vector> points, std::vector<brelo::Vector> handles, int32_t curveMode,
                            bool loop);

    StylusToolListener* listener;
    bool active = false;
    std::unordered_map<int32_t, std::vector<brelo::Vector>> pressureCurves;
    float strokeLength = 0.0f;
    std::vector<OriginalPressureSubChunk> pressureSamples;
    bool samplesNormalized = false;
    bool samplesLoaded = false;
    int32_t pointerKind = 0;
    bool ownsSamples = false;
    bool hasTouchPressure = false;
};

}  // namespace veskpaint
