#include "brelo/gl/shader/UnplaceWhiteShader.h"

#include "brelo/gl/shader/ConversionDraw.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

UnplaceWhiteShader::UnplaceWhiteShader() : Shader(kKind) {}

bool UnplaceWhiteShader::loadShader() {
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false),
                        ConversionDraw::buildFlatFragment("",
                                                          "  gl_FragColor = s.a == 0.0 ? vec4(1.0, 1.0, 1.0, 0.0) : vec4(clamp((s.rgb - (1.0 - s.a)) / s.a, 0.0, 1.0), s.a);\n"),
                        {"a_position", "a_texCoord"}, {"u_texture"});
}

}  // namespace brelo
