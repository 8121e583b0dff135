#pragma once

#include "brelo/engine/String.h"

namespace veskpaint {

// The country that the service's remote configuration reports for this device; the remote
// configuration installs it (ApplicationUtil::setRemoteCountrySource) once it has one.
class RemoteCountrySource {
public:
    virtual ~RemoteCountrySource() = default;

    // Empty when the remote configuration gave none.
    virtual brelo::String getCountry() const = 0;
};

}  // namespace veskpaint
