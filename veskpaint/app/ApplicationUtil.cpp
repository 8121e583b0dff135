#include "veskpaint/app/ApplicationUtil.h"

#include "brelo/engine/ErrorUtil.h"
#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/util/StringUtil.h"
#include "compat/win32/Rpc.h"

namespace veskpaint {

namespace {

bool isLineSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n';
}

brelo::String readServiceUrl() {
    int32_t count = 0;
    auto bytes = brelo::FileUtil::readAssetFile(brelo::String(ApplicationUtil::kServiceUrlFile), &count);
    brelo::String text;
    if (bytes && count > 0) {
        text = brelo::String::fromUtf8Text(
            std::string(reinterpret_cast<const char*>(bytes.get()), static_cast<size_t>(count)));
    }
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && isLineSpace(text[begin])) {
        ++begin;
    }
    while (end > begin && isLineSpace(text[end - 1])) {
        --end;
    }
    brelo::String url(text.substr(begin, end - begin));
    // The greeting and other pages are addressed by appending a path.
    if (!url.empty() && url.back() != U'/') {
        url.push_back(U'/');
    }
    return url;
}

// The folder holding the application's data on the profile's storage; empty when the
// platform cannot name it.
brelo::String applicationDataFolder() {
    try {
        return brelo::FileSystem::getApplicationDataDirectoryPath(0);
    } catch (const brelo::Exception&) {
        return brelo::String();
    }
}

brelo::String childOfDataFolder(const char32_t* name) {
    brelo::String folder = applicationDataFolder();
    if (folder.empty()) {
        return folder;
    }
    while (folder.size() > 1 && folder.back() == U'/') {
        folder.pop_back();
    }
    return folder + U"/" + name;
}

}  // namespace

int32_t ApplicationUtil::getVersionNumber() {
    return VESKPAINT_VERSION_MAJOR * 10000 + VESKPAINT_VERSION_MINOR * 100 + VESKPAINT_VERSION_PATCH;
}

brelo::String ApplicationUtil::getSettingsDirectoryPath() {
    return childOfDataFolder(kSettingsDirectoryName);
}

brelo::String ApplicationUtil::getSettingsFilePath(int32_t index) {
    const brelo::String folder = getSettingsDirectoryPath();
    if (folder.empty()) {
        return folder;
    }
    if (index == kSettingsFileIndex) {
        return folder + U"/" + kSettingsFileName;
    }
    return folder + U"/settings" + brelo::String::fromInt(index) + U".dat";
}

brelo::String ApplicationUtil::getLegacySettingsDirectoryPath() {
    return childOfDataFolder(kLegacySettingsDirectoryName);
}

brelo::String ApplicationUtil::getServiceUrl() {
    static const brelo::String url = readServiceUrl();
    return url;
}

brelo::String ApplicationUtil::getLanguage() {
    brelo::String language = brelo::StringUtil::localize(brelo::String(kLanguageKey));
    if (language.empty() || language == brelo::String(kLanguageKey)) {
        return brelo::String(kDefaultLanguage);
    }
    return language;
}

brelo::String ApplicationUtil::generateUuid() {
    UUID uuid;
    const RPC_STATUS created = UuidCreate(&uuid);
    // A locally unique identifier is still a usable artwork identity.
    if (created != RPC_S_OK && created != RPC_S_UUID_LOCAL_ONLY) {
        throw brelo::Exception(kUuidFailure, brelo::String(U"Failed to generate the UUID: ") +
                                                 brelo::ErrorUtil::getStringFromWin32Error(static_cast<uint32_t>(created)));
    }
    RPC_WSTR text = nullptr;
    auto release = brelo::makeFinallyScope([&text] {
        if (text != nullptr) {
            RpcStringFreeW(&text);
        }
    });
    const RPC_STATUS formatted = UuidToStringW(&uuid, &text);
    if (formatted != RPC_S_OK) {
        throw brelo::Exception(kUuidFailure, brelo::String(U"Failed to create the UUID string: ") +
                                                 brelo::ErrorUtil::getStringFromWin32Error(static_cast<uint32_t>(formatted)));
    }
    return brelo::String(text);
}

}  // namespace veskpaint
