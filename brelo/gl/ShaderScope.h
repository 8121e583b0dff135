#pragma once

#include <optional>

#include "brelo/gl/UniformValue.h"
#include "brelo/gl/UniformVariablesScopeInner.h"

namespace brelo {

class Shader;

// Makes a shader the current program for a block (building it on first use) and puts
// the previous program and its uniform values back at the end.
class ShaderScope {
public:
    explicit ShaderScope(Shader* shader);
    ShaderScope(const ShaderScope&) = delete;
    ShaderScope& operator=(const ShaderScope&) = delete;
    virtual ~ShaderScope();

    // Replaces the uniform set this scope keeps in force.
    void setUniformVariables(UniformVariableMap&& variables);

    Shader* getPreviousShader() const { return previousShader; }
    ShaderScope* getPreviousScope() const { return previousScope; }

private:
    Shader* previousShader = nullptr;
    ShaderScope* previousScope = nullptr;
    // Held in place: a draw opens one scope per call, and an allocation each time shows.
    std::optional<UniformVariablesScopeInner> uniforms;
};

}  // namespace brelo
