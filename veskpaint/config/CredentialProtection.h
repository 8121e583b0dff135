#pragma once

#include "brelo/engine/String.h"

namespace veskpaint {

// Log-in values of outside services are stored protected for the current user, as a text
// that starts with a marker no plain value starts with. A text without the marker is a
// plain value of an older writer and is taken unchanged.
class CredentialProtection {
public:
    static constexpr char32_t kMarker[] = U"\u0001protected:";

    // The protected text of a value; empty for an empty value, and also when the value
    // cannot be protected, so that a credential never reaches the disk in the clear.
    static brelo::String protect(const brelo::String& value);
    // The value of a stored text: opened when protected (empty when it does not open for
    // this user), else the text itself.
    static brelo::String open(const brelo::String& stored);
    static bool isProtected(const brelo::String& stored);
};

}  // namespace veskpaint
