#include "brelo/gl/shader/UnpremultiplyAlphaShader.h"

#include "brelo/gl/shader/ConversionDraw.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

UnpremultiplyAlphaShader::UnpremultiplyAlphaShader() : Shader(kKind) {}

bool UnpremultiplyAlphaShader::loadShader() {
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false),
                        ConversionDraw::buildFlatFragment("",
                                                          "  gl_FragColor = s.a == 0.0 ? vec4(1.0, 1.0, 1.0, 0.0) : vec4(s.rgb / s.a, s.a);\n"),
                        {"a_position", "a_texCoord"}, {"u_texture"});
}

}  // namespace brelo
