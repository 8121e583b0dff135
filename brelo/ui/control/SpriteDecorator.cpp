#include "brelo/ui/control/SpriteDecorator.h"

#include <cmath>

#include "brelo/component/UiBlendScope.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/SpriteManager.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"
#include "brelo/gl/TextureParameterScope.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/ui/control/Control.h"

namespace brelo {

SpriteDecorator::SpriteDecorator(int32_t spriteId) : sprite(SpriteManager::getInstance()->getSpriteInfo(spriteId)) {
    // An id missing from the table leaves a decorator that draws nothing.
    if (sprite == nullptr) {
        return;
    }
    size = Vector(sprite->width, sprite->height);
    if (sprite->texture == nullptr) {
        return;
    }
    const Vector pixels = sprite->texture->getSize();
    if (pixels.x <= 0.0f || pixels.y <= 0.0f) {
        return;
    }
    const float s = sprite->scale;
    const float left = s * sprite->x / pixels.x;
    const float top = s * sprite->y / pixels.y;
    const float right = s * (sprite->x + sprite->width) / pixels.x;
    const float bottom = s * (sprite->y + sprite->height) / pixels.y;
    texCoords = {Vector(left, top), Vector(right, top), Vector(left, bottom), Vector(right, bottom)};
}

void SpriteDecorator::setMargin(int side, float value) {
    if (side < 0 || side > 3 || value < 0.0f) {
        return;
    }
    margins[static_cast<size_t>(side)] = value;
}

void SpriteDecorator::placeOn(const Control& control) {
    const float width = control.getWidth();
    const float height = control.getHeight();
    const float centreX = (width - size.x) / 2.0f;
    const float centreY = (height - size.y) / 2.0f;
    const float right = width - size.x - margins[1];
    const float bottom = height - size.y - margins[2];
    switch (static_cast<LayoutAlignment>(positionType)) {
        case LayoutAlignment::Top:
            position = {centreX, margins[0]};
            break;
        case LayoutAlignment::Right:
            position = {right, centreY};
            break;
        case LayoutAlignment::Bottom:
            position = {centreX, bottom};
            break;
        case LayoutAlignment::Left:
            position = {margins[3], centreY};
            break;
        case LayoutAlignment::Center:
            position = {centreX, centreY};
            break;
        case LayoutAlignment::LeftTop:
            position = {margins[3], margins[0]};
            break;
        case LayoutAlignment::RightTop:
            position = {right, margins[0]};
            break;
        case LayoutAlignment::LeftBottom:
            position = {margins[3], bottom};
            break;
        case LayoutAlignment::RightBottom:
            position = {right, bottom};
            break;
        default:
            break;
    }
}

void SpriteDecorator::decorate(Control* control) {
    if (!isVisible || control == nullptr) {
        return;
    }
    placeOn(*control);
    vertices = {position, Vector(position.x + size.x, position.y), Vector(position.x, position.y + size.y),
                position + size};
    if (sprite == nullptr || sprite->texture == nullptr) {
        return;
    }
    BlendScope blend(UiBlendScope::getCurrentConfiguration());
    TextureScope textureScope(sprite->texture, 0, Texture::Sample);
    TextureParameterScope parameters(
        sprite->texture, TextureParameterMap(kMagFilterNearest, kMinFilterLinear, kWrapClampToEdge, kWrapClampToEdge));
    Color tint = color;
    tint.a = static_cast<uint8_t>(std::trunc(control->getAlpha() * 255.0f));
    GlState::getInstance()->drawTexturedVerticesWithColor(GlState::kModeTriangleStrip, vertices.data(),
                                                          texCoords.data(), 4, tint);
}

}  // namespace brelo
