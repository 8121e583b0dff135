#include <cmath>
#include <functional>

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/GlState.h"
#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterScope.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/SelectionLayer.h"

// The display of the composed canvas on the screen.
namespace veskpaint {

namespace {

using brelo::BlendConfiguration;

constexpr int32_t kLightTileTexture = 2;
constexpr int32_t kDarkTileTexture = 3;
constexpr int32_t kDarkLimit = 127;

}  // namespace

brelo::Color LayerManager::getCanvasBackgroundColor() const {
    return canvasLayer != nullptr ? canvasLayer->getBackgroundColor() : brelo::Color(255, 255, 255, 255);
}

int32_t LayerManager::getTileTextureIndex() const {
    const brelo::Color c = getCanvasBackgroundColor();
    const int32_t level = (19436 * c.r + 38144 * c.g + 7443 * c.b) / 65025;
    return c.a == 0 && level <= kDarkLimit ? kDarkTileTexture : kLightTileTexture;
}

void LayerManager::drawCanvas(float x, float y, float width, float height, float angle, bool, bool strokeOnTop,
                              bool selectionEditing, bool showCanvas, bool showSelectionOutline, float alpha) {
    const bool outline = selectionLayer != nullptr && showSelectionOutline;
    const bool selectionOverlay =
        selectionEditing || (outline && currentLayer != nullptr && currentLayer == selectionLayer.get());
    const bool strokeOverlay = selectionOverlay && drawingLayer != nullptr && drawingLayer->getIsVisible() &&
                               !drawingLayer->getIsAllClear() && !drawingLayer->getUsesRecordIntegers();
    drawCanvasElements(x, y, width, height, angle, alpha, usesTile, strokeOverlay, selectionOverlay,
                       outline && !selectionOverlay, drawingLayer != nullptr && strokeOnTop,
                       drawingLayer != nullptr && selectionEditing, showCanvas);
}

void LayerManager::drawCanvasElements(float x, float y, float width, float height, float angle, float alpha,
                                      bool useTile, bool strokeOverlay, bool selectionOverlay, bool selectionOutline,
                                      bool strokeOnTop, bool strokeAsSelection, bool showCanvas) {
    (void)strokeOverlay;
    (void)selectionOutline;
    brelo::GlState* state = brelo::GlState::getInstance();
    const brelo::Rectangle quad(x, y, width, height);
    const float w = quad.width;
    const float h = quad.height;
    const brelo::Vector local[4] = {brelo::Vector(0.0f, 0.0f), brelo::Vector(w, 0.0f), brelo::Vector(0.0f, h),
                                    brelo::Vector(w, h)};
    brelo::Texture* tile = useTile ? state->getTextureManager()->getTexture(getTileTextureIndex()) : nullptr;
    if (tile != nullptr) {
        // The tile repeats at its own size on the screen.
        const brelo::Vector size = tile->getSize();
        const brelo::Vector coords[4] = {brelo::Vector(0.0f, h / size.y), brelo::Vector(w / size.x, h / size.y),
                                         brelo::Vector(0.0f, 0.0f), brelo::Vector(w / size.x, 0.0f)};
        brelo::TextureParameterScope repeat(tile, brelo::TextureParameterMap::createNearestRepeat());
        const brelo::Color color(255, 255, 255, static_cast<uint8_t>(static_cast<int32_t>(alpha * 255.0f)));
        tile->drawTextureAt(quad.x, quad.y, angle, brelo::Rectangle(0.0f, 0.0f, w, h), coords, color,
                            BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                                               BlendConfiguration::kFactorOneMinusSrcAlpha),
                            false, false);
    } else if (!showCanvas) {
        brelo::Color background = getCanvasBackgroundColor();
        background.a = static_cast<uint8_t>(static_cast<int32_t>(background.a * alpha));
        brelo::MatrixStackScope matrixScope;
        state->getMatrixStack()->translate(quad.x, quad.y);
        state->getMatrixStack()->rotate(angle);
        brelo::BlendScope blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                                BlendConfiguration::kFactorOneMinusSrcAlpha);
        state->drawVerticesWithColor(brelo::GlState::kModeTriangleStrip, local, 4, background);
    }
    const brelo::TextureParameterMap parameters = canvasZoomLinear ? brelo::TextureParameterMap::createLinearClamp()
                                                                   : brelo::TextureParameterMap::createNearestClamp();
    auto drawPlain = [&](Layer* layer, float drawAlpha, bool skipIfClear) {
        const brelo::Color color = layer->setFirstColor(brelo::Color(255, 255, 255, 255));
        const LayerOperator op = layer->getOperator();
        const float opacity = layer->getAlpha();
        layer->getRecord().Operator = 0;
        layer->getRecord().Alpha = 1.0f;
        brelo::FinallyScope<std::function<void()>> restore([layer, color, op, opacity] {
            layer->setFirstColor(color);
            layer->getRecord().Operator = op;
            layer->getRecord().Alpha = opacity;
        });
        if (layer->isCompressed()) {
            layer->decompressFramebuffer(false);
        }
        brelo::TextureParameterScope scope(layer->getFramebuffer(), parameters);
        layer->draw(quad.x, quad.y, w, h, angle, drawAlpha, skipIfClear);
    };
    if (showCanvas && canvasLayer != nullptr) {
        drawPlain(canvasLayer.get(), alpha, false);
    }
    if (selectionOverlay && selectionLayer != nullptr) {
        if (strokeAsSelection && drawingLayer != nullptr) {
            const float a = std::round(drawingLayer->getFirstColor().a * selectionLayer->getAlpha() * alpha) / 255.0f;
            const brelo::Color color = drawingLayer->setFirstColor(selectionLayer->getFirstColor());
            const LayerOperator op = drawingLayer->getOperator();
            drawingLayer->getRecord().Operator = 0;
            brelo::FinallyScope<std::function<void()>> restore([this, color, op] {
                drawingLayer->getRecord().Operator = op;
                drawingLayer->setFirstColor(color);
            });
            brelo::TextureParameterScope scope(drawingLayer->getFramebuffer(), parameters);
            drawingLayer->drawIgnoreRgb(quad.x, quad.y, w, h, angle, a, true);
        } else {
            brelo::TextureParameterScope scope(selectionLayer->getFramebuffer(), parameters);
            selectionLayer->draw(quad.x, quad.y, w, h, angle, alpha, true);
        }
    }
    if (strokeOnTop && drawingLayer != nullptr) {
        drawPlain(drawingLayer.get(), alpha, false);
    }
}

}  // namespace veskpaint
