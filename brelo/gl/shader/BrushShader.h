#pragma once

#include <string>
#include <vector>

#include "brelo/gl/shader/BrushBaseShader.h"

namespace brelo {

// Flat dabs with one tip sample per fragment.
class BrushShader : public BrushBaseShader {
public:
    explicit BrushShader(const ShaderId& id);

    std::string getShaderName() const override { return "BrushShader"; }
    void writeVertexSampleCoords(std::string& out) const override;
    // The three arrays every variant reads: positions, tip coordinates and byte colours.
    void setVertexAttributes(const Vector* positions, const Vector* texCoords, const Color* colors,
                             std::vector<VertexAttribute>& list) const;
};

}  // namespace brelo
