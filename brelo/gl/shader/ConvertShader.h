#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

// Kind 1: the union of red with blue and of green with alpha; kind 2: opaque black exactly
// where the source is fully transparent.
class ConvertShader : public Shader {
public:
    static constexpr int32_t kUnionKind = 1;
    static constexpr int32_t kTransparentMarkKind = 2;

    explicit ConvertShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "ConvertShader"; }
    // Draws any flat program ("a_position", "a_texCoord") under the caller's blend; the
    // caller binds the source on unit 0.
    static void drawArrays(Shader* shader, int32_t mode, const Vector* positions, const Vector* texCoords,
                           int32_t count);
};

}  // namespace brelo
