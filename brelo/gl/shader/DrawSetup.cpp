#include "brelo/gl/shader/DrawSetup.h"

#include "brelo/gl/Shader.h"

namespace brelo {

UniformVariableMap DrawSetup::transformUniforms(const Shader& shader) {
    UniformVariableMap uniforms;
    shader.setProjectionUniform(uniforms);
    shader.setMatrixUniform(uniforms);
    return uniforms;
}

std::vector<VertexAttribute> DrawSetup::texturedAttributes(const Vector* positions,
                                                           std::initializer_list<const Vector*> coordinates) {
    std::vector<VertexAttribute> attributes;
    Shader::addVertexAttribute(0, positions, attributes, true);
    int32_t location = 1;
    for (const Vector* array : coordinates) {
        Shader::addVertexAttribute(location++, array, attributes);
    }
    return attributes;
}

}  // namespace brelo
