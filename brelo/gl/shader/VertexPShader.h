#pragma once

#include <string>
#include <vector>

#include "brelo/gl/Shader.h"
#include "brelo/image/Color.h"

namespace brelo {

class VertexPShader : public Shader {
public:
    static constexpr int32_t kKind = 3;

    VertexPShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "VertexPShader"; }
    void setVertexAttributes(const Vector* positions, std::vector<VertexAttribute>& list) const;
    void setBaseColorUniform(const Color& color, UniformVariableMap& map) const;
};

}  // namespace brelo
