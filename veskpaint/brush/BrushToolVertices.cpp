// Stamp quads: where each stamp's six vertices lie, which part of the brush shape they show,
// and their colour.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

#include "brelo/geometry/Vector.h"
#include "veskpaint/brush/BrushTool.h"
#include "veskpaint/brush/FloatRounder.h"

namespace veskpaint {

namespace {

constexpr float kVertexDegreesToRadians = 3.1415927f / 180.0f;

bool flagSet(const BrushParameterSubChunk& p, uint32_t bit) { return (p.Flag & bit) != 0; }

brelo::Vector rotated(const brelo::Vector& v, float degrees) {
    if (degrees == 0.0f) {
        return v;
    }
    const brelo::Vector direction = brelo::Vector::fromAngle(degrees);
    return {v.x * direction.x - v.y * direction.y, v.x * direction.y + v.y * direction.x};
}

// Halves away from zero, as the grid snapping and the centre rounding want them.
float roundHalfAway(float value) { return std::round(value); }

bool isOddThickness(float thickness) { return static_cast<int64_t>(thickness) % 2 != 0; }

}  // namespace

bool BrushTool::usesThinMultiSampling() const {
    const BrushParameterSubChunk& p = drawingParameter;
    return flagSet(p, BrushParameterSubChunk::kAntialis) && flagSet(p, BrushParameterSubChunk::kMultiSamplingAntialias) &&
           (brushKind == kKindBrush || brushKind == kKindEraser) && p.Thickness < 48.0f;
}

bool BrushTool::usesPixelAlignedQuad() const {
    if (drawingVersion <= 30) {
        return true;
    }
    if (drawingVersion == 31) {
        return false;
    }
    const BrushParameterSubChunk& p = drawingParameter;
    // Without rulers the ruler-kind condition always holds.
    return flagSet(p, BrushParameterSubChunk::kMultiSamplingAntialias) &&
           (p.Flag2 & BrushParameterSubChunk::kIsUseIncorrectPatternRegion) != 0 &&
           p.BrushAlgorithm != static_cast<int16_t>(BrushAlgorithmType::Double);
}

void BrushTool::calculateAspectStampQuad(const brelo::Vector& centre, const brelo::Vector& half, float angle,
                                         bool ellipseScaled, float scale, const brelo::Vector* offsets,
                                         StampQuad* texture, StampQuad* drawn) const {
    float margin = 1.0f;
    if (usesThinMultiSampling() && !usesPixelAlignedQuad()) {
        const float e = std::min(half.x, half.y);
        margin = (e + 0.708f) / e;
        if (std::isinf(margin)) {
            margin = 1.0f;
        }
    }
    for (int i = 0; i < 4; ++i) {
        brelo::Vector k = offsets[i];
        if (ellipseScaled && scale != 1.0f) {
            const float phi = drawingParameter.InitialAngle - angle;
            k = rotated(k, phi);
            k.y *= scale;
            k = rotated(k, -phi);
        }
        texture->corner[i] = centre + k;
        drawn->corner[i] = centre + k * margin;
    }
}

void BrushTool::writeStampTextureCoordinates(const StampQuad& texture, const StampQuad& drawn, float angle,
                                             float scale, brelo::Vector* positions, brelo::Vector* texCoords,
                                             brelo::Vector4* stampParameters) {
    static constexpr int kOrder[6] = {0, 0, 1, 2, 3, 3};
    bool same = true;
    for (int i = 0; i < 4; ++i) {
        same = same && texture.corner[i] == drawn.corner[i];
    }
    brelo::Vector coordinates[4] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}};
    if (!same) {
        stampBatchAligned = false;
        // Each drawn corner in the texture quad's frame: q - t0 = u (t1 - t0) + v (t2 - t0).
        const brelo::Vector e1 = texture.corner[1] - texture.corner[0];
        const brelo::Vector e2 = texture.corner[2] - texture.corner[0];
        const double det = static_cast<double>(e1.x) * e2.y - static_cast<double>(e1.y) * e2.x;
        for (int i = 0; i < 4; ++i) {
            const brelo::Vector d = drawn.corner[i] - texture.corner[0];
            coordinates[i].x = static_cast<float>((static_cast<double>(d.x) * e2.y - static_cast<double>(d.y) * e2.x) / det);
            coordinates[i].y = static_cast<float>((static_cast<double>(e1.x) * d.y - static_cast<double>(e1.y) * d.x) / det);
        }
    }
    for (int v = 0; v < 6; ++v) {
        positions[v] = drawn.corner[kOrder[v]];
        texCoords[v] = coordinates[kOrder[v]];
    }
    const float unitsX = (coordinates[1] - coordinates[0]).getLength() / (drawn.corner[1] - drawn.corner[0]).getLength();
    const float unitsY = -(coordinates[2] - coordinates[0]).getLength() / (drawn.corner[2] - drawn.corner[0]).getLength();
    const brelo::Vector4 parameter(unitsX, unitsY, angle * kVertexDegreesToRadians, scale);
    for (int v = 0; v < 6; ++v) {
        stampParameters[v] = parameter;
    }
}

float BrushTool::reduceDegrees(float degrees) {
    if (degrees == 0.0f) {
        return 0.0f;
    }
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) {
        r += 360.0f;
    }
    return r == 360.0f ? 0.0f : r;
}

void BrushTool::buildStampQuad(const brelo::Vector& centreIn, float angle, bool projected, float size,
                               bool multisampled, bool axisAligned, bool ellipseScaled, float scale,
                               brelo::Vector* positions, brelo::Vector* texCoords, brelo::Vector4* stampParameters) {
    const BrushParameterSubChunk& p = drawingParameter;
    const bool antialias = flagSet(p, BrushParameterSubChunk::kAntialis);
    brelo::Vector centre = centreIn;
    if (drawingVersion >= 27 && !antialias && p.DiscreteRatio == 0.0f) {
        if (isOddThickness(p.Thickness)) {
            centre = brelo::Vector(std::floor(centre.x), std::floor(centre.y));
        } else {
            centre = brelo::Vector(roundHalfAway(centre.x), roundHalfAway(centre.y));
        }
    }
    float width = size;
    float height = size;
    if (p.Aspect < 0.0f) {
        width = (1.0f + p.Aspect) * size;
    } else {
        height = (1.0f - p.Aspect) * size;
    }
    const brelo::Vector half(width * 0.5f, height * 0.5f);
    brelo::Vector offsets[4] = {{-half.x, -half.y}, {half.x, -half.y}, {-half.x, half.y}, {half.x, half.y}};
    for (brelo::Vector& k : offsets) {
        k = rotated(k, angle);
    }
    StampQuad texture;
    StampQuad drawn;
    calculateAspectStampQuad(centre, half, angle, ellipseScaled, scale, offsets, &texture, &drawn);
    if (stampMirrored) {
        // The mirror copy of a symmetry draws the texture flipped left to right.
        std::swap(offsets[0], offsets[1]);
        std::swap(offsets[2], offsets[3]);
        for (StampQuad* quad : {&texture, &drawn}) {
            std::swap(quad->corner[0], quad->corner[1]);
            std::swap(quad->corner[2], quad->corner[3]);
        }
        angle = reduceDegrees(-angle);
    }
    if (multisampled) {
        // Without pixel alignment the drawn quad keeps the margin the multisampled edge needs.
        if (usesPixelAlignedQuad() && drawingVersion <= 10) {
            for (int i = 0; i < 4; ++i) {
                const brelo::Vector& t = texture.corner[i];
                if (axisAligned) {
                    FloatRounder::roundAwayByDirection(offsets[i], t, &drawn.corner[i]);
                } else {
                    drawn.corner[i].x = (i == 1 || i == 3) ? std::ceil(t.x) : std::floor(t.x);
                    drawn.corner[i].y = i >= 2 ? std::ceil(t.y) : std::floor(t.y);
                }
            }
        } else if (usesPixelAlignedQuad() && !projected) {
            for (int i = 0; i < 4; ++i) {
                const brelo::Vector q = drawn.corner[i];
                FloatRounder::roundAwayByDirection(offsets[i], q, &drawn.corner[i]);
            }
        }
        writeStampTextureCoordinates(texture, drawn, angle, scale, positions, texCoords, stampParameters);
        return;
    }
    if (!antialias && p.DiscreteRatio == 0.0f && isOddThickness(p.Thickness)) {
        for (brelo::Vector& corner : texture.corner) {
            corner += brelo::Vector(0.5f, 0.5f);
        }
    }
    writeStampTextureCoordinates(texture, texture, angle, scale, positions, texCoords, stampParameters);
}

void BrushTool::quantizeStampPosition(brelo::Vector* out, const brelo::Vector& point, float size) const {
    const BrushParameterSubChunk& p = drawingParameter;
    brelo::Vector d = point - gridOrigin;
    float cell = size * p.DiscreteRatio;
    if (!flagSet(p, BrushParameterSubChunk::kAntialis)) {
        cell = std::max(1.0f, roundHalfAway(cell));
    }
    d = brelo::Vector(roundHalfAway(d.x / cell) * cell, roundHalfAway(d.y / cell) * cell);
    float h = 0.0f;
    if (drawingVersion >= 28 && cell == std::floor(cell) && static_cast<int64_t>(cell) % 2 != 0) {
        h = 0.5f;
    }
    *out = d + gridOrigin + brelo::Vector(h, h);
}

float BrushTool::calculateStartOpacity(const CenterPointsInfo& holder, bool lastCall) const {
    const BrushParameterSubChunk& p = drawingParameter;
    const bool saturation = flagSet(p, BrushParameterSubChunk::kUseSaturation);
    const bool loneDab = holder.centerPoints.size() <= 1 && isFreehandDrawingMode(drawingModeType) && lastCall &&
                         canvasViewPresent;
    if (drawingVersion >= 22) {
        if (!loneDab) {
            return p.PatternAlpha;
        }
        if (flagSet(p, BrushParameterSubChunk::kEndpointInvisible)) {
            return 0.0f;
        }
        if (drawingVersion >= 24 && holder.getTouchPointCount() != 1) {
            return p.PatternAlpha;
        }
        if (drawingVersion >= 24) {
            bool testBit = false;
            if (p.ChunkVersion == 0) {
                testBit = brushKind == kKindEraser && !saturation;
            } else if (p.ChunkVersion == 1) {
                testBit = saturation;
            } else if (p.ChunkVersion == 2) {
                testBit = (p.Flag2 & BrushParameterSubChunk::kDecreaseOpacity) != 0;
            }
            if (brushKind == kKindBrush) {
                return p.ChunkVersion >= 0 && p.ChunkVersion <= 2 && saturation ? p.PatternAlpha : 0.3f;
            }
            return testBit ? 0.3f : p.PatternAlpha;
        }
        return saturation ? p.PatternAlpha : std::max(1.0f / 255.0f, 0.3f * p.PatternAlpha);
    }
    if (holder.centerPoints.size() >= 2 || !lastCall) {
        return p.PatternAlpha;
    }
    if (flagSet(p, BrushParameterSubChunk::kEndpointInvisible)) {
        return 0.0f;
    }
    return saturation ? 1.0f : 0.3f;
}

float BrushTool::calculateOpacityAlongStroke(const BrushPoint& point, float startOpacity, double lastTime,
                                             double fadeStart, double fadeDuration, bool ending) const {
    const BrushParameterSubChunk& p = drawingParameter;
    double o = startOpacity;
    const double q = (point.time - strokeTime) / 0.1;
    if (q < 1.0 && p.AlphaOfStart != 1.0f) {
        o *= (1.0 - q) * p.AlphaOfStart + q;
    }
    if (ending && fadeDuration > 0.0 && point.time >= fadeStart && p.AlphaOfEnd != 1.0f) {
        const double r = (lastTime - point.time) / fadeDuration;
        o *= (1.0 - r) * p.AlphaOfEnd + r;
    }
    if (drawingVersion >= 5 && p.OpacityToPressure != 0.0f && opacityPressureMultiplier != 0.0f &&
        point.pressure != 1.0f) {
        o = std::max(0.0, (1.0 - (1.0 - point.pressure) * p.OpacityToPressure * opacityPressureMultiplier) * o);
    }
    return static_cast<float>(o);
}

float BrushTool::calculateDirectionAngle(const std::vector<BrushPoint>& c, int32_t i) {
    const auto n = static_cast<int32_t>(c.size());
    auto at = [&](int32_t k) { return brelo::Vector(c[static_cast<size_t>(k)].x, c[static_cast<size_t>(k)].y); };
    auto angleOf = [](const brelo::Vector& v) { return brelo::getAngleDegrees(v.y, v.x); };
    if (n < 2) {
        return 0.0f;
    }
    if (i == 0) {
        return angleOf(at(1) - at(0));
    }
    if (i < n - 1) {
        const brelo::Vector chord = at(i + 1) - at(i - 1);
        const brelo::Vector back = at(i) - at(i - 1);
        return chord.getLength() <= 0.01f * back.getLength() ? angleOf(back) : angleOf(chord);
    }
    const brelo::Vector back = at(i) - at(i - 1);
    const float beta = angleOf(back);
    if (i >= 2) {
        const brelo::Vector two = at(i) - at(i - 2);
        if (two.getLength() > 0.01f * back.getLength()) {
            return angleOf(two) + beta - angleOf(at(i - 1) - at(i - 2));
        }
    }
    return beta;
}

float BrushTool::calculateStampAngle(const std::vector<BrushPoint>& centres, int32_t index) const {
    float a = drawingParameter.InitialAngle + angleOffset;
    if (flagSet(drawingParameter, BrushParameterSubChunk::kRotation)) {
        if (drawingVersion <= 11) {
            const auto n = static_cast<int32_t>(centres.size());
            if (n >= 2) {
                const int32_t from = index == 0 ? 0 : index - 1;
                const int32_t to = index == 0 ? 1 : index;
                const BrushPoint& a0 = centres[static_cast<size_t>(from)];
                const BrushPoint& a1 = centres[static_cast<size_t>(to)];
                a += brelo::getAngleDegrees(a1.y - a0.y, a1.x - a0.x);
            }
        } else {
            a += calculateDirectionAngle(centres, index);
        }
    }
    return a;
}

brelo::Color BrushTool::getStampColor(float opacity) const {
    if (brushKind == kKindEraser && !isEraserActingTransparent()) {
        // Erasing in place: only the alpha reaches the layer, capped by the tool's alpha.
        const double limit = static_cast<double>(toolAlpha);
        double x = opacity;
        if (drawingVersion >= 19 && !flagSet(drawingParameter, BrushParameterSubChunk::kUseSaturation)) {
            x = x * limit / 255.0;
        }
        // Drawings before version 19 had no cap; an opacity above 1 must still not wrap.
        const double alpha = std::clamp(std::trunc(limit * x), 0.0, 255.0);
        return {0, 0, 0, static_cast<uint8_t>(alpha)};
    }
    if (brushKind == kKindSmudge || brushKind == kKindBlur) {
        const double alpha = std::clamp(std::trunc(static_cast<double>(toolAlpha) * opacity), 0.0, 255.0);
        return {255, 255, 255, static_cast<uint8_t>(alpha)};
    }
    float a = opacity;
    if (!flagSet(drawingParameter, BrushParameterSubChunk::kUseSaturation)) {
        a = a * static_cast<float>(toolAlpha) / 255.0f;
    }
    a = std::min(1.0f, a);
    const auto alpha = static_cast<uint8_t>(std::clamp(a * 255.0f, 0.0f, 255.0f));
    if (passKind != 1 && passKind != 3 && passKind != 4) {
        return {255, 255, 255, alpha};
    }
    return {toolColor.r, toolColor.g, toolColor.b, alpha};
}

int32_t BrushTool::buildStampVertices(int32_t first, int32_t count, bool lastCall, bool force,
                                      const CenterPointsInfo& holder, brelo::Vector* positions,
                                      brelo::Vector* texCoords, brelo::Color* colors,
                                      brelo::Vector4* stampParameters, brelo::Rectangle* area) {
    if (count <= 0) {
        return 0;
    }
    const BrushParameterSubChunk& p = drawingParameter;
    const auto& centres = holder.centerPoints.current();
    const auto& touches = holder.touchPoints.current();
    const double last = touches.empty() ? strokeTime : touches.back().time;
    double fadeStart = last - 0.1;
    double fadeDuration = 0.1;
    if (drawingVersion < 22) {
        if (lastCall) {
            fadeStart = last;
            for (size_t i = static_cast<size_t>(std::max(0, holder.tailCenterPointCount)); i < centres.size(); ++i) {
                if (centres[i].time > last - 0.1) {
                    fadeStart = centres[i].time;
                    break;
                }
            }
        }
        fadeDuration = last - fadeStart;
    } else if (canvasViewPresent) {
        fadeDuration = lastCall ? calculateEndTaperDuration(last) : std::numeric_limits<double>::quiet_NaN();
        fadeStart = last - fadeDuration;
    }
    const bool antialias = flagSet(p, BrushParameterSubChunk::kAntialis);
    const bool multisampled = drawingVersion >= 7 && usesThinMultiSampling();
    const bool axisAligned = p.InitialAngle == 0.0f && !flagSet(p, BrushParameterSubChunk::kRotation) &&
                             p.JitterRotation == 0.0f && std::fmod(angleOffset, 90.0f) == 0.0f;
    const int32_t particles = getParticleCount();
    int32_t written = 0;
    for (int32_t k = 0; k < count; ++k) {
        const BrushPoint& c = holder.centerPoints.at(static_cast<size_t>(first + k));
        BrushPoint stamp = c;
        if (drawingVersion < 15 && !antialias) {
            stamp.x = std::floor(stamp.x);
            stamp.y = std::floor(stamp.y);
        }
        brelo::Vector centre(stamp.x, stamp.y);
        if (p.JitterSpacing > 0.0f && centres.size() >= 2) {
            const float fraction = (random.nextFloat(BrushToolRandom::kSpacing) - 0.5f) * p.JitterSpacing;
            shiftAlongPath(centres, first + k, fraction, &centre);
        }
        if (p.DiscreteRatio > 0.0f) {
            quantizeStampPosition(&centre, centre, stamp.thickness);
        }
        const float startOpacity = calculateStartOpacity(holder, lastCall);
        const brelo::Color colour = getJitteredStampColor(getStampColor(startOpacity));
        float opacity = calculateOpacityAlongStroke(stamp, startOpacity, last, fadeStart, fadeDuration, lastCall);
        if (drawingVersion >= 24 && lastCall && centres.size() == 1) {
            opacity = startOpacity;
        }
        if (p.OpacityToSpeed != 0.0f && (!canvasViewPresent || isFreehandDrawingMode(drawingModeType))) {
            opacity = std::max(0.0f, calculateSpeedFactor(p.OpacityToSpeed, stamp.speed, opacity));
        }
        if (p.JitterOpacity > 0.0f) {
            opacity *= 1.0f - random.nextFloat(BrushToolRandom::kOpacity) * p.JitterOpacity;
        }
        float angle = calculateStampAngle(centres, first + k);
        const bool scatter = (p.Flag & BrushParameterSubChunk::kScatter) != 0;
        if (!scatter && p.JitterRotation > 0.0f) {
            angle += random.nextFloat(BrushToolRandom::kRotation) * 360.0f * p.JitterRotation -
                     180.0f * p.JitterRotation;
        }
        if (p.JitterThickness > 0.0f &&
            ((drawingVersion >= 25 && !scatter) ||
             (p.Flag2 & BrushParameterSubChunk::kThicknessPerParticle) == 0)) {
            stamp.thickness *= 1.0f - random.nextFloat(BrushToolRandom::kThickness) * p.JitterThickness;
        }
        calculateScatterOffset(stamp.thickness, angle, &centre);
        if (drawingVersion >= 15 && drawingVersion <= 26 && !antialias) {
            centre = brelo::Vector(std::floor(centre.x), std::floor(centre.y));
        }
        uint8_t alpha = colour.a;
        if (flagSet(p, BrushParameterSubChunk::kEndpointInvisible) && (stamp.time == strokeTime || stamp.time == last)) {
            alpha = 0;
        } else if (drawingVersion >= 22 || opacity != startOpacity) {
            alpha = static_cast<uint8_t>(calculateStampAlpha(c.thickness, opacity));
        }
        brelo::Color particleColour = colour;
        for (int32_t j = 0; j < particles; ++j) {
            const int32_t base = 6 * (k * particles + j);
            brelo::Vector particleCentre = centre;
            float particleAngle = angle;
            float particleSize = stamp.thickness;
            if (scatter) {
                if (j > 0 && flagSet(p, BrushParameterSubChunk::kPerParticle) && p.getJitterColor() == 0) {
                    particleColour = getJitteredStampColor(getStampColor(startOpacity));
                }
                float baseAngle = angle;
                if (p.JitterRotation > 0.0f) {
                    baseAngle += random.nextFloat(BrushToolRandom::kRotation) * 360.0f * p.JitterRotation -
                                 180.0f * p.JitterRotation;
                }
                randomizeParticlePosition(!antialias && drawingVersion >= 15, centre, stamp.thickness, baseAngle,
                                          &particleCentre, &particleAngle, &particleSize);
            }
            buildStampQuad(particleCentre, particleAngle, false, particleSize, multisampled, axisAligned, false, 1.0f,
                           positions + base, texCoords + base, stampParameters + base);
            for (int v = 0; v < 6; ++v) {
                colors[base + v] = brelo::Color(particleColour.r, particleColour.g, particleColour.b, alpha);
            }
            if (area != nullptr) {
                for (int v : {0, 2, 3, 5}) {
                    area->unionWithPoint(positions[base + v]);
                }
            }
            written += 6;
        }
    }
    (void)force;
    return written;
}

int32_t BrushTool::getParticleCount() const {
    const BrushParameterSubChunk& p = drawingParameter;
    if (!flagSet(p, BrushParameterSubChunk::kScatter)) {
        return 1;
    }
    // A damaged record must not ask for unbounded vertex arrays.
    constexpr double kMaxParticles = 100.0;
    double n = std::round(static_cast<double>(p.ParticleDensity));
    if (flagSet(p, BrushParameterSubChunk::kAbsoluteParticleSize)) {
        n = std::clamp(std::round(static_cast<double>(p.ParticleDensity) * p.Thickness * p.Thickness / 10000.0), 1.0,
                       kMaxParticles);
    }
    if (!(n >= 0.0)) {
        return 0;
    }
    return static_cast<int32_t>(std::min(n, kMaxParticles));
}

void BrushTool::randomizeParticlePosition(bool floorPosition, const brelo::Vector& centre, float size,
                                          float baseAngle, brelo::Vector* particleCentre, float* particleAngle,
                                          float* particleSize) {
    const BrushParameterSubChunk& p = drawingParameter;
    const double direction = static_cast<double>(random.nextFloat(BrushToolRandom::kScatter)) * 360.0;
    double e = random.nextFloat(BrushToolRandom::kScatter);
    const double f = random.nextFloat(BrushToolRandom::kScatter);
    const double k = 1.0 - static_cast<double>(p.ParticleDeviation);
    if (k > 1.0) {
        e = k - 1.0 + (2.0 - k) * (e < f ? 1.0 - e : e);
    } else if (f > 0.5 - k / 2.0 + k * e) {
        e = 1.0 - e;
    }
    const double radians = direction * 3.14159265358979323846 / 180.0;
    const double distance = size / 2.0 * e;
    brelo::Vector placed(static_cast<float>(centre.x + distance * std::cos(radians)),
                         static_cast<float>(centre.y + distance * std::sin(radians)));
    if (floorPosition) {
        placed = brelo::Vector(std::floor(placed.x), std::floor(placed.y));
    }
    *particleCentre = placed;
    *particleAngle = flagSet(p, BrushParameterSubChunk::kAngleBasedCenter)
                         ? baseAngle + static_cast<float>(direction)
                         : baseAngle;
    float z = p.getParticleSizeFor(size, getCanvasShortSide());
    if ((p.Flag2 & BrushParameterSubChunk::kThicknessPerParticle) != 0 && p.JitterThickness > 0.0f) {
        z *= 1.0f - random.nextFloat(BrushToolRandom::kThickness) * p.JitterThickness;
    }
    *particleSize = z;
}

}  // namespace veskpaint
