#include "brelo/sprite/TileTexture.h"

#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/sprite/SpriteDrawing.h"

namespace brelo {

namespace {

constexpr int32_t kTileRepeat = 6;
constexpr Color kTileWhite(255, 255, 255, 255);

}  // namespace

TileTexture::TileTexture(Texture* value) : texture(value) { calculateGeometry(); }

TileTexture::~TileTexture() = default;

void TileTexture::setWidth(float width, bool notify) {
    Component::setWidth(width, notify);
    calculateGeometry();
}

void TileTexture::setHeight(float height, bool notify) {
    Component::setHeight(height, notify);
    calculateGeometry();
}

void TileTexture::setSize(const Vector& value, bool notify) {
    Component::setSize(value, notify);
    calculateGeometry();
}

void TileTexture::setSize(float width, float height, bool notify) {
    Component::setSize(width, height, notify);
    calculateGeometry();
}

void TileTexture::calculateGeometry() {
    const float w = getWidth();
    const float h = getHeight();
    positions[0] = Vector(0.0f, h);
    positions[1] = Vector(w, h);
    positions[2] = Vector(0.0f, 0.0f);
    positions[3] = Vector(w, 0.0f);
    if (texture == nullptr) {
        return;
    }
    const float scale = GlState::getInstance()->getScreenScale();
    const auto textureWidth = static_cast<float>(texture->getWidth());
    const auto textureHeight = static_cast<float>(texture->getHeight());
    // An empty image repeats nowhere rather than infinitely often.
    const float u = textureWidth > 0.0f ? w / (textureWidth / scale) : 0.0f;
    const float v = textureHeight > 0.0f ? h / (textureHeight / scale) : 0.0f;
    texCoords[0] = Vector(0.0f, v);
    texCoords[1] = Vector(u, v);
    texCoords[2] = Vector(0.0f, 0.0f);
    texCoords[3] = Vector(u, 0.0f);
}

void TileTexture::drawCore() {
    if (!isVisible() || texture == nullptr) {
        return;
    }
    BlendScope blend(getSpriteBlendConfiguration(blendType));
    MatrixStackScope matrixScope;
    TextureScope textureScope(texture, 0, Texture::Sample);
    TextureParameterScope parameterScope(texture, TextureParameterMap(magFilter, minFilter, kTileRepeat, kTileRepeat));
    GlState* gl = GlState::getInstance();
    MatrixStack* stack = gl->getMatrixStack();
    stack->translate(getX(), getY());
    stack->rotate(getRotation());
    stack->translate(getPivotX(), getPivotY());
    if (vertexColors != nullptr) {
        // Given top-left, top-right, bottom-left, bottom-right; the strip starts at the bottom.
        const float alpha = getAlpha();
        const Color colors[4] = {multiplyAlpha(vertexColors[2], alpha), multiplyAlpha(vertexColors[3], alpha),
                                 multiplyAlpha(vertexColors[0], alpha), multiplyAlpha(vertexColors[1], alpha)};
        gl->drawTexturedVerticesWithColors(GlState::kModeTriangleStrip, positions, colors, texCoords, 4);
    } else {
        gl->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, positions, texCoords, 4,
                                          multiplyAlpha(kTileWhite, getAlpha()));
    }
}

}  // namespace brelo
