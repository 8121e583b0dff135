#pragma once

#include "brelo/gl/UniformValue.h"

namespace brelo {

// Hands the uniform values of one draw to the current shader scope, which keeps them in
// force until it ends. Without a shader scope the values have nowhere to go and are dropped.
class UniformVariablesScope {
public:
    explicit UniformVariablesScope(UniformVariableMap&& variables);
    UniformVariablesScope(const UniformVariablesScope&) = delete;
    UniformVariablesScope& operator=(const UniformVariablesScope&) = delete;
    virtual ~UniformVariablesScope() = default;
};

}  // namespace brelo
