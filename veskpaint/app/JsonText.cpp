#include "veskpaint/app/JsonText.h"

#include <exception>

namespace veskpaint {

bool JsonText::parse(const std::string& text, picojson::value* value) {
    try {
        return picojson::parse(*value, text).empty();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace veskpaint
