#pragma once

#include <string>

#include "brelo/gl/shader/BrushBaseShader.h"

namespace brelo {

// Dabs placed in perspective, with one tip sample per fragment.
class Brush3dShader : public BrushBaseShader {
public:
    explicit Brush3dShader(const ShaderId& id);

    std::string getShaderName() const override { return "Brush3dShader"; }
    void writeVertexSampleCoords(std::string& out) const override;
    void writeFragmentSource(std::string& out) const override;
};

}  // namespace brelo
