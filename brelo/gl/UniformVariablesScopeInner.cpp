#include "brelo/gl/UniformVariablesScopeInner.h"

#include "brelo/gl/GlState.h"

namespace brelo {

UniformVariablesScopeInner::UniformVariablesScopeInner(UniformVariableMap&& variables) {
    GlState* state = GlState::getInstance();
    for (const auto& [location, value] : variables) {
        state->applyUniform(location, value);
    }
    // The scope keeps no values of its own: the stack holds them.
    state->pushUniformValues(std::move(variables));
}

UniformVariablesScopeInner::~UniformVariablesScopeInner() {
    GlState* state = GlState::getInstance();
    const UniformVariableMap below = state->popUniformValues();
    for (const auto& [location, value] : below) {
        state->applyUniform(location, value);
    }
}

}  // namespace brelo
