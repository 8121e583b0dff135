#pragma once

#include <cstdint>

#include "brelo/engine/String.h"

namespace veskpaint {

// Settings of the application that several parts of it read.
class ApplicationUtil {
public:
    // The data file that holds the service's base address, beside the executable.
    static constexpr char32_t kServiceUrlFile[] = U"data/app/service_url.txt";
    static constexpr char32_t kLanguageKey[] = U"Language";
    static constexpr char32_t kDefaultLanguage[] = U"en";

    // The base address of the maker's web service, ending with "/"; read once.
    static brelo::String getServiceUrl();
    // The language code of the user-interface texts; "en" when the localisation gives none.
    static brelo::String getLanguage();

    // The running version as one number: major * 10000 + minor * 100 + patch.
    static int32_t getVersionNumber();

    static constexpr uint64_t kUuidFailure = 0x0001000200000000ULL;
    // A new random UUID in the platform's 36-character text form.
    static brelo::String generateUuid();

    static constexpr char32_t kSettingsDirectoryName[] = U".settings";
    static constexpr char32_t kLegacySettingsDirectoryName[] = U"settings";
    static constexpr char32_t kSettingsFileName[] = U"settings.dat";
    // Index -1 names the settings file itself; other indexes its numbered companions.
    static constexpr int32_t kSettingsFileIndex = -1;

    // The folder of the configuration file in the application data folder; every one of
    // these is empty when there is no application data folder.
    static brelo::String getSettingsDirectoryPath();
    // "settings.dat" for kSettingsFileIndex, else "settings<index>.dat", in that folder.
    static brelo::String getSettingsFilePath(int32_t index);
    // Where older versions kept the settings folder.
    static brelo::String getLegacySettingsDirectoryPath();
};

}  // namespace veskpaint
