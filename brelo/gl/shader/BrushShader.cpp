#include "brelo/gl/shader/BrushShader.h"

namespace brelo {

BrushShader::BrushShader(const ShaderId& id) : BrushBaseShader(id) {}

void BrushShader::writeVertexSampleCoords(std::string&) const {}

void BrushShader::setVertexAttributes(const Vector* positions, const Vector* texCoords, const Color* colors,
                                      std::vector<VertexAttribute>& list) const {
    addVertexAttribute(0, positions, list);
    addVertexAttribute(1, texCoords, list);
    addVertexAttribute(2, colors, list);
}

}  // namespace brelo
