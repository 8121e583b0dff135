#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace winrt::Windows::System::UserProfile {

// The user's language preferences. Here they come from the POSIX locale settings of the
// process (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG), turned into language tags as the
// platform writes them ("ja-JP", "zh-Hant-TW"); without any, "en-US".
// The home region is the territory of the first of LC_ALL, LC_MESSAGES and LANG that is
// set ("en_GB.UTF-8" gives "GB"); without one, "US".
struct GlobalizationPreferences {
    static std::vector<std::u16string> Languages();
    static std::u16string HomeGeographicRegion();
};

}  // namespace winrt::Windows::System::UserProfile

namespace compat::winrt {

// Tests: the next Languages or HomeGeographicRegion call throws winrt::hresult_error with
// this result (S_OK for none).
void setGlobalizationFailure(int32_t result);

}  // namespace compat::winrt
