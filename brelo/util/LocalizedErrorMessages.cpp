#include "brelo/util/LocalizedErrorMessages.h"

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/util/StringUtil.h"

namespace brelo {

void LocalizedErrorMessages::install() {
    static const LocalizedErrorMessages instance;
    ErrorUtil::setMessageLocalizer(&instance);
}

String LocalizedErrorMessages::localize(const String& key) const {
    return StringUtil::localize(key);
}

String LocalizedErrorMessages::formatDetail(const String& text, int32_t detail) const {
    try {
        return StringUtil::format(text, detail);
    } catch (const Exception&) {
        // A translation that is not a usable format still shows as it stands.
        return text;
    }
}

}  // namespace brelo
