#include "veskpaint/brush/BrushToolBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/shader/BlurShader.h"

namespace veskpaint {

BrushToolBlur::BrushToolBlur() : BrushTool(kKindBlur) {}

BrushToolBlur::~BrushToolBlur() = default;

void BrushToolBlur::getToolButtonImageIds(int32_t* normal, int32_t* selected) const {
    *normal = 17;
    *selected = 574;
}

// Curve, rounded-rectangle, speech-bubble and arrow figures are drawn from their own points.
bool BrushToolBlur::getIsTouchInterpolated() const {
    const int32_t mode = getDrawingModeType();
    return mode != 6 && mode != 9 && mode != 10 && mode != 11;
}

float BrushToolBlur::calculateTouchInterpolationStep(bool selectionActive, float thickness, float maxThickness) {
    (void)selectionActive;
    if (thickness > maxThickness) {
        return 1.0f;
    }
    return std::max(1.0f, std::min(maxThickness, maxThickness + 1.0f - thickness));
}

float BrushToolBlur::getTouchInterpolationStep(bool selectionActive, float thickness, float maxThickness) const {
    if (!available) {
        return 0.0f;
    }
    return calculateTouchInterpolationStep(selectionActive, thickness, maxThickness);
}

uint64_t BrushToolBlur::getBlurShaderId(const PassLayers& layers) const {
    uint64_t id = static_cast<uint64_t>(brelo::BlurShader::kMaskedKind) | brelo::ShaderId::kNeutralVariantBits;
    if (layers.alphaLocked) {
        id |= brelo::BlurShader::kPreserveAlpha;
    }
    if (getDrawingVersion() >= 24) {
        id |= brelo::BlurShader::kAlphaWeightedMix;
    }
    if (layers.selection != nullptr && layers.selection != layers.current) {
        id |= brelo::BlurShader::kSelectionVariant;
    }
    return id;
}

void BrushToolBlur::drawStampPass(const PassLayers& layers, brelo::Texture* tip, int32_t first, int32_t count,
                                  bool lastCall, brelo::Rectangle* area) {
    if (!hasCanvasView()) {
        BrushTool::drawStampPass(layers, tip, first, count, lastCall, area);
        return;
    }
    std::vector<brelo::Vector> positions;
    const int32_t written = drawStampMask(layers, tip, first, count, lastCall, area, &positions);
    if (written == 0 || layers.working == nullptr) {
        return;
    }
    const brelo::Vector size = layers.current->getSize();
    // The blur reads a copy of the layer around the stamps, never the pixels it is writing.
    brelo::Rectangle copied(positions[0], brelo::Vector());
    for (int32_t i = 0; i < written; ++i) {
        copied.unionWithPoint(positions[static_cast<size_t>(i)]);
    }
    copied.expand(5.0f);
    const float x0 = std::max(0.0f, std::floor(copied.x));
    const float y0 = std::max(0.0f, std::floor(copied.y));
    const float x1 = std::min(size.x, std::ceil(copied.x + copied.width));
    const float y1 = std::min(size.y, std::ceil(copied.y + copied.height));
    if (x1 > x0 && y1 > y0) {
        copyLayerRectangle(layers.current, layers.working, brelo::Rectangle(x0, y0, x1 - x0, y1 - y0));
    }
    std::vector<brelo::Vector> region;
    std::vector<brelo::Vector> texCoords;
    buildStampRegion(positions.data(), written, size, &region, &texCoords);
    const float strength =
        static_cast<float>(getToolAlphaLimit()) * getDrawingBrushParameter().PatternAlpha / 255.0f;
    const uint64_t id = getBlurShaderId(layers);
    auto* shader = brelo::GlState::getInstance()->getShaderManager()->getShaderAs<brelo::BlurShader>(
        brelo::ShaderId::fromValue(id));
    const auto n = static_cast<int32_t>(region.size());
    {
        brelo::FramebufferScope scope(layers.current);
        if ((id & brelo::BlurShader::kSelectionVariant) != 0) {
            shader->drawArraysWithSelection(brelo::GlState::kModeTriangleStrip, region.data(), layers.working,
                                            texCoords.data(), layers.drawing, texCoords.data(), layers.selection,
                                            texCoords.data(), n, strength, &size, brelo::BlurShader::kMaskedRadius);
        } else {
            shader->drawArraysWithMask(brelo::GlState::kModeTriangleStrip, region.data(), layers.working,
                                       texCoords.data(), layers.drawing, texCoords.data(), n, strength, &size,
                                       brelo::BlurShader::kMaskedRadius);
        }
    }
    layers.current->setIsAllClear(false);
    layers.drawing->clearWithRgba(0.0f, 0.0f, 0.0f, 0.0f);
}

}  // namespace veskpaint
