#pragma once

#include "brelo/engine/ErrorMessageLocalizer.h"

namespace brelo {

// Exception texts through the localisation tables and the string formatter.
class LocalizedErrorMessages final : public ErrorMessageLocalizer {
public:
    // Makes ErrorUtil translate exception texts from now on; the instance lives as long as the process.
    static void install();

    String localize(const String& key) const override;
    String formatDetail(const String& text, int32_t detail) const override;
};

}  // namespace brelo
