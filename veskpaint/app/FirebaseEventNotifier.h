#pragma once

#include <map>

#include "brelo/engine/String.h"

namespace veskpaint {

// Reports one usage event to the conversion tracking: the caller sets parameters and sends
// the event by name. Only the label, category and currency are kept; the tracking itself
// decides whether the user allows the event to be reported.
class FirebaseEventNotifier {
public:
    static constexpr char32_t kLabelKey[] = U"uet_label";
    static constexpr char32_t kCategoryKey[] = U"uet_category";
    static constexpr char32_t kCurrencyKey[] = U"uet_currency";

    FirebaseEventNotifier() = default;
    virtual ~FirebaseEventNotifier() = default;

    // Any other key is ignored; a later value of a key replaces the earlier one.
    FirebaseEventNotifier& setParameter(const brelo::String& key, const brelo::String& value);
    // The parameters stay for a further event.
    void notify(const brelo::String& eventName);

    const std::map<brelo::String, brelo::String>& getParameters() const { return parameters; }

private:
    std::map<brelo::String, brelo::String> parameters;
};

}  // namespace veskpaint
