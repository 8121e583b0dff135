#pragma once

#include <string>

#include "brelo/gl/shader/BrushBaseShader.h"

namespace brelo {

// Antialiased dabs: the tip is sampled 4 times per fragment on a 2 x 2 sub-pixel grid.
class Ms4BrushShader : public BrushBaseShader {
public:
    explicit Ms4BrushShader(const ShaderId& id);

    std::string getShaderName() const override { return "Ms4BrushShader"; }
    void writeVertexSampleCoords(std::string& out) const override;
    void writeSampleFilters(std::string& out) const override;
    void writeColorSamples(std::string& out) const override;
    void writeAlphaSamples(std::string& out) const override;
};

}  // namespace brelo
