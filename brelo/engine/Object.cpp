#include "brelo/engine/Object.h"

#include <typeinfo>

namespace brelo {

String Object::toString() const {
    return String(typeid(const Object*).name());
}

std::string Object::toStdString() const {
    return toString().toStdString();
}

bool Object::equals(const Object* other) const {
    return other == this;
}

}  // namespace brelo
