#include "veskpaint/widget/SeparatorBar.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "brelo/animation/MoveAnimation.h"
#include "brelo/component/AnimationManager.h"
#include "brelo/component/UiBlendScope.h"
#include "brelo/engine/Color.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/input/PointerPosition.h"

namespace veskpaint {

using brelo::Vector;

SeparatorBar::SeparatorBar() {
    setSize(2.0f * margin + stripWidth, getHeight(), false);
    brelo::SpriteInfo* sprite = brelo::SpriteManager::getInstance()->getSpriteInfo(kStripSprite);
    if (sprite == nullptr || sprite->texture == nullptr) {
        return;
    }
    texture = sprite->texture;
    const Vector textureSize = texture->getSize();
    if (textureSize.x <= 0.0f || textureSize.y <= 0.0f) {
        texture = nullptr;
        return;
    }
    // The sprite's middle row stretched over the whole height.
    const float s = sprite->scale;
    const float u0 = sprite->x * s / textureSize.x;
    const float u1 = (sprite->x + sprite->width) * s / textureSize.x;
    const float v = (sprite->y + sprite->height * 0.5f) * s / textureSize.y;
    texCoords = {Vector(u0, v), Vector(u1, v), Vector(u0, v), Vector(u1, v)};
}

SeparatorBar::~SeparatorBar() = default;

float SeparatorBar::clampX(float x) const {
    const float reach = stripWidth * kReachFactor + margin;
    if (leftBound >= 0.0f) {
        x = std::max(x, leftBound - reach);
    }
    if (rightBound >= 0.0f) {
        x = std::min(x, rightBound - getWidth() + reach);
    }
    return x;
}

void SeparatorBar::setMargin(float value) {
    const float oldX = getX();
    const float oldWidth = getWidth();
    setSize(2.0f * value + stripWidth, getHeight(), true);
    margin = value;
    Control::setX(clampX(oldX + oldWidth * 0.5f - stripWidth * 0.5f - value), true);
}

void SeparatorBar::setX(float x, bool notify) {
    const float clamped = clampX(x);
    if (clamped < 0.0f || clamped + getWidth() > rightBound) {
        if (margin < kMarginThreshold) {
            setMargin(kEdgeMargin);
            return;
        }
    } else if (margin > kMarginThreshold) {
        setMargin(kInnerMargin);
        return;
    }
    Control::setX(clamped, notify);
}

void SeparatorBar::centreOn(const brelo::PointerPosition& position) {
    setX(getX() + position.position.x - getWidth() * 0.5f, true);
}

void SeparatorBar::onTap(const brelo::PointerPosition& position, double time) { centreOn(position); }

void SeparatorBar::handleTouchMoved(const brelo::PointerPosition& position, double time) { centreOn(position); }

void SeparatorBar::moveToOppositeSide() {
    setMargin(kEdgeMargin);
    const float centre = getX() + getWidth() * 0.5f;
    const float middle = (leftBound + rightBound) * 0.5f;
    const float reach = stripWidth * kReachFactor;
    const float target =
        centre >= middle ? leftBound - (reach + margin) : rightBound - getWidth() + margin + reach;
    brelo::AnimationManager* manager = getAnimationManager();
    if (manager == nullptr) {
        return;
    }
    auto move = std::make_unique<brelo::MoveAnimation>(getWeak<brelo::Component>(),
                                                       std::fabs(target - getX()) * kSecondsPerPoint);
    move->startPosition = getPosition();
    move->endPosition = Vector(target, getY());
    manager->startAnimation(std::move(move));
}

void SeparatorBar::drawContent() {
    vertices = {Vector(margin, 0.0f), Vector(getWidth() - margin, 0.0f), Vector(margin, getHeight()),
                Vector(getWidth() - margin, getHeight())};
    if (texture == nullptr) {
        return;
    }
    brelo::BlendScope blend(brelo::UiBlendScope::getCurrentConfiguration());
    brelo::TextureScope textureScope(texture, 0, brelo::Texture::Sample);
    brelo::Color white(255, 255, 255, static_cast<uint8_t>(std::trunc(getAlpha() * 255.0f)));
    brelo::GlState::getInstance()->drawTexturedVerticesWithColor(brelo::GlState::kModeTriangleStrip, vertices.data(),
                                                                 texCoords.data(), 4, white);
}

}  // namespace veskpaint
