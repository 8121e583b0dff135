#include "brelo/gl/shader/Brush3dShader.h"

namespace brelo {

Brush3dShader::Brush3dShader(const ShaderId& id) : BrushBaseShader(id) {}

void Brush3dShader::writeVertexSampleCoords(std::string&) const {}

void Brush3dShader::writeFragmentSource(std::string& out) const { BrushBaseShader::writeFragmentSource(out); }

}  // namespace brelo
