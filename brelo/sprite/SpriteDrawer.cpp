#include "brelo/sprite/SpriteDrawer.h"

#include <algorithm>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureManager.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/sprite/Sprite.h"
#include "brelo/sprite/SpriteDrawing.h"

namespace brelo {

namespace {

constexpr Color kDrawerWhite(255, 255, 255, 255);
constexpr int32_t kDrawerNearest = 0;

}  // namespace

SpriteDrawer::SpriteDrawer(int32_t id) : textureId(id) {}

SpriteDrawer::~SpriteDrawer() = default;

void SpriteDrawer::addSprite(std::unique_ptr<Sprite> sprite) {
    sprites.push_back(std::move(sprite));
    positions.resize(sprites.size() * kVerticesPerSprite);
    texCoords.resize(sprites.size() * kVerticesPerSprite);
    calculateSlot(sprites.size() - 1);
}

void SpriteDrawer::replaceSprite(int32_t index, std::unique_ptr<Sprite> sprite) {
    sprites.at(static_cast<size_t>(index)) = std::move(sprite);
    calculateSlot(static_cast<size_t>(index));
}

void SpriteDrawer::removeLastSprite() {
    if (sprites.empty()) {
        return;
    }
    sprites.pop_back();
    positions.resize(sprites.size() * kVerticesPerSprite);
    texCoords.resize(sprites.size() * kVerticesPerSprite);
}

void SpriteDrawer::setSpriteVisible(int32_t index, bool visible) {
    Sprite* sprite = sprites.at(static_cast<size_t>(index)).get();
    if (sprite == nullptr || sprite->isVisible() == visible) {
        return;
    }
    sprite->setVisible(visible, true);
    calculateSlot(static_cast<size_t>(index));
}

void SpriteDrawer::updateSprite(int32_t index) {
    if (index >= 0 && static_cast<size_t>(index) < sprites.size()) {
        calculateSlot(static_cast<size_t>(index));
    }
}

void SpriteDrawer::calculateVertices() {
    for (size_t i = 0; i < sprites.size(); ++i) {
        calculateSlot(i);
    }
    needsCalculation = false;
}

void SpriteDrawer::calculateSlot(size_t index) {
    Vector* slotPositions = positions.data() + index * kVerticesPerSprite;
    Vector* slotCoords = texCoords.data() + index * kVerticesPerSprite;
    const Sprite* sprite = sprites[index].get();
    if (sprite == nullptr || !sprite->hasTexCoords() || !sprite->isVisible()) {
        std::fill(slotPositions, slotPositions + kVerticesPerSprite, Vector());
        std::fill(slotCoords, slotCoords + kVerticesPerSprite, Vector());
        return;
    }
    const float x = sprite->getX();
    const float y = sprite->getY();
    const float w = sprite->getWidth();
    const float h = sprite->getHeight();
    const SpriteTexCoords& c = sprite->getTexCoords();
    // Each quad repeats its first and last vertex so that consecutive quads in the one
    // strip are joined by degenerate triangles.
    const Vector quad[kVerticesPerSprite] = {{x, y}, {x, y}, {x + w, y}, {x, y + h}, {x + w, y + h}, {x + w, y + h}};
    const Vector coords[kVerticesPerSprite] = {{c.left, c.bottom}, {c.left, c.bottom}, {c.right, c.bottom},
                                               {c.left, c.top},     {c.right, c.top},   {c.right, c.top}};
    std::copy(quad, quad + kVerticesPerSprite, slotPositions);
    std::copy(coords, coords + kVerticesPerSprite, slotCoords);
}

void SpriteDrawer::clear() {
    sprites.clear();
    positions.clear();
    texCoords.clear();
}

Sprite* SpriteDrawer::getSprite(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= sprites.size()) {
        return nullptr;
    }
    return sprites[static_cast<size_t>(index)].get();
}

Vector SpriteDrawer::getSpriteDisplaySize(int32_t index) const {
    const Sprite* sprite = getSprite(index);
    if (sprite == nullptr) {
        return {};
    }
    const float factor = GlState::getInstance()->getScreenScale() * displayScale;
    const Vector size = sprite->getSpriteSize();
    return {size.x * factor, size.y * factor};
}

void SpriteDrawer::setAlpha(float alpha) {
    for (const std::unique_ptr<Sprite>& sprite : sprites) {
        if (sprite) {
            sprite->setAlpha(alpha);
        }
    }
}

void SpriteDrawer::setColor(const Color& color) {
    for (const std::unique_ptr<Sprite>& sprite : sprites) {
        if (sprite) {
            sprite->setColor(color);
        }
    }
}

void SpriteDrawer::setView(ComponentView* view) {
    for (const std::unique_ptr<Sprite>& sprite : sprites) {
        if (sprite) {
            sprite->setView(view);
        }
    }
}

void SpriteDrawer::draw() {
    if (sprites.empty()) {
        return;
    }
    if (needsCalculation) {
        calculateVertices();
    }
    const Sprite* first = nullptr;
    for (const std::unique_ptr<Sprite>& sprite : sprites) {
        if (sprite && sprite->getSpriteId() != Sprite::kNoSprite) {
            first = sprite.get();
            break;
        }
    }
    GlState* gl = GlState::getInstance();
    Texture* texture = gl->getTextureManager()->getTexture(textureId);
    if (texture == nullptr) {
        return;
    }
    const int32_t blendType = first != nullptr ? first->getBlendType() : 0;
    const int32_t magFilter = first != nullptr ? first->getMagFilter() : kDrawerNearest;
    const int32_t minFilter = first != nullptr ? first->getMinFilter() : kDrawerNearest;
    // The sprites' own alpha reaches the batch as it reaches a single sprite: through the
    // effective colours, or as the alpha of white.
    Color color = kDrawerWhite;
    if (first != nullptr) {
        const Color* colors = first->getEffectiveColors();
        color = colors != nullptr ? colors[0] : multiplyAlpha(kDrawerWhite, first->getAlpha());
    }
    BlendScope blend(getSpriteBlendConfiguration(blendType));
    TextureScope textureScope(texture, 0, Texture::Sample);
    TextureParameterScope parameterScope(texture, getSpriteParameterMap(texture, magFilter, minFilter));
    gl->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, positions.data(), texCoords.data(),
                                      static_cast<int32_t>(positions.size()), color);
}

}  // namespace brelo
