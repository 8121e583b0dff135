#include <GLES2/gl2.h>

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/shader/BlockDecompressionShader.h"
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/ComposeShader.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerComposeKey.h"
#include "veskpaint/layer/LayerFolder.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/SelectionLayer.h"
#include "veskpaint/layer/WorkingLayerScope.h"

// Drawing a layer's pixels: the per-layer step of canvas composition.
namespace veskpaint {

namespace {

using brelo::BlendConfiguration;
using brelo::ComposeKey;

using Bits = LayerComposeKey;

uint64_t withBlendBits(uint64_t key, uint64_t bits) {
    return (key & ~(ComposeKey::kBlendTypeMask | ComposeKey::kPattern)) | bits;
}

brelo::Color withAlphaFactor(const brelo::Color& color, float factor) {
    brelo::Color out = color;
    out.a = static_cast<uint8_t>(static_cast<int32_t>(static_cast<float>(color.a) * factor));
    return out;
}

}  // namespace

uint64_t LayerComposeKey::blendBitsOf(int32_t op) {
    if (op <= Layer::kLastComposeOperator) {
        int32_t type = LayerSubChunk::toComposeBlendType(op);
        if (type == ComposeKey::kNoDrawing) {
            type = 0;
        }
        return static_cast<uint64_t>(type) << ComposeKey::kBlendTypeShift;
    }
    // Density codes of pattern operators, by density index.
    static constexpr int32_t kDensityCodes[] = {4, 6, 8, 12, 16};
    const int32_t pattern = (op >> 8) - 1;
    int32_t density = 0;
    for (int32_t i = 0; i < 5; ++i) {
        if ((op & 0xFF) == kDensityCodes[i]) {
            density = i;
        }
    }
    const uint64_t field = static_cast<uint64_t>((pattern & 0xF) | (density << 4));
    return ComposeKey::kPattern | (field << ComposeKey::kBlendTypeShift);
}

brelo::BlendConfiguration Layer::getBlendConfiguration() const {
    switch (record.Operator) {
        case kOperatorNormal:
            return BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                                      BlendConfiguration::kFactorOneMinusSrcAlpha, BlendConfiguration::kFactorZero,
                                      BlendConfiguration::kFactorOne);
        case kOperatorAdd:
            return BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                                      BlendConfiguration::kFactorOne, BlendConfiguration::kFactorSrcAlpha,
                                      BlendConfiguration::kFactorOne);
        case kOperatorOverwriteAlpha:
            return BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorZero,
                                      BlendConfiguration::kFactorOne, BlendConfiguration::kFactorOne,
                                      BlendConfiguration::kFactorZero);
        case kOperatorSubtract:
            return BlendConfiguration(BlendConfiguration::kEquationReverseSubtract,
                                      BlendConfiguration::kFactorSrcAlpha, BlendConfiguration::kFactorOne,
                                      BlendConfiguration::kFactorZero, BlendConfiguration::kFactorOne);
        default:
            return BlendConfiguration(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                      BlendConfiguration::kFactorZero, BlendConfiguration::kFactorOne,
                                      BlendConfiguration::kFactorZero);
    }
}

void Layer::drawTextureQuad(Layer* source, const brelo::Vector vertices[4], const brelo::Vector texCoords[4],
                            const brelo::Color& color) {
    brelo::GlState* state = brelo::GlState::getInstance();
    if (source->isCompressed()) {
        auto keep = source->enableKeepCurrentCompressionStateScope();
        const brelo::BoxTexture box = source->getTextureSource();
        auto* shader = static_cast<brelo::BlockDecompressionShader*>(
            state->getShaderManager()->getShaderOfType(brelo::BlockDecompressionShader::kKind));
        shader->drawArraysWithColor(brelo::GlState::kModeTriangleStrip, &box, vertices, texCoords, 4, color, 0);
        return;
    }
    brelo::Framebuffer* texture = source->getFramebuffer();
    brelo::TextureScope bound(texture, 0, brelo::Texture::Sample);
    state->drawTexturedVerticesWithColor(brelo::GlState::kModeTriangleStrip, vertices, texCoords, 4, color);
}

void Layer::drawTexture(Layer* target, const brelo::Vector vertices[4], const brelo::Vector texCoords[4],
                        std::unique_ptr<brelo::TextureParameterMap> parameters, bool transparentTarget,
                        brelo::ComposeBlendType strokeBlend, ClippingsInComposeType clippings, bool force,
                        float value) {
    if (isFolder() && static_cast<LayerFolder*>(this)->isBottomImplicitFolder()) {
        copyToLayerTexCoord(target, vertices, texCoords, true, true, false);
        return;
    }
    if (!getIsVisible()) {
        return;
    }
    Layer* drawing = manager != nullptr ? manager->getDrawingLayerIfAny() : nullptr;
    Layer* current = manager != nullptr ? manager->getCurrentLayer() : nullptr;
    bool mergeDrawing = drawing != nullptr && drawing->getIsVisible() && !drawing->getIsAllClear() &&
                        this == current && clippings == ClippingsInComposeType::Ordinary &&
                        strokeBlend != kNoStrokeBlend && !drawing->getUsesRecordIntegers();
    if (!mergeDrawing) {
        mergeDrawing = force;
    }
    Layer* clipBase = manager != nullptr ? manager->getClippingReferenceLayer(this, clippings) : nullptr;
    if (clipBase != nullptr && (!clipBase->getIsVisible() || clipBase->getAlpha() == 0.0f)) {
        return;
    }
    if ((getIsAllClear() || getUsesRecordIntegers()) && !mergeDrawing) {
        return;
    }
    Layer* source = this;
    const brelo::Color color = withAlphaFactor(firstColor, getAlpha());
    std::unique_ptr<brelo::TextureParameterScope> parameterScope;
    if (source->hasFramebuffer()) {
        const brelo::TextureParameterMap map =
            parameters != nullptr
                ? *parameters
                : (source == drawing && source->needsScaledSampling() ? brelo::TextureParameterMap::createLinearClamp()
                                                                     : brelo::TextureParameterMap::createNearestClamp());
        parameterScope = std::make_unique<brelo::TextureParameterScope>(source->getStoredFramebuffer(), map);
    }
    const LayerOperator op = record.Operator;
    if (op == kOperatorOverwrite) {
        brelo::BlendScope blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                BlendConfiguration::kFactorZero);
        drawTextureQuad(source, vertices, texCoords, color);
    } else if (op == kOperatorOverwriteAlpha) {
        brelo::BlendScope blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorZero,
                                BlendConfiguration::kFactorOne, BlendConfiguration::kFactorOne,
                                BlendConfiguration::kFactorZero);
        drawTextureQuad(source, vertices, texCoords, color);
    } else if (op == kOperatorAlphaBlend10 || op == kOperatorAlphaBlend12) {
        brelo::BlendScope blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                                BlendConfiguration::kFactorOneMinusSrcAlpha, BlendConfiguration::kFactorSrcAlpha,
                                BlendConfiguration::kFactorOne);
        drawTextureQuad(source, vertices, texCoords, color);
    } else if ((brelo::GlState::getInstance()->getCapabilityFlags() & brelo::GlState::kCapabilityFramebufferFetch) !=
               0) {
        Layer* selection = manager != nullptr ? manager->getSelectionLayerIfAny() : nullptr;
        source->drawLayerEx(vertices, texCoords, target, drawing, selection, nullptr, strokeBlend, mergeDrawing,
                            transparentTarget, value);
    } else {
        drawLayer(source, vertices, texCoords, target, clipBase, drawing, strokeBlend, color, op, mergeDrawing,
                  transparentTarget, value);
    }
    target->addOpacity();
}

void Layer::drawLayer(Layer* source, const brelo::Vector vertices[4], const brelo::Vector texCoords[4], Layer* target,
                      Layer* clipBase, Layer* drawingLayer, brelo::ComposeBlendType strokeBlend,
                      const brelo::Color& color, LayerOperator op, bool mergeDrawing, bool transparentTarget,
                      float value) {
    Layer* selection = manager != nullptr ? manager->getSelectionLayerIfAny() : nullptr;
    bool direct = !transparentTarget && !target->getIsAlphaLocked() && !getIsPlacedBlack() && !getIsPlacedWhite() &&
                  getColorMode() != LayerSubChunk::kColorModeTwoColors;
    if (mergeDrawing) {
        direct = direct && clipBase == nullptr && !getIsAlphaLocked() &&
                 (strokeBlend == kNoStrokeBlend || strokeBlend == brelo::ComposeBlendType::Normal) &&
                 (drawingLayer == nullptr || drawingLayer->getColorMode() == 0) && op == kOperatorNormal &&
                 color.a == 255 && (selection == nullptr || selection->getIsAllClear());
    }
    if (clipBase == nullptr && direct &&
        (op == kOperatorNormal || op == kOperatorAdd || op == kOperatorSubtract)) {
        if (op == kOperatorNormal) {
            {
                brelo::BlendScope blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                                        BlendConfiguration::kFactorOneMinusSrcAlpha,
                                        BlendConfiguration::kFactorSrcAlpha, BlendConfiguration::kFactorOne);
                drawTextureQuad(source, vertices, texCoords, color);
            }
            if (mergeDrawing && drawingLayer != nullptr) {
                drawingLayer->drawTexture(target, vertices, texCoords, nullptr, false, strokeBlend,
                                          ClippingsInComposeType::Ordinary, false, 1.0f);
            }
        } else if (op == kOperatorAdd) {
            brelo::BlendScope blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                                    BlendConfiguration::kFactorOne, BlendConfiguration::kFactorSrcAlpha,
                                    BlendConfiguration::kFactorOne);
            drawTextureQuad(source, vertices, texCoords, color);
        } else {
            brelo::BlendScope blend(BlendConfiguration::kEquationReverseSubtract, BlendConfiguration::kFactorSrcAlpha,
                                    BlendConfiguration::kFactorOne, BlendConfiguration::kFactorZero,
                                    BlendConfiguration::kFactorOne);
            drawTextureQuad(source, vertices, texCoords, color);
        }
        return;
    }
    // The shader must read what lies under the quad, and the renderer cannot: a copy of it.
    WorkingLayerScope backdrop;
    manager->getWorkingLayer(&backdrop);
    target->copyToRectangleOfLayer(backdrop.get(), vertices[0].x, vertices[0].y, vertices[1].x - vertices[0].x,
                                   vertices[3].y - vertices[0].y, texCoords, true, true, false);
    source->drawLayerEx(vertices, texCoords, target, drawingLayer, selection, backdrop.get(), strokeBlend,
                        mergeDrawing, transparentTarget, value);
}

void Layer::drawLayerEx(const brelo::Vector vertices[4], const brelo::Vector texCoords[4], Layer* target,
                        Layer* drawingLayer, Layer* selection, Layer* backdrop, brelo::ComposeBlendType strokeBlend,
                        bool mergeDrawing, bool transparentTarget, float value) {
    uint64_t key = ComposeKey::make(0, transparentTarget ? ComposeKey::kTransparentDestination : 0);
    Layer* props = this;
    if (mergeDrawing && drawingLayer != nullptr) {
        key = ComposeKey::withDrawing(key, static_cast<int32_t>(strokeBlend));
        key = Bits::withBit(key, ComposeKey::kIsDrawingAlphaLocked, getIsAlphaLocked());
        props = drawingLayer;
    } else {
        mergeDrawing = false;
    }
    brelo::Framebuffer* temporary = nullptr;
    if (props->getColorMode() == LayerSubChunk::kColorModeWaterColor && manager != nullptr) {
        temporary = manager->getTemporaryLayer()->getStoredFramebuffer();
    }
    key = Bits::withBit(key, ComposeKey::kIsAlphaLocked, target->getIsAlphaLocked());
    const brelo::Color color = mergeDrawing ? props->getFirstColor()
                                            : withAlphaFactor(props->getFirstColor(), props->getAlpha());
    const brelo::Color secondColor = props->getSecondColor();
    key = Bits::withBit(key, ComposeKey::kPlacedBlack, props->getIsPlacedBlack());
    key = Bits::withBit(key, ComposeKey::kPlacedWhite, props->getIsPlacedWhite());
    key = (key & ~Bits::kColorModeBits) | (static_cast<uint64_t>(props->getColorMode()) << Bits::kColorModeShift);
    key = Bits::withBit(key, Bits::kOpaqueFormatBit, props->getIsOpaqueFormat());
    key = Bits::withBit(key, Bits::kNoAlphaMaskBit, props->getIsNoAlphaMask());
    const bool selectionActive = selection != nullptr && !selection->getIsAllClear() && manager != nullptr &&
                                 manager->isCurrentLayerRasterDrawable();
    brelo::BoxTexture mask;
    bool hasMask = false;
    brelo::FinallyScope<std::function<void()>> selectionKeep;
    if (mergeDrawing && selectionActive) {
        selectionKeep = selection->enableKeepCurrentCompressionStateScope();
        mask = selection->getTextureSource();
        hasMask = true;
        key |= ComposeKey::kUseDrawingSelection;
    }
    const brelo::Color tint(255, 255, 255, static_cast<uint8_t>(static_cast<int32_t>(getAlpha() * 255.0f)));
    const bool strokeOnItsOwn = manager != nullptr && manager->getDrawingLayerIfAny() == this &&
                                target != manager->getCurrentLayer() && strokeBlend != kNoStrokeBlend;
    if (strokeOnItsOwn) {
        key = withBlendBits(key, static_cast<uint64_t>(strokeBlend) << ComposeKey::kBlendTypeShift);
        if (selectionActive) {
            if (!hasMask) {
                selectionKeep = selection->enableKeepCurrentCompressionStateScope();
                mask = selection->getTextureSource();
                hasMask = true;
            }
            key |= ComposeKey::kUseSelection;
        }
    } else {
        key = withBlendBits(key, LayerComposeKey::blendBitsOf(record.Operator));
    }
    auto keep = enableKeepCurrentCompressionStateScope();
    const brelo::BoxTexture source = getTextureSource();
    if ((key & ComposeKey::kPattern) != 0) {
        key = (key & ~Bits::kPatternOptionBits) |
              (static_cast<uint64_t>((record.Flag2 & LayerSubChunk::kFlag2ArtDirectionMask) >>
                                     LayerSubChunk::kFlag2ArtDirectionShift)
               << Bits::kPatternOptionShift);
    }
    key = brelo::ComposeShader::setBoxTextureBits(brelo::ShaderId::fromValue(key), source, hasMask ? &mask : nullptr)
              .getValue();
    brelo::GlState* state = brelo::GlState::getInstance();
    auto* shader = static_cast<brelo::LayerComposeShader*>(state->getComposeShader(brelo::ShaderId::fromValue(key)));
    brelo::Framebuffer* drawingTexture = drawingLayer != nullptr ? drawingLayer->getStoredFramebuffer() : nullptr;
    shader->drawArrays(brelo::GlState::kModeTriangleStrip, vertices, source, texCoords, 4, color, secondColor,
                       backdrop != nullptr ? backdrop->getStoredFramebuffer() : nullptr, texCoords, drawingTexture,
                       texCoords, tint, hasMask ? &mask : nullptr, texCoords, temporary, texCoords, value);
}

void Layer::drawTextureWithCoord(float x, float y, float rotation, const brelo::Rectangle& area,
                                 const brelo::Vector texCoords[4], float alpha, bool skipIfClear) {
    if (isCompressed()) {
        decompressFramebuffer(false);
    }
    const brelo::Color color = withAlphaFactor(firstColor, alpha);
    if (color.a == 0) {
        return;
    }
    // A negative size covers the same pixels as the positive one moved back by it.
    const brelo::Rectangle positive(area);
    getFramebuffer()->drawTextureAt(x, y, rotation, positive, texCoords, color, getBlendConfiguration(), skipIfClear,
                                    false);
}

void Layer::drawTexture(float x, float y, float rotation, const brelo::Rectangle& area, float alpha,
                        bool skipIfClear) {
    static const brelo::Vector kCoords[4] = {brelo::Vector(0.0f, 1.0f), brelo::Vector(1.0f, 1.0f),
                                             brelo::Vector(0.0f, 0.0f), brelo::Vector(1.0f, 0.0f)};
    drawTextureWithCoord(x, y, rotation, area, kCoords, alpha, skipIfClear);
}

void Layer::draw(float x, float y, float w, float h, float rotation, float alpha, bool skipIfClear) {
    drawTexture(x, y, rotation, brelo::Rectangle(0.0f, 0.0f, w, h), alpha * getAlpha(), skipIfClear);
}

void Layer::drawIgnoreRgb(float x, float y, float w, float h, float rotation, float alpha, bool skipIfClear) {
    if (isCompressed()) {
        decompressFramebuffer(false);
    }
    static const brelo::Vector kCoords[4] = {brelo::Vector(0.0f, 1.0f), brelo::Vector(1.0f, 1.0f),
                                             brelo::Vector(0.0f, 0.0f), brelo::Vector(1.0f, 0.0f)};
    const brelo::Color color = withAlphaFactor(firstColor, alpha * getAlpha());
    if (color.a == 0) {
        return;
    }
    getFramebuffer()->drawTextureAt(x, y, rotation, brelo::Rectangle(0.0f, 0.0f, w, h), kCoords, color,
                                    getBlendConfiguration(), skipIfClear, true);
}

void Layer::drawToLayer(Layer* target) {
    brelo::FramebufferScope bound(target->getFramebuffer());
    const brelo::Vector size = target->getSize();
    const brelo::Rectangle area(0.0f, 0.0f, size.x, size.y);
    const brelo::Vector coords[4] = {brelo::Vector(0.0f, 1.0f), brelo::Vector(1.0f, 1.0f), brelo::Vector(0.0f, 0.0f),
                                     brelo::Vector(1.0f, 0.0f)};
    brelo::Vector vertices[4];
    for (int i = 0; i < 4; ++i) {
        vertices[i] = area.getCornerPoint(i);
    }
    {
        const brelo::BlendConfiguration blend = getBlendConfiguration();
        brelo::BlendScope scope(blend);
        drawTextureQuad(this, vertices, coords, withAlphaFactor(firstColor, getAlpha()));
    }
    target->addOpacity(getIsAllClear());
}

}  // namespace veskpaint
