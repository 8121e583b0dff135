#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace brelo {

// The localisation tables and the formatter sit above the engine, yet the texts of
// exceptions shown to the user are translated: the text services install one of these
// into ErrorUtil when the process sets up its platform services.
class ErrorMessageLocalizer {
public:
    virtual ~ErrorMessageLocalizer() = default;
    virtual String localize(const String& key) const = 0;
    // A translated text with one integer directive filled in; a text that is not a usable
    // format comes back as it stands.
    virtual String formatDetail(const String& text, int32_t detail) const = 0;
};

}  // namespace brelo
