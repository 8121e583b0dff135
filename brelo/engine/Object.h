#pragma once

#include <string>

#include "brelo/engine/String.h"

namespace brelo {

// Root of the polymorphic framework and application classes.
class Object {
public:
    virtual ~Object() = default;
    // The root text is the type name of pointer-to-const-Object, the same for every
    // class that does not describe itself.
    virtual String toString() const;
    virtual std::string toStdString() const;
    // Identity in the root; overrides compare fields after checking the class.
    virtual bool equals(const Object* other) const;
};

}  // namespace brelo
