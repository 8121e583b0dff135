#include "brelo/gl/ShaderScope.h"

#include "brelo/engine/Exception.h"
#include "brelo/gl/GlState.h"
#include "brelo/gl/Shader.h"
#include "brelo/gl/ShaderManager.h"

namespace brelo {

ShaderScope::ShaderScope(Shader* shader) {
    shader->useProgram();
    ShaderManager* manager = GlState::getInstance()->getShaderManager();
    previousShader = manager->setCurrentShader(shader);
    previousScope = manager->setCurrentShaderScope(this);
}

ShaderScope::~ShaderScope() {
    if (previousShader != nullptr) {
        try {
            previousShader->useProgram();
        } catch (const Exception&) {
            // A shader that was current has loaded before, so this only rebinds; a
            // destructor has no caller to report to anyway.
        }
    }
    ShaderManager* manager = GlState::getInstance()->getShaderManager();
    manager->setCurrentShader(previousShader);
    manager->setCurrentShaderScope(previousScope);
    uniforms.reset();
}

void ShaderScope::setUniformVariables(UniformVariableMap&& variables) {
    uniforms.reset();
    uniforms.emplace(std::move(variables));
}

}  // namespace brelo
