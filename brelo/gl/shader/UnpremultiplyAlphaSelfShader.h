#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

// Unpremultiplies the target in place through framebuffer fetch; usable only where the
// renderer offers it.
class UnpremultiplyAlphaSelfShader : public Shader {
public:
    static constexpr int32_t kKind = 56;

    UnpremultiplyAlphaSelfShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "UnpremultiplyAlphaSelfShader"; }
    void drawArrays(int32_t mode, const Vector* positions, int32_t count);
};

}  // namespace brelo
