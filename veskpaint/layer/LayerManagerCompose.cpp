#include <memory>

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/shader/BlockDecompressionShader.h"
#include "brelo/gl/shader/CopyShader.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/WorkingLayerScope.h"

// Composition of the canvas: the entry points and the per-group step folders call.
namespace veskpaint {

namespace {

using brelo::BlendConfiguration;

const brelo::Vector kUnitCoordinates[4] = {brelo::Vector(0.0f, 1.0f), brelo::Vector(1.0f, 1.0f),
                                           brelo::Vector(0.0f, 0.0f), brelo::Vector(1.0f, 0.0f)};

brelo::Color backgroundFor(bool transparent) {
    return transparent ? brelo::Color(255, 255, 255, 0) : brelo::Color(255, 255, 255, 255);
}

// Flips the record bit only: clipping is switched off for one draw and back, which must
// not mark anything changed in the middle of a composition.
void setClippingBit(Layer* layer, bool on) {
    LayerSubChunk& record = layer->getRecord();
    record.Flag = on ? (record.Flag | LayerSubChunk::kFlagClipping)
                     : static_cast<uint8_t>(record.Flag & ~LayerSubChunk::kFlagClipping);
}

}  // namespace

void LayerManager::composeCanvas(brelo::ComposeBlendType strokeBlend, ClippingsInComposeType clippings) {
    composeCanvasWithAllParameters(isBackgroundTransparent(), strokeBlend, clippings);
}

void LayerManager::composeCanvasWithParameters(bool transparentBackground, brelo::ComposeBlendType strokeBlend,
                                               ClippingsInComposeType clippings) {
    composeCanvasWithAllParameters(transparentBackground, strokeBlend, clippings);
}

void LayerManager::composeCanvasWithDrawingLayerBlend() {
    composeCanvasWithDrawingLayerBlend(isBackgroundTransparent());
}

void LayerManager::composeCanvasWithDrawingLayerBlend(bool transparentBackground) {
    if (drawingLayer == nullptr) {
        prepareDrawingLayer(true, true, false);
    }
    const auto blend = static_cast<brelo::ComposeBlendType>(LayerSubChunk::toComposeBlendType(drawingLayer->getOperator()));
    composeCanvasWithAllParameters(transparentBackground, blend, ClippingsInComposeType::Ordinary);
}

void LayerManager::composeCanvasWithAllParameters(bool transparentBackground, brelo::ComposeBlendType strokeBlend,
                                                  ClippingsInComposeType clippings) {
    LayerFolder* canvas = getCanvasLayer();
    brelo::FinallyScope<std::function<void()>> backgroundScope;
    const bool storedTransparent = canvas->getBackgroundColor().a == 0;
    if (transparentBackground != storedTransparent) {
        const brelo::Color old = canvas->setBackgroundColor(backgroundFor(transparentBackground), true);
        backgroundScope = brelo::FinallyScope<std::function<void()>>(
            [canvas, old] { canvas->setBackgroundColor(old, true); });
    }
    canvas->composeWithTextureCoord(strokeBlend, clippings);
    canvas->clearChangedArea();
}

Layer* LayerManager::getClippingReferenceLayer(const Layer* layer, ClippingsInComposeType clippings) const {
    if (layer == nullptr) {
        return nullptr;
    }
    Layer* drawing = drawingLayer.get();
    Layer* current = currentLayer;
    auto isClipped = [&](const Layer* l) {
        switch (clippings) {
            case ClippingsInComposeType::Ordinary:
            case ClippingsInComposeType::DrawingUnclipped: return l->isClippingEffective();
            case ClippingsInComposeType::DrawingAboveCurrent:
                return l->getSiblingLayer(-1) == current && current != nullptr ? l->getIsClipping()
                                                                                : l->isClippingEffective();
            case ClippingsInComposeType::DrawingClipped:
                return l == drawing ? l->getIsClipping() : l->isClippingEffective();
        }
        return false;
    };
    if (clippings != ClippingsInComposeType::Ordinary && clippings != ClippingsInComposeType::DrawingAboveCurrent &&
        clippings != ClippingsInComposeType::DrawingClipped && clippings != ClippingsInComposeType::DrawingUnclipped) {
        return nullptr;
    }
    if (!isClipped(layer)) {
        return nullptr;
    }
    const Layer* from = layer;
    if (layer == drawing) {
        if (clippings == ClippingsInComposeType::DrawingAboveCurrent ||
            clippings == ClippingsInComposeType::DrawingUnclipped) {
            return nullptr;
        }
        if (current != nullptr && isClipped(current)) {
            from = current;
        } else {
            return clippings == ClippingsInComposeType::DrawingClipped ? current : nullptr;
        }
    }
    for (Layer* l = from->getSiblingLayer(-1); l != nullptr; l = l->getSiblingLayer(-1)) {
        if (l == current && drawing != nullptr && clippings == ClippingsInComposeType::DrawingAboveCurrent) {
            return drawing;
        }
        if (!isClipped(l)) {
            return l;
        }
    }
    return nullptr;
}

void LayerManager::drawLayerForComposeCanvas(Layer* target, Layer* layer, const brelo::Rectangle& area,
                                             const std::vector<Layer*>& clippedLayers,
                                             const std::vector<brelo::Rectangle>& clippedAreas, Layer* current,
                                             bool transparentTarget, brelo::ComposeBlendType strokeBlend,
                                             ClippingsInComposeType clippings) {
    if (target == nullptr || layer == nullptr) {
        return;
    }
    brelo::Vector vertices[4];
    brelo::Vector coords[4];
    brelo::Texture::calculateVerticesAndCoordinates(area, canvasSize, vertices, coords, nullptr);
    Layer* drawing = drawingLayer.get();
    const bool ordinary = clippings == ClippingsInComposeType::Ordinary;
    if (clippedLayers.empty()) {
        layer->drawTexture(target, vertices, coords, nullptr, transparentTarget, strokeBlend, clippings, false, 1.0f);
        if (drawing != nullptr && ordinary && strokeBlend == kNoStrokeBlend && layer == current) {
            drawing->drawTexture(target, vertices, coords, nullptr, transparentTarget, kNoStrokeBlend,
                                 ClippingsInComposeType::Ordinary, false, 1.0f);
        }
        return;
    }
    if (!layer->getIsVisible()) {
        return;
    }
    brelo::GlState* state = brelo::GlState::getInstance();
    std::unique_ptr<brelo::TextureParameterScope> parameters;
    brelo::FinallyScope<std::function<void()>> keep;
    brelo::BoxTexture base;
    if (!layer->isAdjustmentLayer()) {
        keep = layer->enableKeepCurrentCompressionStateScope();
        base = layer->getTextureSource();
        parameters = std::make_unique<brelo::TextureParameterScope>(&base,
                                                                    brelo::TextureParameterMap::createNearestClamp());
    }
    WorkingLayerScope group;
    getWorkingLayer(&group);
    Layer* w = group.get();
    const float savedOpacity = w->getAlpha();
    const LayerOperator savedOperator = w->getOperator();
    const bool savedLock = w->getIsAlphaLocked();
    const int32_t savedPattern = w->getRecord().Flag2 & LayerSubChunk::kFlag2ArtDirectionMask;
    brelo::FinallyScope<std::function<void()>> restore([w, savedOpacity, savedOperator, savedLock, savedPattern] {
        w->setAlpha(savedOpacity);
        w->setOperator(savedOperator);
        w->setIsAlphaLocked(savedLock);
        w->getRecord().Flag2 = (w->getRecord().Flag2 & ~LayerSubChunk::kFlag2ArtDirectionMask) | savedPattern;
    });
    {
        brelo::FramebufferScope bound(w->getFramebuffer());
        const brelo::Vector size = w->getSize();
        const brelo::Vector whole[4] = {brelo::Vector(0.0f, 0.0f), brelo::Vector(size.x, 0.0f),
                                        brelo::Vector(0.0f, size.y), brelo::Vector(size.x, size.y)};
        if (layer->isAdjustmentLayer()) {
            w->clear();
        } else if (base.rawTexture != nullptr) {
            auto* copy = static_cast<brelo::CopyShader*>(
                state->getShaderManager()->getShaderOfType(brelo::CopyShader::kKind));
            copy->drawArrays(brelo::GlState::kModeTriangleStrip, whole, base.rawTexture, kUnitCoordinates, 4);
            w->setIsAllClear(base.rawTexture->isAllClear());
        } else {
            brelo::BlendScope replace(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                      BlendConfiguration::kFactorZero);
            auto* decompress = static_cast<brelo::BlockDecompressionShader*>(
                state->getShaderManager()->getShaderOfType(brelo::BlockDecompressionShader::kKind));
            decompress->drawArrays(brelo::GlState::kModeTriangleStrip, &base, whole, kUnitCoordinates, 4,
                                   brelo::GlState::kParameterNearest);
            w->addOpacity();
        }
        // The stroke on the base is painted before the layers clipped to it.
        if (drawing != nullptr && layer == current && ordinary) {
            w->setIsAlphaLocked(layer->getIsAlphaLocked());
            drawing->drawTexture(w, vertices, coords, nullptr, true, strokeBlend, ClippingsInComposeType::Ordinary,
                                 false, 1.0f);
        }
        w->setIsAlphaLocked(true);
        for (size_t i = 0; i < clippedLayers.size(); ++i) {
            Layer* k = clippedLayers[i];
            const bool clipBit = k->getIsClipping();
            setClippingBit(k, false);
            brelo::Rectangle kArea = i < clippedAreas.size() ? clippedAreas[i] : area;
            brelo::Vector kVertices[4];
            brelo::Vector kCoords[4];
            brelo::Texture::calculateVerticesAndCoordinates(kArea, canvasSize, kVertices, kCoords, nullptr);
            k->drawTexture(w, kVertices, kCoords, nullptr, true, strokeBlend, clippings, false, 1.0f);
            if (drawing != nullptr && k == current && ordinary && strokeBlend == kNoStrokeBlend) {
                const bool drawingClip = drawing->getIsClipping();
                setClippingBit(drawing, false);
                drawing->drawTexture(w, kVertices, kCoords, nullptr, true, kNoStrokeBlend,
                                     ClippingsInComposeType::Ordinary, false, 1.0f);
                setClippingBit(drawing, drawingClip);
            }
            setClippingBit(k, clipBit);
        }
    }
    w->setAlpha(layer->getAlpha());
    w->setOperator(layer->getOperator());
    w->getRecord().Flag2 = (w->getRecord().Flag2 & ~LayerSubChunk::kFlag2ArtDirectionMask) |
                           (layer->getLayerSubChunk().Flag2 & LayerSubChunk::kFlag2ArtDirectionMask);
    w->setIsAlphaLocked(layer->getIsAlphaLocked());
    w->drawTexture(target, vertices, coords, nullptr, transparentTarget, strokeBlend, clippings, false, 1.0f);
}

}  // namespace veskpaint
