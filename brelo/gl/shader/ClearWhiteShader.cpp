#include "brelo/gl/shader/ClearWhiteShader.h"

#include "brelo/gl/Texture.h"
#include "brelo/gl/shader/ConversionDraw.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

ClearWhiteShader::ClearWhiteShader() : Shader(kKind) {}

bool ClearWhiteShader::loadShader() {
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false),
                        ConversionDraw::buildFlatFragment("",
                                                          "  float m = min(min(s.r, s.g), s.b);\n"
        "  if (s.a <= 0.0) { gl_FragColor = s; }\n"
        "  else if (int(m) == 1) { gl_FragColor = vec4(1.0, 1.0, 1.0, 0.0); }\n"
        "  else { gl_FragColor = vec4((s.rgb - m) / (1.0 - m), s.a - m * s.a / 1.0); }\n"),
                        {"a_position", "a_texCoord"}, {"u_texture"});
}

void ClearWhiteShader::drawArrays(int32_t mode, Texture* texture, const Vector* positions, const Vector* texCoords, int32_t count) {
    ConversionDraw::drawFlat(*this, mode, positions, texture, texCoords, count, Texture::SampleKeepMipmap, false,
                             true, UniformVariableMap());
}

}  // namespace brelo
