#pragma once

#include <cstdint>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// The program that turns a texture into grey levels with blending off. Textures convert
// through it; the class itself lives with the drawing shaders.
class TextureGrayScaleShader : public Shader {
public:
    using Shader::Shader;

    virtual void drawArrays(int32_t mode, Texture* texture, const Vector* positions, const Vector* texCoords,
                            int32_t count) = 0;
};

}  // namespace brelo
