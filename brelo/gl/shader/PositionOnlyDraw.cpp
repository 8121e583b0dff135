#include "brelo/gl/shader/PositionOnlyDraw.h"

#include <vector>

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Shader.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"

namespace brelo {

void PositionOnlyDraw::draw(Shader& shader, const BlendConfiguration& blend, int32_t mode, const Vector* positions,
                            int32_t count) {
    ShaderScope shaderScope(&shader);
    BlendScope blendScope(blend);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(shader);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {}));
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
