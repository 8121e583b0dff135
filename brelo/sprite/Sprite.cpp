#include "brelo/sprite/Sprite.h"

#include <algorithm>

#include "brelo/geometry/MatrixStack.h"
#include "brelo/geometry/MatrixStackScope.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/sprite/SpriteDrawing.h"

namespace brelo {

namespace {

constexpr Color kOpaqueWhite(255, 255, 255, 255);
// The colour an effective colour array holds before it is first computed.
constexpr Color kUnsetEffectiveColor(0, 0, 0, 255);
// Vertex colours are given top-left, top-right, bottom-left, bottom-right.
constexpr size_t kTopLeft = 0;
constexpr size_t kTopRight = 1;
constexpr size_t kBottomLeft = 2;
constexpr size_t kBottomRight = 3;

}  // namespace

SpriteTexCoords SpriteTexCoords::of(const SpriteInfo& info) {
    SpriteTexCoords coords;
    if (info.texture == nullptr) {
        return coords;
    }
    const auto width = static_cast<float>(info.texture->getWidth());
    const auto height = static_cast<float>(info.texture->getHeight());
    if (width > 0.0f) {
        coords.left = info.scale * info.x / width;
        coords.right = info.scale * (info.x + info.width) / width;
    }
    if (height > 0.0f) {
        coords.top = info.scale * info.y / height;
        coords.bottom = info.scale * (info.y + info.height) / height;
    }
    return coords;
}

Sprite::Sprite() = default;

Sprite::Sprite(int32_t id) {
    const SpriteInfo* info = SpriteManager::getInstance()->getSpriteInfo(id);
    if (info == nullptr) {
        return;
    }
    spriteId = id;
    takeEntry(*info);
    setSize(info->width, info->height, false);
}

Sprite::~Sprite() = default;

void Sprite::takeEntry(const SpriteInfo& info) {
    texture = info.texture;
    blendType = info.blendType;
    magFilter = info.magFilter;
    minFilter = info.minFilter;
    texCoords = SpriteTexCoords::of(info);
    texCoordsSet = true;
}

void Sprite::setSpriteId(int32_t id) {
    if (id == spriteId) {
        return;
    }
    const SpriteInfo* info = SpriteManager::getInstance()->getSpriteInfo(id);
    if (info == nullptr) {
        spriteId = kNoSprite;
        return;
    }
    spriteId = id;
    takeEntry(*info);
}

Vector Sprite::getSpriteSize() const { return SpriteManager::getInstance()->getSpriteSize(spriteId); }

void Sprite::setColor(const Color& color) {
    baseColors = std::make_unique<std::array<Color, 4>>();
    baseColors->fill(color);
    effectiveColors = std::make_unique<std::array<Color, 4>>();
    effectiveColors->fill(color);
    if (getAlpha() != 1.0f) {
        updateEffectiveColors();
    }
}

void Sprite::setVertexColors(const Color* colors) {
    if (colors == nullptr) {
        baseColors.reset();
        effectiveColors.reset();
        return;
    }
    if (!baseColors) {
        baseColors = std::make_unique<std::array<Color, 4>>();
    }
    std::copy(colors, colors + 4, baseColors->begin());
    if (!effectiveColors) {
        effectiveColors = std::make_unique<std::array<Color, 4>>();
        effectiveColors->fill(kUnsetEffectiveColor);
    }
    *effectiveColors = *baseColors;
    if (getAlpha() != 1.0f) {
        updateEffectiveColors();
    }
}

void Sprite::setAlpha(float value) {
    const float old = getAlpha();
    Component::setAlpha(value);
    if (old != value && (old != 1.0f || value != 1.0f)) {
        updateEffectiveColors();
    }
}

void Sprite::updateEffectiveColors() {
    if (!baseColors || !effectiveColors) {
        return;
    }
    for (size_t i = 0; i < baseColors->size(); ++i) {
        (*effectiveColors)[i] = multiplyAlpha((*baseColors)[i], getAlpha());
    }
}

void Sprite::drawCore() {
    if (spriteId == kNoSprite || texture == nullptr || !isVisible()) {
        return;
    }
    BlendScope blend(getSpriteBlendConfiguration(blendType));
    TextureScope textureScope(texture, 0, Texture::Sample);
    TextureParameterScope parameterScope(texture, getSpriteParameterMap(texture, magFilter, minFilter));
    MatrixStackScope matrixScope;
    GlState* gl = GlState::getInstance();
    MatrixStack* stack = gl->getMatrixStack();
    stack->translate(getX(), getY());
    stack->rotate(getRotation());
    stack->translate(getPivotX(), getPivotY());
    stack->scale(getWidth(), getHeight());
    const Vector positions[4] = {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}};
    const Vector coords[4] = {{texCoords.left, texCoords.bottom},
                              {texCoords.right, texCoords.bottom},
                              {texCoords.left, texCoords.top},
                              {texCoords.right, texCoords.top}};
    if (effectiveColors) {
        const std::array<Color, 4>& c = *effectiveColors;
        const Color colors[4] = {c[kBottomLeft], c[kBottomRight], c[kTopLeft], c[kTopRight]};
        gl->drawTexturedVerticesWithColors(GlState::kModeTriangleStrip, positions, colors, coords, 4);
    } else {
        gl->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, positions, coords, 4,
                                          multiplyAlpha(kOpaqueWhite, getAlpha()));
    }
}

}  // namespace brelo
