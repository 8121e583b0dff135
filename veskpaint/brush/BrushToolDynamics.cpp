// Per-stamp size, opacity and speed response.
#include <algorithm>
#include <cmath>

#include "veskpaint/brush/BrushTool.h"

namespace veskpaint {

namespace {

constexpr int32_t kCategoryGPenHard = 6;
constexpr double kTaperDuration = 0.1;

bool hasFlag(const BrushParameterSubChunk& p, uint32_t bit) { return (p.Flag & bit) != 0; }

}  // namespace

bool BrushTool::hasSpeedDynamics() const {
    const BrushParameterSubChunk& p = drawingParameter;
    if (p.ThicknessToSpeed == 0.0f && p.OpacityToSpeed == 0.0f && p.BlurringToSpeed == 0.0f) {
        return false;
    }
    return !canvasViewPresent || isFreehandDrawingMode(drawingModeType);
}

bool BrushTool::hasPressureDynamics() const {
    if (!canvasViewPresent) {
        return false;
    }
    const BrushParameterSubChunk& p = drawingParameter;
    const bool thickness = p.ThicknessToPressure != 0.0f && thicknessPressureMultiplier != 0.0f;
    const bool opacity = p.OpacityToPressure != 0.0f && opacityPressureMultiplier != 0.0f;
    return thickness || opacity || p.BlurringToPressure != 0.0f;
}

float BrushTool::taper(float a, float from, float to, bool linear) {
    if (linear) {
        return from + (to - from) * a;
    }
    return from + (to - from) * (2.0f * a - a * a);
}

float BrushTool::calculateThicknessAlongStroke(double t, double time, double lastTime, double fadeDuration,
                                               bool ending, float p0, float p1, float* pressureOut) const {
    const BrushParameterSubChunk& p = drawingParameter;
    const double q = (time - strokeTime) / kTaperDuration;
    const float pressure = static_cast<float>((1.0 - t) * p0 + t * p1);
    if (pressureOut != nullptr && (p0 != 1.0f || p1 != 1.0f)) {
        *pressureOut = pressure;
    }
    const float multiplier = thicknessPressureMultiplier;
    if (drawingVersion < 8) {
        float v = p.Thickness;
        if (hasFlag(p, BrushParameterSubChunk::kThinSpacing)) {
            v = std::max(v, 1.5f);
        }
        if (q < 1.0 && p.ThicknessOfStart < 1.0f) {
            v *= static_cast<float>((1.0 - q) * p.ThicknessOfStart + q);
        }
        if (ending && time >= lastTime - kTaperDuration && fadeDuration > 0.0 && p.ThicknessOfEnd < 1.0f) {
            const double r = (lastTime - time) / fadeDuration;
            v *= static_cast<float>((1.0 - r) * p.ThicknessOfEnd + r);
        }
        float size = std::max(0.7f, v);
        if (drawingVersion >= 5 && (p0 != 1.0f || p1 != 1.0f) && p.ThicknessToPressure != 0.0f && multiplier != 0.0f) {
            size *= 1.0f - (1.0f - pressure) * p.ThicknessToPressure * multiplier;
            if (drawingVersion == 5) {
                size = std::max(0.7f, size);
            }
        }
        return size;
    }
    float v = p.Thickness;
    if (drawingVersion == 9) {
        if (v > 1.0f && p.getBrushCategory() == kCategoryGPenHard) {
            v += 0.5f;
        }
        if (hasFlag(p, BrushParameterSubChunk::kThinSpacing)) {
            v = std::max(v, 1.5f);
        }
    }
    if (q < 1.0 && p.ThicknessOfStart < 1.0f) {
        v = taper(static_cast<float>(q), v * p.ThicknessOfStart, v, false);
    }
    if (ending && fadeDuration > 0.0 && p.ThicknessOfEnd < 1.0f) {
        const double r = (lastTime - time) / fadeDuration;
        const bool inWindow = time >= lastTime - kTaperDuration;
        if (drawingVersion <= 18) {
            if (inWindow) {
                v = taper(static_cast<float>(r), v * p.ThicknessOfEnd, v, false);
            }
        } else if (drawingVersion >= 20 || inWindow) {
            if (r < 0.0) {
                return -1.0f;
            }
            v = taper(static_cast<float>(std::min(1.0, r)), v * p.ThicknessOfEnd, v, false);
        }
    }
    if (pressure != 1.0f && p.ThicknessToPressure != 0.0f && multiplier != 0.0f) {
        v *= 1.0f - (1.0f - pressure) * p.ThicknessToPressure * multiplier;
    }
    return std::max(kMinStampSize, v);
}

float BrushTool::calculateSpeedFactor(float gain, float speed, float value) {
    const float s = std::max(0.0f, (speed - 500.0f) / 2000.0f);
    const float k = std::clamp(gain > 0.0f ? s - 1.0f / (gain + 1.0f) : s, -1.0f, 1.0f);
    return value + value * k * gain;
}

int32_t BrushTool::calculateStampAlpha(float size, float opacity) const {
    const BrushParameterSubChunk& p = drawingParameter;
    const bool saturation = hasFlag(p, BrushParameterSubChunk::kUseSaturation);
    const float alpha = static_cast<float>(toolAlpha) / 255.0f;
    double o = opacity;
    if (drawingVersion < 22) {
        const float kindAlpha = brushKind == kKindBrush ? 1.0f : alpha;
        o *= kindAlpha;
        if (drawingVersion != 2 && !saturation) {
            o *= alpha;
        }
        return std::min(255, static_cast<int32_t>(o * 255.0));
    }
    const bool keepsAlpha = ((p.ChunkVersion == 0 || p.ChunkVersion == 1) && brushKind == kKindBrush && saturation) ||
                            (p.ChunkVersion == 2 && saturation);
    if (!keepsAlpha) {
        o *= alpha;
    }
    bool testBit = false;
    if (p.ChunkVersion == 1 && brushKind != kKindBrush) {
        testBit = saturation;
    } else if (p.ChunkVersion == 2) {
        testBit = (p.Flag2 & BrushParameterSubChunk::kDecreaseOpacity) != 0;
    } else if (p.ChunkVersion == 0 && brushKind == kKindEraser) {
        testBit = !saturation;
    }
    if (testBit) {
        o *= alpha;
    }
    if (!hasFlag(p, BrushParameterSubChunk::kConstantOpacity) && p.BlendingMode != 34) {
        // Overlapping stamps build up opacity; the correction makes the stroke reach the
        // opacity asked for rather than the opacity of one stamp.
        double z = size;
        if (hasFlag(p, BrushParameterSubChunk::kThinSpacing)) {
            z = std::max(z, 3.0);
        }
        if (hasFlag(p, BrushParameterSubChunk::kSpacingUpperLimit)) {
            z = std::min(z, 30.0);
        }
        const double d = std::max(0.25, z * p.Spacing);
        const double coverage = (1.0 - std::fabs(p.Aspect)) * p.AveragePatternAlpha / 0.6361725;
        const double k = std::min(1.0, d / z / coverage);
        if (!std::isnan(k)) {
            o = std::max(1.0 / 255.0, 1.0 - std::pow(std::max(1.0 / 255.0, 1.0 - o), k));
        }
    }
    return std::min(255, static_cast<int32_t>(o * 255.0));
}

}  // namespace veskpaint
