#pragma once

#include <string>
#include <vector>

#include "brelo/gl/Shader.h"
#include "brelo/image/Color.h"

namespace brelo {

class BlendConfiguration;
class Texture;

class VertexPTShader : public Shader {
public:
    static constexpr int32_t kKind = 5;

    VertexPTShader();

    bool loadShader() override;
    std::string getShaderName() const override { return "VertexPTShader"; }
    // Also serves the alpha-only twin, whose layout is the same.
    static void setVertexAttributes(const Vector* positions, const Vector* texCoords,
                                    std::vector<VertexAttribute>& list);
    static void setBaseColorUniform(const Shader& shader, const Color& color, UniformVariableMap& map);
    void setBaseColorUniform(const Color& color, UniformVariableMap& map) const;
    // Draws texture (bound to unit 0 for the call) tinted by color under blend.
    void drawTexture(const BlendConfiguration& blend, int32_t mode, Texture* texture, const Vector* positions,
                     const Vector* texCoords, int32_t count, const Color& color);
};

}  // namespace brelo
