#include "brelo/gl/shader/ConvertShader.h"

#include <vector>

#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/ConversionDraw.h"
#include "brelo/gl/shader/DrawSetup.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

ConvertShader::ConvertShader(const ShaderId& id) : Shader(id) {}

bool ConvertShader::loadShader() {
    const std::string body =
        getShaderId().getKind() == kUnionKind
            ? "  gl_FragColor = vec4(1.0 - (1.0 - s.r) * (1.0 - s.b), 1.0 - (1.0 - s.g) * (1.0 - s.a), 0.0, 0.0);\n"
            : "  gl_FragColor = s.a == 0.0 ? vec4(0.0, 0.0, 0.0, 1.0) : vec4(0.0);\n";
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false),
                        ConversionDraw::buildFlatFragment("", body), {"a_position", "a_texCoord"}, {"u_texture"});
}

void ConvertShader::drawArrays(Shader* shader, int32_t mode, const Vector* positions, const Vector* texCoords,
                               int32_t count) {
    ShaderScope shaderScope(shader);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*shader);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {texCoords}));
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
