#pragma once

#include <string>

#include "brelo/gl/shader/BrushBaseShader.h"

namespace brelo {

// Antialiased dabs: the tip is sampled 16 times per fragment on a 4 x 4 sub-pixel grid.
class Ms16BrushShader : public BrushBaseShader {
public:
    explicit Ms16BrushShader(const ShaderId& id);

    std::string getShaderName() const override { return "Ms16BrushShader"; }
    void writeVertexSampleCoords(std::string& out) const override;
    void writeSampleFilters(std::string& out) const override;
    void writeColorSamples(std::string& out) const override;
    void writeAlphaSamples(std::string& out) const override;
};

}  // namespace brelo
