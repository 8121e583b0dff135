#pragma once

#include <initializer_list>
#include <vector>

#include "brelo/gl/UniformValue.h"
#include "brelo/gl/VertexAttribute.h"

namespace brelo {

class Shader;
class Vector;

// The set-up steps that nearly every draw of the drawing programs repeats.
class DrawSetup {
public:
    // A fresh uniform map holding the shader's projection and model matrices.
    static UniformVariableMap transformUniforms(const Shader& shader);
    // The position array at location 0, then each coordinate array at the next location.
    static std::vector<VertexAttribute> texturedAttributes(const Vector* positions,
                                                           std::initializer_list<const Vector*> coordinates);
};

}  // namespace brelo
