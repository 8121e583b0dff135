#pragma once

#include <map>

#include "veskpaint/chunk/StabilizationSubChunk.h"
#include "veskpaint/tool/StabilizationHost.h"
#include "veskpaint/tool/StabilizationPaintTool.h"
#include "veskpaint/tool/StabilizationSettingsStore.h"
#include "veskpaint/tool/StabilizationTool.h"

namespace veskpaint::test {

// A paint tool of a given kind whose drawing mode is that of its own settings record, as the
// brush family answers.
class TestPaintTool : public StabilizationPaintTool {
public:
    explicit TestPaintTool(Kind kindValue) : kind(kindValue) {}
    Kind getKind() const override { return kind; }
    int32_t getDrawingModeType() const override {
        if (fixedMode >= 0) {
            return fixedMode;
        }
        if (tool == nullptr || kind == kOther) {
            return kDrawingModeNone;
        }
        return tool->getDrawingModeOfIndex(getStabilizationIndex());
    }
    bool isFigureFillEnabled() const override { return fills; }
    bool hasVaryingStrokeLook() const override { return varyingLook; }
    bool hasForcedStrokeBrush() const override { return forcedBrush; }

    Kind kind;
    const StabilizationTool* tool = nullptr;
    int32_t fixedMode = -1;
    bool fills = false;
    bool varyingLook = false;
    bool forcedBrush = false;
};

// A plane that is the canvas scaled by 2 and moved by (10, 0); points with x < failBelowX
// miss it.
class TestPlane : public FigurePlane {
public:
    bool convertToPlanePoint(const brelo::Vector& p, brelo::Vector* out) const override {
        if (p.x < failBelowX) {
            return false;
        }
        *out = brelo::Vector(p.x * 2.0f + 10.0f, p.y * 2.0f);
        return true;
    }
    bool projectPlanePoint(const brelo::Vector& p, brelo::Vector* out) const override {
        *out = brelo::Vector((p.x - 10.0f) / 2.0f, p.y / 2.0f);
        return true;
    }
    // The horizon is the line y = horizonY on the plane.
    float getHorizonSideValue(const brelo::Vector& p) const override { return horizonY - p.y; }
    float failBelowX = -1e30f;
    float horizonY = 1e30f;
};

class TestHost : public StabilizationHost {
public:
    StabilizationPaintTool* getCurrentPaintTool() const override { return tool; }
    bool getModeFlag() const override { return modeFlag; }
    bool isRulerOverridingDrawingMode() const override { return rulerOverrides; }
    int32_t getSymmetryType() const override { return symmetryType; }
    const FigurePlane* getSymmetryPlane() const override { return plane; }
    bool isReadjustingShape() const override { return readjusting; }
    bool isCurrentShapeMirrored() const override { return mirrored; }
    float getCanvasRotation() const override { return canvasRotation; }
    brelo::Vector getSymmetryCentre() const override { return symmetryCentre; }
    brelo::Vector getCanvasSize() const override { return canvasSize; }
    int32_t getSymmetryCopyCount() const override { return copyCount; }
    float getSymmetryAngleParameter() const override { return angleParameter; }

    StabilizationPaintTool* tool = nullptr;
    bool modeFlag = false;
    bool rulerOverrides = false;
    int32_t symmetryType = 0;
    const FigurePlane* plane = nullptr;
    bool readjusting = false;
    bool mirrored = false;
    float canvasRotation = 0.0f;
    brelo::Vector symmetryCentre;
    brelo::Vector canvasSize{100.0f, 100.0f};
    int32_t copyCount = 0;
    float angleParameter = 0.0f;
};

class TestSettingsStore : public StabilizationSettingsStore {
public:
    void getStabilization(int32_t index, StabilizationSubChunk& record) const override {
        auto it = records.find(index);
        if (it != records.end()) {
            record.copyFrom(&it->second);
        }
    }
    void setStabilization(int32_t index, const StabilizationSubChunk& record) override {
        records[index].copyFrom(&record);
    }
    bool isAfterStrokeMethod() const override { return afterStroke; }
    void setAfterStrokeMethod(bool value) override { afterStroke = value; }
    void save() override { ++saveCount; }

    std::map<int32_t, StabilizationSubChunk> records;
    bool afterStroke = false;
    int saveCount = 0;
};

inline void setMode(StabilizationSubChunk* record, int32_t mode) {
    record->Flag = static_cast<uint8_t>((record->Flag & ~StabilizationSubChunk::kFlagModeMask) |
                                        (mode << StabilizationSubChunk::kFlagModeShift));
}

}  // namespace veskpaint::test
