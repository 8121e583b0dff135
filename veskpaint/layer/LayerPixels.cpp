#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/shader/BlockDecompressionShader.h"
#include "veskpaint/layer/Layer.h"

// Pixel operations of a layer: clearing, filling, copying, reading and writing.
namespace veskpaint {

namespace {

using brelo::BlendConfiguration;

void cornersOf(const brelo::Rectangle& area, brelo::Vector out[4]) {
    for (int i = 0; i < 4; ++i) {
        out[i] = area.getCornerPoint(i);
    }
}

void flipRows(std::vector<uint8_t>& pixels, int32_t width, int32_t height) {
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> line(row);
    for (int32_t y = 0; y < height / 2; ++y) {
        uint8_t* a = &pixels[static_cast<size_t>(y) * row];
        uint8_t* b = &pixels[static_cast<size_t>(height - 1 - y) * row];
        std::memcpy(line.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, line.data(), row);
    }
}

}  // namespace

void Layer::clear() {
    if (isCompressed()) {
        decompressFramebuffer(false);
    }
    brelo::Framebuffer* target = getFramebuffer();
    if (target == nullptr) {
        return;
    }
    markBoundingBoxChanged();
    target->clearWithColor(target->getClearColor());
    target->setIsAllClear(true);
}

void Layer::clearWithRectangle(const brelo::Rectangle& area) {
    fillColor(area, hasFramebuffer() ? framebuffer->getClearColor() : kClearColor);
}

void Layer::fillColor(const brelo::Color& color) {
    if (isCompressed()) {
        decompressFramebuffer(false);
    }
    brelo::Framebuffer* target = getFramebuffer();
    if (target == nullptr) {
        return;
    }
    markBoundingBoxChanged();
    target->clearWithColor(color);
    markWholeAreaChanged();
}

void Layer::fillColor(const brelo::Rectangle& area, const brelo::Color& color) {
    if (isCompressed()) {
        decompressFramebuffer(false);
    }
    brelo::Framebuffer* target = getFramebuffer();
    if (target == nullptr || area.state == brelo::Rectangle::kStateEmpty) {
        return;
    }
    brelo::Rectangle inside = area;
    inside.intersectWith(brelo::Rectangle(0.0f, 0.0f, width, height));
    if (inside.state != brelo::Rectangle::kStateNormal || inside.width <= 0.0f || inside.height <= 0.0f) {
        return;
    }
    {
        brelo::FramebufferScope bound(target);
        brelo::BlendScope replace(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                  BlendConfiguration::kFactorZero);
        brelo::Vector vertices[4];
        cornersOf(inside, vertices);
        // Unlike the plain colour draw, this one also writes a colour of alpha 0.
        brelo::GlState::getInstance()->drawVerticesWithColorUnclipped(brelo::GlState::kModeTriangleStrip, vertices, 4,
                                                                      color);
    }
    if (color.a != 0) {
        addOpacity();
    } else if (!getIsAllClear()) {
        updateIsAllClear();
    }
    markAreaChanged(inside);
}

void Layer::copyToLayerVertices(Layer* target, const brelo::Vector vertices[4], const brelo::Vector sourcePositions[4],
                                bool copyColor, bool copyAlpha, bool linear) {
    if (isCompressed()) {
        decompressFramebuffer(false);
    }
    if (target->isCompressed()) {
        target->decompressFramebuffer(false);
    }
    getFramebuffer()->drawCornersToFramebuffer(
        target->getFramebuffer(), vertices, sourcePositions, copyColor, copyAlpha,
        linear ? brelo::GlState::kParameterLinear : brelo::GlState::kParameterNearest);
    if (copyAlpha) {
        target->addOpacity(getIsAllClear());
    }
}

void Layer::copyToLayerTexCoord(Layer* target, const brelo::Vector vertices[4], const brelo::Vector texCoords[4],
                                bool copyColor, bool copyAlpha, bool linear) {
    if (isCompressed()) {
        // Composition copies from compact storage without unpacking it.
        auto keep = enableKeepCurrentCompressionStateScope();
        const brelo::BoxTexture box = getTextureSource();
        brelo::GlState* state = brelo::GlState::getInstance();
        auto* shader = static_cast<brelo::BlockDecompressionShader*>(
            state->getShaderManager()->getShaderOfType(brelo::BlockDecompressionShader::kKind));
        std::unique_ptr<brelo::FramebufferScope> bound;
        if (target != nullptr) {
            bound = std::make_unique<brelo::FramebufferScope>(target->getFramebuffer());
        }
        brelo::BlendScope replace(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                                  BlendConfiguration::kFactorZero);
        shader->drawArrays(brelo::GlState::kModeTriangleStrip, &box, vertices, texCoords, 4,
                           linear ? brelo::GlState::kParameterLinear : brelo::GlState::kParameterNearest);
        if (target != nullptr) {
            target->addOpacity();
        }
        return;
    }
    if (target->isCompressed()) {
        target->decompressFramebuffer(false);
    }
    getFramebuffer()->drawToFramebuffer(target->getFramebuffer(), vertices, texCoords, copyColor, copyAlpha,
                                        linear ? brelo::GlState::kParameterLinear : brelo::GlState::kParameterNearest);
    if (copyAlpha) {
        target->addOpacity(getIsAllClear());
    }
}

void Layer::copyToRectangleOfLayer(Layer* target, float x, float y, float w, float h, const brelo::Vector texCoords[4],
                                   bool copyColor, bool copyAlpha, bool linear) {
    const brelo::Vector vertices[4] = {brelo::Vector(x, y), brelo::Vector(x + w, y), brelo::Vector(x, y + h),
                                       brelo::Vector(x + w, y + h)};
    copyToLayerTexCoord(target, vertices, texCoords, copyColor, copyAlpha, linear);
}

void Layer::copyToLayer(Layer* target) {
    if (isCompressed()) {
        decompressFramebuffer(false);
    }
    if (target->isCompressed()) {
        target->decompressFramebuffer(false);
    }
    target->markBoundingBoxChanged();
    getFramebuffer()->copyToFramebuffer(target->getFramebuffer(), true, true, brelo::GlState::kParameterNearest);
    target->markBoundingBoxChanged();
}

std::vector<uint8_t> Layer::readPixelsTopDown() {
    const int32_t w = static_cast<int32_t>(width);
    const int32_t h = static_cast<int32_t>(height);
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    if (isCompressed()) {
        // Read through a copy, so that reading leaves the layer compressed.
        std::unique_ptr<brelo::Framebuffer> copy =
            brelo::GlState::getInstance()->getTextureManager()->createUnswappableFramebuffer(
                brelo::Vector(width, height), kClearColor, brelo::Framebuffer::kAlphaMask);
        {
            brelo::FramebufferScope bound(copy.get());
            const brelo::Vector vertices[4] = {brelo::Vector(0.0f, 0.0f), brelo::Vector(width, 0.0f),
                                               brelo::Vector(0.0f, height), brelo::Vector(width, height)};
            const brelo::Vector coords[4] = {brelo::Vector(0.0f, 1.0f), brelo::Vector(1.0f, 1.0f),
                                             brelo::Vector(0.0f, 0.0f), brelo::Vector(1.0f, 0.0f)};
            copyToLayerTexCoord(nullptr, vertices, coords, true, true, false);
        }
        copy->readPixels(pixels.data(), static_cast<int64_t>(pixels.size()), false, nullptr, true);
    } else {
        brelo::Framebuffer* source = getFramebuffer();
        const bool wasDrawn = source->getIsDrawn();
        source->readPixels(pixels.data(), static_cast<int64_t>(pixels.size()), false, nullptr, true);
        source->setIsDrawn(wasDrawn);
    }
    flipRows(pixels, w, h);
    return pixels;
}

void Layer::writePixelsTopDown(const uint8_t* pixels) {
    if (isCompressed()) {
        decompressFramebuffer(false);
    }
    const int32_t w = static_cast<int32_t>(width);
    const int32_t h = static_cast<int32_t>(height);
    std::vector<uint8_t> rows(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    flipRows(rows, w, h);
    markBoundingBoxChanged();
    getFramebuffer()->writePixels(rows.data());
    updateIsAllClear();
    markBoundingBoxChanged();
}

}  // namespace veskpaint
