#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

// Divides premultiplied colour by its alpha; the layer code draws it through ConvertShader::drawArrays.
class UnpremultiplyAlphaShader : public Shader {
public:
    static constexpr int32_t kKind = 55;

    UnpremultiplyAlphaShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "UnpremultiplyAlphaShader"; }
};

}  // namespace brelo
