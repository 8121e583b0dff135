#include "brelo/gl/shader/PlaceWhiteShader.h"

#include "brelo/gl/shader/ConversionDraw.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

PlaceWhiteShader::PlaceWhiteShader() : Shader(kKind) {}

bool PlaceWhiteShader::loadShader() {
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false),
                        ConversionDraw::buildFlatFragment("",
                                                          "  gl_FragColor = s.a == 0.0 ? vec4(1.0, 1.0, 1.0, 0.0) : vec4(clamp(s.rgb * s.a + (1.0 - s.a), 0.0, 1.0), s.a);\n"),
                        {"a_position", "a_texCoord"}, {"u_texture"});
}

}  // namespace brelo
