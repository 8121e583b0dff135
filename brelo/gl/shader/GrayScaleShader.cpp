#include "brelo/gl/shader/GrayScaleShader.h"

#include "brelo/gl/BlendConfiguration.h"
#include "brelo/gl/BlendScope.h"
#include "brelo/gl/Texture.h"
#include "brelo/gl/shader/ConversionDraw.h"
#include "brelo/gl/shader/VertexFormatSource.h"

namespace brelo {

GrayScaleShader::GrayScaleShader(const ShaderId& id) : TextureGrayScaleShader(id) {}

bool GrayScaleShader::loadShader() {
    std::string body;
    if ((getShaderId().getValue() & kUnpremultiplySource) != 0) {
        body = "  if (s.a != 0.0) { s.rgb /= s.a; }\n";
    }
    body += "  float g = dot(s.rgb, vec3(0.298912, 0.586611, 0.114478));\n";
    switch (getShaderId().getKind()) {
        case kFirstKind: body += "  gl_FragColor = vec4(1.0, 1.0, 1.0, g);\n"; break;
        case kFirstKind + 1: body += "  gl_FragColor = vec4(1.0, 1.0, 1.0, g * s.a);\n"; break;
        case kFirstKind + 2: body += "  gl_FragColor = vec4(1.0, 1.0, 1.0, 1.0 - g);\n"; break;
        default: body += "  gl_FragColor = vec4(1.0, 1.0, 1.0, (1.0 - g) * s.a);\n"; break;
    }
    return buildProgram(VertexFormatSource::buildVertexSource({"texCoord"}, false),
                        ConversionDraw::buildFlatFragment("", body), {"a_position", "a_texCoord"}, {"u_texture"});
}

void GrayScaleShader::drawArrays(const BlendConfiguration& blend, int32_t mode, Texture* texture,
                                 const Vector* positions, const Vector* texCoords, int32_t count, int32_t bindMode) {
    BlendScope blendScope(blend);
    ConversionDraw::drawFlat(*this, mode, positions, texture, texCoords, count, bindMode, false, false,
                             UniformVariableMap());
}

void GrayScaleShader::drawArrays(int32_t mode, Texture* texture, const Vector* positions, const Vector* texCoords,
                                 int32_t count) {
    ConversionDraw::drawFlat(*this, mode, positions, texture, texCoords, count, Texture::SampleKeepMipmap, false,
                             true, UniformVariableMap());
}

}  // namespace brelo
