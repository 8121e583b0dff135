#pragma once

#include <string>
#include <vector>

#include "brelo/gl/Shader.h"
#include "brelo/image/Color.h"

namespace brelo {

class VertexPCShader : public Shader {
public:
    static constexpr int32_t kKind = 4;

    VertexPCShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "VertexPCShader"; }
    void setVertexAttributes(const Vector* positions, const Color* colors, std::vector<VertexAttribute>& list) const;
};

}  // namespace brelo
