#include <algorithm>

#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Framebuffer.h"
#include "brelo/gl/FramebufferScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "veskpaint/layer/Layer.h"

// The layer's normal blend over an opaque layer, and its thumbnail for the layer panel.
namespace veskpaint {

namespace {

using brelo::BlendConfiguration;
using brelo::Vector;

// Pixel (x, y), y down, of a texture of the given size to its texture coordinates.
Vector toTexCoord(float x, float y, const Vector& size) { return Vector(x / size.x, 1.0f - y / size.y); }

// Linear when the source region is at least the destination on both sides and larger on one.
int32_t thumbnailFilter(const Vector& region, const Vector& dest) {
    const bool shrinking = region.x >= dest.x && region.y >= dest.y && (region.x != dest.x || region.y != dest.y);
    return shrinking ? brelo::GlState::kParameterLinear : brelo::GlState::kParameterNearest;
}

}  // namespace

void Layer::blendNormallyToOpaqueLayer(Layer* target) {
    decompressFramebuffer(false);
    target->decompressFramebuffer(false);
    brelo::Framebuffer* into = target->getFramebuffer();
    brelo::FramebufferScope bound(into);
    brelo::TextureParameterScope parameters(getFramebuffer(), brelo::TextureParameterMap::createLinearClamp());
    brelo::BlendScope blend(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorSrcAlpha,
                            BlendConfiguration::kFactorOneMinusSrcAlpha, BlendConfiguration::kFactorZero,
                            BlendConfiguration::kFactorOne);
    const Vector size = target->getSize();
    const Vector quad[4] = {Vector(0.0f, 0.0f), Vector(size.x, 0.0f), Vector(0.0f, size.y), Vector(size.x, size.y)};
    const Vector coords[4] = {Vector(0.0f, 1.0f), Vector(1.0f, 1.0f), Vector(0.0f, 0.0f), Vector(1.0f, 0.0f)};
    brelo::TextureScope texture(getFramebuffer(), 0, brelo::Texture::Sample);
    brelo::GlState::getInstance()->drawTexturedVerticesWithColor(brelo::GlState::kModeTriangleStrip, quad, coords, 4,
                                                                 brelo::Color(255, 255, 255, 255));
}

void Layer::drawThumbnailOfBoundingBox(Layer* source) {
    brelo::Rectangle box = source->getRealBoundingBoxIndirect();
    if (box.state == brelo::Rectangle::kStateInfinite) {
        box = brelo::Rectangle(0.0f, 0.0f, source->getWidth(), source->getHeight());
    }
    if (box.state != brelo::Rectangle::kStateNormal || box.width == 0.0f || box.height == 0.0f) {
        return;
    }
    const Vector dest = drawingCacheFramebuffer->getTextureSize();
    const float f = std::min(dest.x / box.width, dest.y / box.height);
    const float w = box.width * f;
    const float h = box.height * f;
    const float x = (dest.x - w) * 0.5f;
    const float y = (dest.y - h) * 0.5f;
    const Vector quad[4] = {Vector(x, y), Vector(x + w, y), Vector(x, y + h), Vector(x + w, y + h)};
    const Vector size = source->getSize();
    const Vector coords[4] = {toTexCoord(box.x, box.y, size), toTexCoord(box.x + box.width, box.y, size),
                              toTexCoord(box.x, box.y + box.height, size),
                              toTexCoord(box.x + box.width, box.y + box.height, size)};
    source->decompressFramebuffer(false);
    source->getFramebuffer()->drawToFramebuffer(drawingCacheFramebuffer.get(), quad, coords, true, true,
                                                thumbnailFilter(Vector(box.width, box.height), dest));
}

void Layer::drawThumbnailOfWholeLayer(Layer* source) {
    const Vector dest = drawingCacheFramebuffer->getTextureSize();
    const Vector size = source->getSize();
    const float s = std::max(dest.x / size.x, dest.y / size.y);
    const Vector scaled(size.x * s, size.y * s);
    const float x = (scaled.x - dest.x) * 0.5f;
    const float y = (scaled.y - dest.y) * 0.5f;
    const Vector quad[4] = {Vector(0.0f, 0.0f), Vector(dest.x, 0.0f), Vector(0.0f, dest.y), Vector(dest.x, dest.y)};
    const Vector coords[4] = {toTexCoord(x, y, scaled), toTexCoord(x + dest.x, y, scaled),
                              toTexCoord(x, y + dest.y, scaled), toTexCoord(x + dest.x, y + dest.y, scaled)};
    source->decompressFramebuffer(false);
    source->getFramebuffer()->drawToFramebuffer(drawingCacheFramebuffer.get(), quad, coords, true, true,
                                                thumbnailFilter(Vector(dest.x / s, dest.y / s), dest));
}

brelo::Framebuffer* Layer::getComposedDrawingFramebuffer(Vector size, Vector limit, bool boundingBoxMode,
                                                         bool* useLayerItself, bool* redrawn) {
    brelo::GlState* state = brelo::GlState::getInstance();
    const float screenScale = state->getScreenScale();
    size = Vector(size.x * screenScale, size.y * screenScale);
    limit = Vector(limit.x * screenScale, limit.y * screenScale);
    if (useLayerItself != nullptr) {
        *useLayerItself = false;
    }
    if (redrawn != nullptr) {
        *redrawn = false;
    }
    if (!hasPixels() && !isAdjustmentLayer()) {
        return nullptr;
    }
    const auto minimum = static_cast<float>(brelo::GlState::getMinimumTextureSize());
    if (limit.x * limit.y == 0.0f || limit.x < minimum || limit.y < minimum) {
        drawingCacheFramebuffer.reset();
        return nullptr;
    }
    // Strictly smaller: smaller or equal on both sides and different on one.
    const bool smaller = limit.x <= width && limit.y <= height && (limit.x != width || limit.y != height);
    if (!smaller) {
        drawingCacheFramebuffer.reset();
        if (useLayerItself != nullptr) {
            *useLayerItself = true;
        }
        return nullptr;
    }
    if (drawingCacheFramebuffer == nullptr || drawingCacheFramebuffer->getTextureSize().x != size.x ||
        drawingCacheFramebuffer->getTextureSize().y != size.y || boundingBoxMode != drawingCacheMode) {
        drawingCacheFramebuffer =
            state->getTextureManager()->createFramebuffer(size, nullptr, 0, kClearColor, brelo::Framebuffer::kAlphaMask,
                                                          false);
        isDrawingCacheDirty = true;
    }
    if (!isDrawingCacheDirty) {
        return drawingCacheFramebuffer.get();
    }
    if (boundingBoxMode) {
        drawingCacheFramebuffer->clearWithRgba(1.0f, 1.0f, 1.0f, 0.0f);
        drawThumbnailOfBoundingBox(this);
    } else {
        drawThumbnailOfWholeLayer(this);
    }
    isDrawingCacheDirty = false;
    drawingCacheMode = boundingBoxMode;
    if (redrawn != nullptr) {
        *redrawn = true;
    }
    return drawingCacheFramebuffer.get();
}

}  // namespace veskpaint
