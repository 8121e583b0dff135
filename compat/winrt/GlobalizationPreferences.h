#pragma once

#include <string>
#include <vector>

namespace winrt::Windows::System::UserProfile {

// The user's language preferences. Here they come from the POSIX locale settings of the
// process (LANGUAGE, then LC_ALL, LC_MESSAGES and LANG), turned into language tags as the
// platform writes them ("ja-JP", "zh-Hant-TW"); without any, "en-US".
struct GlobalizationPreferences {
    static std::vector<std::u16string> Languages();
};

}  // namespace winrt::Windows::System::UserProfile
