#pragma once

#include <string>
#include <vector>

#include "brelo/gl/Shader.h"
#include "brelo/image/Color.h"

namespace brelo {

class VertexPCTShader : public Shader {
public:
    static constexpr int32_t kKind = 7;

    VertexPCTShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "VertexPCTShader"; }
    virtual void setVertexAttributes(const Vector* positions, const Vector* texCoords, const Color* colors,
                                     std::vector<VertexAttribute>& list);
};

}  // namespace brelo
