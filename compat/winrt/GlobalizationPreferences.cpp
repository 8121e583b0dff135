#include "compat/winrt/GlobalizationPreferences.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "compat/winrt/HresultError.h"

namespace winrt::Windows::System::UserProfile {

namespace {

constexpr char16_t kDefaultLanguage[] = u"en-US";
constexpr char16_t kDefaultRegion[] = u"US";

std::atomic<int32_t> globalizationFailure{0};

void throwInjectedGlobalizationFailure() {
    const int32_t failure = globalizationFailure.exchange(0);
    if (failure != 0) {
        throw winrt::hresult_error(failure);
    }
}

// The first locale variable that is set decides, as it does for the messages.
const char* userLocaleVariable() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return nullptr;
}

// "ll_CC.codeset@modifier" becomes "ll-CC"; Chinese gains its script as the platform reports it.
std::u16string toLanguageTag(const std::string& posixLocale) {
    std::string name = posixLocale.substr(0, posixLocale.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") {
        return std::u16string();
    }
    std::u16string tag;
    for (char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (c == '_' || c == '-') {
            tag.push_back(u'-');
        } else if (letter || digit) {
            tag.push_back(static_cast<char16_t>(c));
        } else {
            return std::u16string();
        }
    }
    if (tag == u"zh" || tag.rfind(u"zh-", 0) == 0) {
        const std::u16string region = tag.size() > 3 ? tag.substr(3) : u"CN";
        if (region.size() != 2) {
            // Already a tag with its script, or one of a form this stand-in does not rewrite.
            return tag;
        }
        const bool traditional = region == u"TW" || region == u"HK" || region == u"MO";
        return (traditional ? u"zh-Hant-" : u"zh-Hans-") + region;
    }
    return tag;
}

}  // namespace

std::vector<std::u16string> GlobalizationPreferences::Languages() {
    throwInjectedGlobalizationFailure();
    std::vector<std::u16string> languages;
    if (const char* list = std::getenv("LANGUAGE"); list != nullptr) {
        std::string rest = list;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            std::u16string tag = toLanguageTag(rest.substr(0, colon));
            if (!tag.empty()) {
                languages.push_back(tag);
            }
            rest = colon == std::string::npos ? std::string() : rest.substr(colon + 1);
        }
    }
    if (const char* value = userLocaleVariable(); value != nullptr) {
        std::u16string tag = toLanguageTag(value);
        if (!tag.empty()) {
            languages.push_back(tag);
        }
    }
    if (languages.empty()) {
        languages.emplace_back(kDefaultLanguage);
    }
    return languages;
}

std::u16string GlobalizationPreferences::HomeGeographicRegion() {
    throwInjectedGlobalizationFailure();
    const char* value = userLocaleVariable();
    if (value == nullptr) {
        return kDefaultRegion;
    }
    const std::string name = std::string(value).substr(0, std::string(value).find_first_of(".@"));
    const size_t separator = name.find('_');
    if (separator == std::string::npos) {
        return kDefaultRegion;
    }
    const std::string region = name.substr(separator + 1);
    std::u16string result;
    for (char c : region) {
        const bool upper = c >= 'A' && c <= 'Z';
        const bool digit = c >= '0' && c <= '9';
        if (!upper && !digit) {
            return kDefaultRegion;
        }
        result.push_back(static_cast<char16_t>(c));
    }
    return result.empty() ? std::u16string(kDefaultRegion) : result;
}

}  // namespace winrt::Windows::System::UserProfile

namespace compat::winrt {

void setGlobalizationFailure(int32_t result) {
    ::winrt::Windows::System::UserProfile::globalizationFailure.store(result);
}

}  // namespace compat::winrt
