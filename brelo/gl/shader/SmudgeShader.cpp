#include "brelo/gl/shader/SmudgeShader.h"

#include <vector>

#include "brelo/geometry/CompatibilityFlags.h"
#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/TextureScope.h"
#include "brelo/gl/UniformVariablesScope.h"
#include "brelo/gl/VertexAttributeScope.h"
#include "brelo/gl/shader/DrawSetup.h"

namespace brelo {

SmudgeShader::SmudgeShader(const ShaderId& id)
    : Shader(id), preserveAlpha((id.getValue() & kPreserveAlpha) != 0) {}

bool SmudgeShader::loadShader() {
    const bool legacy = (CompatibilityFlags::getInstance().load() & CompatibilityFlags::kLegacy) != 0;
    const bool weightedMix = (getShaderId().getValue() & kAlphaWeightedMix) != 0;
    const std::string vertex =
        "#version 100\nuniform mat4 u_projection;\nuniform mat4 u_matrix;\nattribute vec2 a_position;\n"
        "attribute vec2 a_texCoord0;\nvarying vec2 v_texCoord0;\nvoid main() {\n"
        "  gl_Position = u_projection * u_matrix * vec4(a_position, 0.0, 1.0);\n  v_texCoord0 = a_texCoord0;\n}\n";
    std::string fragment = "#version 100\nprecision highp float;\nuniform sampler2D u_texture0;\nuniform vec2 u_dir;\n"
                           "varying vec2 v_texCoord0;\nvoid main() {\n  vec2 pos = v_texCoord0;\n";
    const std::string count = std::to_string(kSampleCount);
    if (legacy) {
        fragment += "  vec4 sum = vec4(0.0);\n  for (int i = 0; i < " + count +
                    "; i++) {\n    pos += u_dir;\n    sum += texture2D(u_texture0, pos);\n  }\n"
                    "  gl_FragColor = sum / " +
                    count + ".0;\n}\n";
    } else {
        fragment += "  vec4 avr = vec4(0.0);\n  float n = 0.0;\n  for (int i = 0; i < " + count +
                    "; i++) {\n    pos += u_dir;\n    vec4 c = texture2D(u_texture0, pos);\n    avr += c * c.a;\n"
                    "    n += c.a;\n  }\n";
        if (preserveAlpha) {
            fragment += "  vec4 texDst = texture2D(u_texture0, v_texCoord0);\n  if (n == 0.0) {\n"
                        "    gl_FragColor = texDst;\n  } else {\n    avr = avr / n;\n    avr.a = n / " +
                        count + ".0;\n";
            fragment += weightedMix ? "    gl_FragColor = vec4(mix(texDst.rgb, avr.rgb, avr.a), texDst.a);\n"
                                    : "    gl_FragColor = vec4(avr.rgb, texDst.a);\n";
            fragment += "  }\n}\n";
        } else {
            // Nothing to drag: transparent white rather than a division by zero.
            fragment += "  if (n == 0.0) {\n    gl_FragColor = vec4(1.0, 1.0, 1.0, 0.0);\n  } else {\n"
                        "    avr = avr / n;\n    avr.a = n / " +
                        count + ".0;\n    gl_FragColor = avr;\n  }\n}\n";
        }
    }
    return buildProgram(vertex, fragment, {"a_position", "a_texCoord0"}, {"u_texture0", "u_dir"});
}

void SmudgeShader::drawArrays(int32_t mode, const Vector* positions, Texture* source, const Vector* texCoords,
                              int32_t count, const Vector* direction) {
    ShaderScope shaderScope(this);
    BlendScope blendScope(BlendConfiguration::kEquationAdd, BlendConfiguration::kFactorOne,
                          BlendConfiguration::kFactorZero);
    UniformVariableMap uniforms = DrawSetup::transformUniforms(*this);
    VertexAttributeScope attributeScope(DrawSetup::texturedAttributes(positions, {texCoords}));
    setUniformVector(1, *direction, uniforms);
    setUniformTexture(0, 0, uniforms);
    TextureScope textureScope(source, 0, Texture::Sample);
    UniformVariablesScope uniformScope(std::move(uniforms));
    GlState::getInstance()->drawArrays(mode, count);
}

}  // namespace brelo
