#pragma once

#include <cstdint>

#include "brelo/gl/Shader.h"

namespace brelo {

struct Color;
class Texture;

// The program that puts a tinted source texture over a destination texture. Textures
// compose overlays through it; the class itself lives with the drawing shaders.
class TextureOverlayShader : public Shader {
public:
    using Shader::Shader;

    // Always reads the destination from its texture.
    virtual void drawOverlay(int32_t mode, const Vector* positions, Texture* destination,
                             const Vector* destinationTexCoords, Texture* source, const Vector* sourceTexCoords,
                             int32_t count, const Color& color) = 0;
};

}  // namespace brelo
