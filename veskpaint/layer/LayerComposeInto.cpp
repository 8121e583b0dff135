#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderId.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/shader/ComposeKey.h"
#include "brelo/gl/shader/ComposeShader.h"
#include "veskpaint/layer/Layer.h"
#include "veskpaint/layer/LayerComposeKey.h"
#include "veskpaint/layer/LayerManager.h"
#include "veskpaint/layer/WorkingLayerScope.h"

// Composing a layer over a backdrop layer into a target layer with an explicit blend type.
namespace veskpaint {

namespace {

using brelo::ComposeKey;

using Key = LayerComposeKey;

bool hasFetch() {
    return (brelo::GlState::getInstance()->getCapabilityFlags() & brelo::GlState::kCapabilityFramebufferFetch) != 0;
}

}  // namespace

void Layer::prepareComposeParameters(const brelo::Rectangle& area, LayerOperator op, bool withMask, bool flagC,
                                     bool fetch, bool flagE, const Layer& reference, brelo::Vector vertices[4],
                                     brelo::Vector texCoords[4], uint64_t& key, Layer** second) const {
    vertices[0] = brelo::Vector(area.x, area.y);
    vertices[1] = brelo::Vector(area.x + area.width, area.y);
    vertices[2] = brelo::Vector(area.x, area.y + area.height);
    vertices[3] = brelo::Vector(area.x + area.width, area.y + area.height);
    const float w = reference.getWidth();
    const float h = reference.getHeight();
    for (int i = 0; i < 4; ++i) {
        texCoords[i] = brelo::Vector(vertices[i].x / w, (h - vertices[i].y) / h);
    }
    key = Key::withBit(key, ComposeKey::kUseSelection, withMask);
    key |= ComposeKey::kTransparentDestination;
    key = Key::withBit(key, ComposeKey::kPlacedBlack, getIsPlacedBlack());
    key = Key::withBit(key, ComposeKey::kPlacedWhite, getIsPlacedWhite());
    key = (key & ~ComposeKey::kTipModeMask) | (static_cast<uint64_t>(getColorMode()) << ComposeKey::kTipModeShift);
    key = Key::withBit(key, Key::kNoAlphaMaskBit, getIsNoAlphaMask());
    key = Key::withBit(key, Key::kOpaqueFormatBit, getIsOpaqueFormat());
    key = Key::withBit(key, ComposeKey::kIsAlphaLocked, reference.getIsAlphaLocked());
    key = (key & ~(ComposeKey::kBlendTypeMask | ComposeKey::kPattern)) | Key::blendBitsOf(op);
    key = Key::withBit(key, Key::kFetchBit, fetch);
    key = Key::withBit(key, Key::kFlagCBit, flagC);
    key = Key::withBit(key, Key::kFlagEBit, flagE);
    key &= ~(Key::kKindBits | Key::kTopBits);
    if (second != nullptr && getColorMode() != LayerSubChunk::kColorModeWaterColor) {
        *second = nullptr;
    }
}

void Layer::composeToLayerWithMaskAndRectangle(bool flagC, Layer* backdrop, Layer* target, Layer* second, Layer* mask,
                                               const brelo::Rectangle* area, bool flagE, int32_t mode,
                                               LayerOperator op) {
    if (backdrop == nullptr || target == nullptr) {
        return;
    }
    if (mode != 3 && backdrop == target && getAlpha() == 0.0f) {
        return;
    }
    brelo::Rectangle clipped = area != nullptr ? *area : brelo::Rectangle(0.0f, 0.0f, width, height);
    clipped.intersectWith(brelo::Rectangle(0.0f, 0.0f, target->getWidth(), target->getHeight()));
    const bool empty = clipped.state == brelo::Rectangle::kStateEmpty || clipped.width <= 0.0f || clipped.height <= 0.0f;
    if (!empty) {
        backdrop->markAreaChanged(clipped);
        target->markAreaChanged(clipped);
    }
    if (mode != 3 && empty) {
        return;
    }
    const brelo::Color color(firstColor.r, firstColor.g, firstColor.b,
                             static_cast<uint8_t>(static_cast<int32_t>(firstColor.a * getAlpha())));
    const bool fetch = backdrop == target && hasFetch();
    brelo::Vector vertices[4];
    brelo::Vector coords[4];
    uint64_t key = Key::kBase;
    Layer* secondLayer = second;
    prepareComposeParameters(clipped, op, mask != nullptr, flagC, fetch, flagE, *target,
                             vertices, coords, key, &secondLayer);
    executeCompose(target, key, vertices, backdrop, mask, secondLayer, coords, color, secondColor, mode);
}

void Layer::composeToLayerWithRectangle(Layer* backdrop, Layer* target, Layer* second, const brelo::Rectangle* area,
                                        bool flagE, int32_t mode, LayerOperator op) {
    composeToLayerWithMaskAndRectangle(false, backdrop, target, second, nullptr, area, flagE, mode, op);
}

void Layer::composeToLayer(Layer* backdrop, Layer* target, Layer* second, bool flagE, int32_t mode,
                           LayerOperator op) {
    composeToLayerWithRectangle(backdrop, target, second, nullptr, flagE, mode, op);
}

void Layer::composeWhiteToLayerWithRectangle(Layer* backdrop, Layer* target, Layer* second,
                                             const brelo::Rectangle* area, bool flagE, LayerOperator op) {
    if (backdrop == nullptr || target == nullptr) {
        return;
    }
    brelo::Rectangle clipped = area != nullptr ? *area : brelo::Rectangle(0.0f, 0.0f, width, height);
    clipped.intersectWith(brelo::Rectangle(0.0f, 0.0f, target->getWidth(), target->getHeight()));
    if (clipped.state != brelo::Rectangle::kStateEmpty && clipped.width > 0.0f && clipped.height > 0.0f) {
        backdrop->markAreaChanged(clipped);
        target->markAreaChanged(clipped);
    }
    const brelo::Color color(255, 255, 255, firstColor.a);
    brelo::Vector vertices[4];
    brelo::Vector coords[4];
    uint64_t key = Key::kBase;
    Layer* secondLayer = second;
    prepareComposeParameters(clipped, op, false, false, backdrop == target && hasFetch(),
                             flagE, *target, vertices, coords, key, &secondLayer);
    executeCompose(target, key, vertices, backdrop, nullptr, secondLayer, coords, color, secondColor, 0);
}

void Layer::executeCompose(Layer* destination, uint64_t key, const brelo::Vector vertices[4], Layer* base, Layer* mask,
                           Layer* second, const brelo::Vector texCoords[4], const brelo::Color& color,
                           const brelo::Color& secondColorValue, int32_t mode) {
    if (destination->isCompressed()) {
        destination->decompressFramebuffer(false);
    }
    const float opacity = (mode == 1 || mode == 3) && base != nullptr ? base->getAlpha() : 1.0f;
    // A shader must not sample the framebuffer it draws into: without framebuffer fetch the
    // destination is read from a copy.
    WorkingLayerScope copy;
    if (base == destination) {
        if (hasFetch()) {
            base = nullptr;
        } else if (manager != nullptr) {
            manager->getWorkingLayer(&copy);
            destination->copyToLayerTexCoord(copy.get(), vertices, texCoords, true, true, false);
            base = copy.get();
        }
    }
    brelo::FramebufferScope bound(destination->getFramebuffer());
    auto keep = enableKeepCurrentCompressionStateScope();
    const brelo::BoxTexture source = getTextureSource();
    brelo::TextureParameterScope sourceParameters(&source, getTextureParameters(this));
    brelo::BoxTexture maskSource;
    brelo::FinallyScope<std::function<void()>> maskKeep;
    std::unique_ptr<brelo::TextureParameterScope> maskParameters;
    if (mask != nullptr) {
        maskKeep = mask->enableKeepCurrentCompressionStateScope();
        maskSource = mask->getTextureSource();
        maskParameters = std::make_unique<brelo::TextureParameterScope>(&maskSource, getTextureParameters(mask));
    }
    key = brelo::ComposeShader::setBoxTextureBits(brelo::ShaderId::fromValue(key), source,
                                                  mask != nullptr ? &maskSource : nullptr)
              .getValue();
    auto* shader = static_cast<brelo::LayerComposeShader*>(
        brelo::GlState::getInstance()->getComposeShader(brelo::ShaderId::fromValue(key)));
    shader->drawArrays(brelo::GlState::kModeTriangleStrip, vertices, source, texCoords, 4, color, secondColorValue,
                       base != nullptr ? base->getStoredFramebuffer() : nullptr, texCoords, nullptr, texCoords,
                       brelo::Color(0, 0, 0, 255), mask != nullptr ? &maskSource : nullptr, texCoords,
                       second != nullptr ? second->getStoredFramebuffer() : nullptr, texCoords, opacity);
    destination->addOpacity();
}

}  // namespace veskpaint
