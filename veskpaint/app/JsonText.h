#pragma once

#include <string>

#include <picojson.h>

namespace veskpaint {

// Reads outside JSON text. picojson reports a malformed text through its result, but a number
// beyond the double range (1e400) through an exception out of parse, and running out of memory
// likewise: both are a text that cannot be read here.
class JsonText {
public:
    static bool parse(const std::string& text, picojson::value* value);
};

}  // namespace veskpaint
