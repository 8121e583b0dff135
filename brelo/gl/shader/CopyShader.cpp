#include "brelo/gl/shader/CopyShader.h"

#include "brelo/gl/Texture.h"
#include "brelo/gl/shader/ConversionDraw.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

CopyShader::CopyShader() : Shader(kKind) {}

bool CopyShader::loadShader() {
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false),
                        ConversionDraw::buildFlatFragment("",
                                                          "  gl_FragColor = s;\n"),
                        {"a_position", "a_texCoord"}, {"u_texture"});
}

void CopyShader::drawArrays(int32_t mode, const Vector* positions, Texture* texture, const Vector* texCoords, int32_t count) {
    ConversionDraw::drawFlat(*this, mode, positions, texture, texCoords, count, Texture::Sample, true,
                             true, UniformVariableMap());
}

}  // namespace brelo
