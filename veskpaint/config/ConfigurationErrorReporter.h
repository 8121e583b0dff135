#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace veskpaint {

// Where the configuration sends the text of a load, save, backup or start-up failure with
// its report code: the application's log reporter, which lives above this library.
class ConfigurationErrorReporter {
public:
    virtual ~ConfigurationErrorReporter() = default;
    virtual void report(int32_t code, const brelo::String& text) = 0;
};

}  // namespace veskpaint
