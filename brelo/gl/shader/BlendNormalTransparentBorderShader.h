#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

class Texture;

// Puts a source over a destination; outside the source's texture rectangle the source
// counts as transparent.
class BlendNormalTransparentBorderShader : public Shader {
public:
    static constexpr int32_t kKind = 22;

    BlendNormalTransparentBorderShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "BlendNormalTransparentBorderShader"; }
    virtual void drawArrays(int32_t mode, const Vector* positions, Texture* destination,
                            const Vector* destinationTexCoords, Texture* source, const Vector* sourceTexCoords,
                            int32_t count);
};

}  // namespace brelo
