#include "veskpaint/app/FirebaseEventNotifier.h"

#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {

FirebaseEventNotifier& FirebaseEventNotifier::setParameter(const brelo::String& key, const brelo::String& value) {
    if (key == brelo::String(kLabelKey) || key == brelo::String(kCategoryKey) || key == brelo::String(kCurrencyKey)) {
        parameters[key] = value;
    }
    return *this;
}

void FirebaseEventNotifier::notify(const brelo::String& eventName) {
    const std::map<brelo::String, brelo::String> copy = parameters;
    ApplicationUtil::trackConversionEvent(eventName, &copy);
}

}  // namespace veskpaint
