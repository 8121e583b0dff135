#include "brelo/gl/UniformVariablesScope.h"

#include "brelo/gl/GlState.h"
#include "brelo/gl/ShaderManager.h"
#include "brelo/gl/ShaderScope.h"

namespace brelo {

UniformVariablesScope::UniformVariablesScope(UniformVariableMap&& variables) {
    ShaderScope* scope = GlState::getInstance()->getShaderManager()->getCurrentShaderScope();
    if (scope != nullptr) {
        scope->setUniformVariables(std::move(variables));
    }
}

}  // namespace brelo
