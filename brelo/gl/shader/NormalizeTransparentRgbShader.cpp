#include "brelo/gl/shader/NormalizeTransparentRgbShader.h"

#include "brelo/gl/Texture.h"
#include "brelo/gl/shader/ConversionDraw.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

NormalizeTransparentRgbShader::NormalizeTransparentRgbShader() : Shader(kKind) {}

bool NormalizeTransparentRgbShader::loadShader() {
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false),
                        ConversionDraw::buildFlatFragment("",
                                                          "  gl_FragColor = s.a == 0.0 ? vec4(1.0, 1.0, 1.0, 0.0) : s;\n"),
                        {"a_position", "a_texCoord"}, {"u_texture"});
}

void NormalizeTransparentRgbShader::drawArrays(int32_t mode, const Vector* positions, Texture* texture, const Vector* texCoords, int32_t count) {
    ConversionDraw::drawFlat(*this, mode, positions, texture, texCoords, count, Texture::SampleKeepMipmap, true,
                             true, UniformVariableMap());
}

}  // namespace brelo
