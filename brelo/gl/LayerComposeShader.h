#pragma once

#include <cstdint>

#include "brelo/gl/Shader.h"

namespace brelo {

struct BoxTexture;
struct Color;
class Texture;

// The program that composes a layer's pixels onto a destination with a blend mode. Mesh
// drawers draw through it; the class itself lives with the drawing shaders.
class LayerComposeShader : public Shader {
public:
    using Shader::Shader;

    virtual void drawArrays(int32_t mode, const Vector* positions, const BoxTexture& current,
                            const Vector* currentTexCoords, int32_t count, const Color& color, const Color& subColor,
                            Texture* destination, const Vector* destinationTexCoords, Texture* drawing,
                            const Vector* drawingTexCoords, const Color& drawingColor, const BoxTexture* selection,
                            const Vector* selectionTexCoords, Texture* temporary, const Vector* temporaryTexCoords,
                            float destinationAlpha) = 0;
};

}  // namespace brelo
