#pragma once

#include <memory>

#include "brelo/gl/UniformValue.h"

namespace brelo {

class Shader;
class UniformVariablesScopeInner;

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
    std::unique_ptr<UniformVariablesScopeInner> uniforms;
};

}  // namespace brelo
