#include "veskpaint/tool/FigureFill.h"

#include <algorithm>
#include <cmath>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/OverlayNormalSelectionShader.h"
#include "brelo/gl/shader/OverlayNormalShader.h"
#include "veskpaint/tool/DrawingModeType.h"

namespace veskpaint {

using brelo::BlendConfiguration;
using brelo::Color;
using brelo::Framebuffer;
using brelo::GlState;
using brelo::Rectangle;
using brelo::Vector;

namespace {

std::vector<Vector> quadOf(const Rectangle& box) {
    return {Vector(box.x, box.y), Vector(box.x + box.width, box.y), Vector(box.x, box.y + box.height),
            Vector(box.x + box.width, box.y + box.height)};
}

// The drawn part of a framebuffer of which only the top-left size is used.
std::vector<Vector> usedPart(Framebuffer* framebuffer, const Vector& size) {
    const Vector full = framebuffer->getTextureSize();
    const float u = size.x / full.x;
    const float v = 1.0f - size.y / full.y;
    return {Vector(0.0f, 1.0f), Vector(u, 1.0f), Vector(0.0f, v), Vector(u, v)};
}

std::vector<Vector> shifted(const std::vector<Vector>& strip, const Vector& by) {
    std::vector<Vector> out;
    out.reserve(strip.size());
    for (const Vector& p : strip) {
        out.push_back(p + by);
    }
    return out;
}

}  // namespace

bool FigureFill::usesEvenOddFill(int32_t mode) {
    return mode == kDrawingModeCurve || mode == kDrawingModePolyline || mode == kDrawingModeSpeechBubble;
}

Rectangle FigureFill::getFillBox(const std::vector<Vector>& strip, const Vector& layerSize) {
    Rectangle box;
    for (const Vector& p : strip) {
        box.unionWithPoint(p);
    }
    Rectangle layer(0.0f, 0.0f, layerSize.x, layerSize.y);
    if (layer.width < 0.0f) {
        layer.x = layer.width;
        layer.width = -layer.width;
    }
    if (layer.height < 0.0f) {
        layer.y = layer.height;
        layer.height = -layer.height;
    }
    box.roundOut();
    box.intersectWith(layer);
    if (box.state != Rectangle::kStateNormal || box.width <= 0.0f || box.height <= 0.0f) {
        return Rectangle();
    }
    return box;
}

void FigureFill::drawFigureFillStrip(Framebuffer* target, int32_t mode, const std::vector<Vector>& strip,
                                     const Color& color) {
    if (strip.size() < 3) {
        return;
    }
    brelo::FramebufferScope bound(target);
    GlState* state = GlState::getInstance();
    if (usesEvenOddFill(mode)) {
        // Every triangle toggles the coverage: areas covered an even number of times stay empty.
        brelo::BlendScope blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                BlendConfiguration::kFactorZero, BlendConfiguration::kFactorOneMinusDstAlpha,
                                BlendConfiguration::kFactorOneMinusSrcAlpha);
        state->drawVerticesWithColor(GlState::kModeTriangleStrip, strip.data(), static_cast<int32_t>(strip.size()),
                                     color);
        return;
    }
    brelo::BlendScope blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                            BlendConfiguration::kFactorOneMinusSrcAlpha, BlendConfiguration::kFactorOne,
                            BlendConfiguration::kFactorOneMinusSrcAlpha);
    state->drawVerticesWithColor(GlState::kModeTriangleStrip, strip.data(), static_cast<int32_t>(strip.size()), color);
}

std::unique_ptr<Framebuffer> FigureFill::createFigureFillFramebuffer(int32_t mode, const Vector& size,
                                                                     const std::vector<Vector>& strip,
                                                                     const Color& color) {
    const Vector side(std::max(kMinimumFramebufferSide, size.x), std::max(kMinimumFramebufferSide, size.y));
    // Cleared to the colour itself, transparent: edge pixels then carry the colour, not black.
    std::unique_ptr<Framebuffer> framebuffer = GlState::getInstance()->getTextureManager()->createUnswappableFramebuffer(
        side, Color(color.r, color.g, color.b, 0), Framebuffer::kAlphaMask);
    drawFigureFillStrip(framebuffer.get(), mode, strip, color);
    return framebuffer;
}

void FigureFill::drawAntialiasedFillCoverage(Framebuffer* working, int32_t mode, const Rectangle& box,
                                             const std::vector<Vector>& strip, const Color& color) {
    working->clearWithColor(Color(color.r, color.g, color.b, 0));
    const Color pass(color.r, color.g, color.b, kPassAlpha);
    const Color opaque(color.r, color.g, color.b, 255);
    const Vector size(box.width, box.height);
    const std::vector<Vector> area = quadOf(box);
    for (int i = 0; i < kSubSamples; ++i) {
        for (int j = 0; j < kSubSamples; ++j) {
            const Vector offset((j + 0.5f) * 0.25f - 0.5f, (i + 0.5f) * 0.25f - 0.5f);
            std::unique_ptr<Framebuffer> sample = createFigureFillFramebuffer(mode, size, shifted(strip, offset), opaque);
            const std::vector<Vector> coords = usedPart(sample.get(), size);
            brelo::FramebufferScope bound(working);
            brelo::TextureScope texture(sample.get(), brelo::Texture::Sample);
            // Colour is replaced, alpha adds up one sixteenth per covered sub-sample.
            brelo::BlendScope blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                    BlendConfiguration::kFactorZero, BlendConfiguration::kFactorOne,
                                    BlendConfiguration::kFactorOne);
            GlState::getInstance()->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, area.data(),
                                                                  coords.data(), 4, pass);
        }
    }
}

void FigureFill::composeFillIntoLayer(Framebuffer* layer, brelo::Texture* coverage,
                                      const std::vector<Vector>& texCoords, const Rectangle& box,
                                      const Color& color) {
    const std::vector<Vector> area = quadOf(box);
    brelo::FramebufferScope bound(layer);
    brelo::TextureScope texture(coverage, brelo::Texture::Sample);
    brelo::BlendScope blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                            BlendConfiguration::kFactorOneMinusSrcAlpha, BlendConfiguration::kFactorOne,
                            BlendConfiguration::kFactorOneMinusSrcAlpha);
    GlState::getInstance()->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, area.data(), texCoords.data(),
                                                          4, color);
    layer->setIsAllClear(false);
}

void FigureFill::eraseFillFromLayer(Framebuffer* layer, brelo::Texture* coverage,
                                    const std::vector<Vector>& texCoords, const Rectangle& box, const Color& color) {
    const std::vector<Vector> area = quadOf(box);
    brelo::FramebufferScope bound(layer);
    brelo::TextureScope texture(coverage, brelo::Texture::Sample);
    // The colour stays; alpha loses coverage x the eraser's opacity.
    brelo::BlendScope blend(BlendConfiguration::kEquationReverseSubtract, BlendConfiguration::kFactorZero,
                            BlendConfiguration::kFactorOne, BlendConfiguration::kFactorOne,
                            BlendConfiguration::kFactorOne);
    GlState::getInstance()->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, area.data(), texCoords.data(),
                                                          4, color);
}

uint64_t FigureFill::getOverlayShaderKey(const FillComposeOptions& options) {
    uint64_t key = kOverlayKey;
    if (options.alphaLocked) {
        key |= brelo::ComposeKey::kIsAlphaLocked;
    }
    if (options.selection != nullptr) {
        key |= brelo::ComposeKey::kUseSelection;
        if (!options.final) {
            key |= brelo::ComposeKey::kEmptySelectionIsFull;
        }
    }
    return key;
}

void FigureFill::composeFillOverlay(Framebuffer* layer, brelo::Texture* coverage, const std::vector<Vector>& texCoords,
                                    const Rectangle& box, const Color& color, const FillComposeOptions& options) {
    const Vector size = layer->getTextureSize();
    const std::vector<Vector> area = quadOf(box);
    // The layer (and the selection, which has the layer's size) is read at the box.
    const std::vector<Vector> layerCoords = {
        Vector(box.x / size.x, 1.0f - box.y / size.y), Vector((box.x + box.width) / size.x, 1.0f - box.y / size.y),
        Vector(box.x / size.x, 1.0f - (box.y + box.height) / size.y),
        Vector((box.x + box.width) / size.x, 1.0f - (box.y + box.height) / size.y)};
    GlState* state = GlState::getInstance();
    auto* shader = state->getShaderManager()->getShaderAs<brelo::OverlayNormalShader>(
        brelo::ShaderId::fromValue(getOverlayShaderKey(options)));
    bool fetch = false;
    {
        // Building the program decides whether it reads the layer by framebuffer fetch.
        brelo::FramebufferScope bound(layer);
        brelo::ShaderScope build(shader);
        fetch = shader->getIsFramebufferFetch();
    }
    std::unique_ptr<Framebuffer> copy;
    if (!fetch) {
        copy = state->getTextureManager()->createUnswappableFramebuffer(size, Color(0, 0, 0, 0),
                                                                       Framebuffer::kAlphaMask);
        const Vector corners[4] = {Vector(0, 0), Vector(size.x, 0), Vector(0, size.y), Vector(size.x, size.y)};
        const Vector whole[4] = {Vector(0, 1), Vector(1, 1), Vector(0, 0), Vector(1, 0)};
        copy->drawTextureArea(layer, corners, whole, true, true, 0);
    }
    brelo::FramebufferScope bound(layer);
    auto* masked = options.selection != nullptr ? dynamic_cast<brelo::OverlayNormalSelectionShader*>(shader) : nullptr;
    if (masked != nullptr) {
        if (fetch) {
            masked->drawArraysFramebufferFetch(GlState::kModeTriangleStrip, area.data(), coverage, texCoords.data(),
                                               options.selection, layerCoords.data(), 4, color);
        } else {
            masked->drawArrays(GlState::kModeTriangleStrip, area.data(), copy.get(), layerCoords.data(), coverage,
                               texCoords.data(), options.selection, layerCoords.data(), 4, color);
        }
    } else if (fetch) {
        shader->drawArraysFramebufferFetch(GlState::kModeTriangleStrip, area.data(), coverage, texCoords.data(), 4,
                                           color);
    } else {
        shader->drawArrays(GlState::kModeTriangleStrip, area.data(), copy.get(), layerCoords.data(), coverage,
                           texCoords.data(), 4, color);
    }
    layer->setIsAllClear(false);
}

bool FigureFill::fill(Framebuffer* layer, int32_t mode, const std::vector<Vector>& strip, const Color& fillColor,
                      bool antialias, bool erase) {
    return fill(layer, mode, strip, fillColor, antialias, erase, nullptr);
}

bool FigureFill::fill(Framebuffer* layer, int32_t mode, const std::vector<Vector>& strip, const Color& fillColor,
                      bool antialias, bool erase, const FillComposeOptions& options) {
    return fill(layer, mode, strip, fillColor, antialias, erase, &options);
}

bool FigureFill::fill(Framebuffer* layer, int32_t mode, const std::vector<Vector>& strip, const Color& fillColor,
                      bool antialias, bool erase, const FillComposeOptions* overlay) {
    const Vector layerSize = layer->getTextureSize();
    const Rectangle box = getFillBox(strip, layerSize);
    if (box.state != Rectangle::kStateNormal) {
        return false;
    }
    const Color opaque(fillColor.r, fillColor.g, fillColor.b, 255);
    const Color composeColor(255, 255, 255, fillColor.a);
    const std::vector<Vector> moved = shifted(strip, Vector(-box.x, -box.y));
    std::unique_ptr<Framebuffer> coverage;
    std::vector<Vector> coords;
    if (antialias) {
        coverage = GlState::getInstance()->getTextureManager()->createUnswappableFramebuffer(
            layerSize, Color(opaque.r, opaque.g, opaque.b, 0), Framebuffer::kAlphaMask);
        drawAntialiasedFillCoverage(coverage.get(), mode, box, moved, opaque);
        coords = {Vector(box.x / layerSize.x, 1.0f - box.y / layerSize.y),
                  Vector((box.x + box.width) / layerSize.x, 1.0f - box.y / layerSize.y),
                  Vector(box.x / layerSize.x, 1.0f - (box.y + box.height) / layerSize.y),
                  Vector((box.x + box.width) / layerSize.x, 1.0f - (box.y + box.height) / layerSize.y)};
    } else {
        coverage = createFigureFillFramebuffer(mode, Vector(box.width, box.height), moved, opaque);
        coords = usedPart(coverage.get(), Vector(box.width, box.height));
    }
    if (erase) {
        eraseFillFromLayer(layer, coverage.get(), coords, box, composeColor);
    } else if (overlay != nullptr) {
        composeFillOverlay(layer, coverage.get(), coords, box, composeColor, *overlay);
    } else {
        composeFillIntoLayer(layer, coverage.get(), coords, box, composeColor);
    }
    return true;
}

}  // namespace veskpaint
