#pragma once

#include <string>

#include "brelo/gl/Shader.h"

namespace brelo {

// The counting pass of the non-zero winding fill: front-facing fan triangles add one unit
// to red, back-facing ones to blue (kind 36 swaps the channels).
class WindingDrawShader : public Shader {
public:
    static constexpr int32_t kKind = 35;
    static constexpr int32_t kSwappedKind = 36;

    explicit WindingDrawShader(const ShaderId& id);

    bool loadShader() override;
    std::string getShaderName() const override { return "WindingDrawShader"; }
    void drawArrays(int32_t mode, const Vector* positions, int32_t count);
};

}  // namespace brelo
