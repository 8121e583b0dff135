#include "veskpaint/brush/BrushToolSmudge.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "brelo/engine/Color.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/shader/BlendNormalSelectionShader.h"
#include "brelo/gl/shader/BlendNormalShader.h"
#include "brelo/gl/shader/BlurShader.h"
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/SmudgeShader.h"

namespace veskpaint {

BrushToolSmudge::BrushToolSmudge() : BrushTool(kKindSmudge) {}

BrushToolSmudge::~BrushToolSmudge() = default;

void BrushToolSmudge::getToolButtonImageIds(int32_t* normal, int32_t* selected) const {
    *normal = 16;
    *selected = 573;
}

brelo::Vector BrushToolSmudge::calculateSampleStep(const brelo::Vector& vector, const brelo::Vector& layerSize) {
    brelo::Vector v = vector;
    const double length = std::hypot(static_cast<double>(v.x), static_cast<double>(v.y));
    if (length > 15.0) {
        v = brelo::Vector(static_cast<float>(v.x / length), static_cast<float>(v.y / length));
    } else if (length > 0.0) {
        const double square = length * length;
        v = brelo::Vector(static_cast<float>(v.x / square), static_cast<float>(v.y / square));
    }
    return {v.x / layerSize.x, v.y / -layerSize.y};
}

void BrushToolSmudge::drawStampPass(const PassLayers& layers, brelo::Texture* tip, int32_t first, int32_t count,
                                    bool lastCall, brelo::Rectangle* area) {
    if (!hasCanvasView()) {
        BrushTool::drawStampPass(layers, tip, first, count, lastCall, area);
        return;
    }
    std::vector<brelo::Vector> positions;
    const int32_t written = drawStampMask(layers, tip, first, count, lastCall, area, &positions);
    if (written == 0 || layers.temporary == nullptr || layers.working == nullptr) {
        return;
    }
    const brelo::Vector size = layers.current->getSize();
    const brelo::Vector step = calculateSampleStep(smudgeVector, size);
    std::vector<brelo::Vector> region;
    std::vector<brelo::Vector> texCoords;
    buildStampRegion(positions.data(), written, size, &region, &texCoords);
    const auto n = static_cast<int32_t>(region.size());
    brelo::ShaderManager* shaders = brelo::GlState::getInstance()->getShaderManager();
    const uint64_t neutral = brelo::ShaderId::kNeutralVariantBits;
    const bool alphaLocked = layers.alphaLocked;
    // Pick-up: what the drag brings under each pixel.
    {
        brelo::FramebufferScope scope(layers.temporary);
        brelo::TextureParameterScope parameters(layers.current, brelo::TextureParameterMap::createNearestClamp());
        if (getBrushPoints().centerPoints.size() > 1 || written >= 12) {
            uint64_t id = static_cast<uint64_t>(brelo::SmudgeShader::kKind) | neutral;
            if (alphaLocked) {
                id |= brelo::SmudgeShader::kPreserveAlpha;
                if (getDrawingVersion() >= 24) {
                    id |= brelo::SmudgeShader::kAlphaWeightedMix;
                }
            }
            shaders->getShaderAs<brelo::SmudgeShader>(brelo::ShaderId::fromValue(id))
                ->drawArrays(brelo::GlState::kModeTriangleStrip, region.data(), layers.current, texCoords.data(), n,
                             &step);
        } else {
            // The first stamp has nothing behind it to drag: it picks up the blurred layer.
            uint64_t id = static_cast<uint64_t>(brelo::BlurShader::kPlainKind) | neutral;
            if (alphaLocked) {
                id |= brelo::BlurShader::kPreserveAlpha;
            }
            if (getDrawingVersion() >= 24) {
                id |= brelo::BlurShader::kAlphaWeightedMix;
            }
            shaders->getShaderAs<brelo::BlurShader>(brelo::ShaderId::fromValue(id))
                ->drawArrays(brelo::GlState::kModeTriangleStrip, region.data(), layers.current, texCoords.data(), n,
                             1.0f, &size, brelo::BlurShader::kPlainRadius);
        }
    }
    layers.temporary->setIsAllClear(false);
    const double alpha = std::trunc(static_cast<double>(getToolAlphaLimit()) * getDrawingBrushParameter().PatternAlpha);
    const brelo::Color colour(255, 255, 255, static_cast<uint8_t>(std::clamp(alpha, 0.0, 255.0)));
    layers.working->clearWithRgba(0.0f, 0.0f, 0.0f, 0.0f);
    {
        brelo::FramebufferScope scope(layers.working);
        brelo::TextureParameterScope parameters(layers.current, brelo::TextureParameterMap::createNearestClamp());
        uint64_t id = static_cast<uint64_t>(brelo::BlendNormalShader::kKind) | neutral;
        if (alphaLocked) {
            id |= brelo::ComposeKey::kIsAlphaLocked;
        }
        if (layers.selection != nullptr && layers.selection != layers.current) {
            id |= 1ULL << 33;
            shaders->getShaderAs<brelo::BlendNormalSelectionShader>(brelo::ShaderId::fromValue(id))
                ->drawArrays(brelo::GlState::kModeTriangleStrip, region.data(), layers.current, texCoords.data(),
                             layers.drawing, texCoords.data(), layers.temporary, texCoords.data(), layers.selection,
                             texCoords.data(), n, colour);
        } else {
            shaders->getShaderAs<brelo::BlendNormalShader>(brelo::ShaderId::fromValue(id))
                ->drawArrays(brelo::GlState::kModeTriangleStrip, region.data(), layers.current, texCoords.data(),
                             layers.drawing, texCoords.data(), layers.temporary, texCoords.data(), n, colour);
        }
    }
    copyLayerRegion(layers.working, layers.current, region.data(), texCoords.data(), n);
    layers.current->setIsAllClear(false);
    layers.drawing->clearWithRgba(0.0f, 0.0f, 0.0f, 0.0f);
}

brelo::Vector BrushToolSmudge::calculateDragTowards(const brelo::Vector& centre) const {
    const auto& touches = getBrushPoints().touchPoints.current();
    if (touches.empty()) {
        return {};
    }
    const TouchPoint* from = &touches.front();
    for (auto it = touches.rbegin(); it != touches.rend(); ++it) {
        if (std::hypot(it->x - centre.x, it->y - centre.y) > 20.0f) {
            from = &*it;
            break;
        }
    }
    return {from->x - centre.x, from->y - centre.y};
}

brelo::Vector BrushToolSmudge::rotateForSymmetryCopy(const brelo::Vector& drag, int32_t copyCount, int32_t copyIndex,
                                                     float correction, int32_t symmetryKind) {
    brelo::Vector v = drag;
    if (symmetryKind == 5 || symmetryKind == 4 || copyCount <= 0) {
        return v;
    }
    const double step = 360.0 / copyCount;
    for (int32_t i = 1; i <= copyIndex; ++i) {
        const double degrees = i % 2 == 1 ? step + correction : step - correction;
        const double radians = degrees * 3.14159265358979323846 / 180.0;
        const double c = std::cos(radians), s = std::sin(radians);
        v = brelo::Vector(static_cast<float>(v.x * c - v.y * s), static_cast<float>(v.x * s + v.y * c));
    }
    return v;
}

void BrushToolSmudge::drawSymmetryCopy(const brelo::Vector& drag, int32_t copyCount, int32_t copyIndex,
                                       float correction, int32_t symmetryKind, const PassLayers& layers,
                                       brelo::Texture* tip, int32_t first, int32_t count, bool lastCall,
                                       brelo::Rectangle* area) {
    smudgeVector = rotateForSymmetryCopy(drag, copyCount, copyIndex, correction, symmetryKind);
    drawStampPass(layers, tip, first, count, lastCall, area);
}

}  // namespace veskpaint
