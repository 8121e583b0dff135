#pragma once

#include <cstdint>

#include "brelo/engine/Color.h"

namespace brelo {

class BlendConfiguration;
class Texture;
class TextureParameterMap;

// What the components of this folder share when they draw from a texture.

// The blending of a sprite-table blend type. Type 1 is the user interface's own
// configuration, so that inside a component's cache pass it accumulates alpha like every
// other interface drawing; the other types are the fixed presets.
BlendConfiguration getSpriteBlendConfiguration(int32_t blendType);

// The filters of a sprite clamped to its rectangle; a minification filter asking for
// mipmaps falls back to its plain form on a texture without them.
TextureParameterMap getSpriteParameterMap(const Texture* texture, int32_t magFilter, int32_t minFilter);

// The colour with its alpha byte multiplied by alpha (truncated, kept within 0..255).
Color multiplyAlpha(const Color& color, float alpha);

}  // namespace brelo
