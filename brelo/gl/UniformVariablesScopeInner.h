#pragma once

#include "brelo/gl/UniformValue.h"

namespace brelo {

// Applies uniform values and, at its end, re-applies the set beneath it. Values that only
// this set had keep their value in GL: the program has no earlier value to go back to.
class UniformVariablesScopeInner {
public:
    explicit UniformVariablesScopeInner(UniformVariableMap&& variables);
    UniformVariablesScopeInner(const UniformVariablesScopeInner&) = delete;
    UniformVariablesScopeInner& operator=(const UniformVariablesScopeInner&) = delete;
    virtual ~UniformVariablesScopeInner();
};

}  // namespace brelo
