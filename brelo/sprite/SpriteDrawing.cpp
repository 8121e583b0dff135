#include "brelo/sprite/SpriteDrawing.h"

#include <cmath>

#include "brelo/component/UiBlendScope.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureParameterMap.h"

namespace brelo {

namespace {

constexpr int32_t kUiBlendType = 1;
constexpr int32_t kClampToEdge = 7;

}  // namespace

BlendConfiguration getSpriteBlendConfiguration(int32_t blendType) {
    if (blendType == kUiBlendType) {
        return UiBlendScope::getCurrentConfiguration();
    }
    return BlendConfiguration::createForType(blendType);
}

TextureParameterMap getSpriteParameterMap(const Texture* texture, int32_t magFilter, int32_t minFilter) {
    if (texture != nullptr && !texture->hasFlag(Texture::UseMipmap)) {
        minFilter = GlState::mapMipmapFilterValue(minFilter);
    }
    return TextureParameterMap(magFilter, minFilter, kClampToEdge, kClampToEdge);
}

Color multiplyAlpha(const Color& color, float alpha) {
    const double scaled = std::trunc(static_cast<double>(color.a) * static_cast<double>(alpha));
    const double clamped = scaled > 255.0 ? 255.0 : (scaled > 0.0 ? scaled : 0.0);
    return Color(color.r, color.g, color.b, static_cast<uint8_t>(clamped));
}

}  // namespace brelo
