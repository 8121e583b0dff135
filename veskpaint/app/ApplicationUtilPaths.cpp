#include <cstdio>
#include <limits>
#include <string>

#include "brelo/engine/Exception.h"
#include "brelo/image/SwapFilePathInfo.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/platform/win32/ResourceLoader.h"
#include "veskpaint/app/ApplicationUtil.h"

namespace veskpaint {

namespace {

using brelo::File;
using brelo::String;

constexpr char32_t kImportAcceptDirectoryName[] = U"accept";
constexpr char32_t kMaterialDirectoryName[] = U"material";
constexpr char32_t kMaterialThumbnailDirectoryName[] = U"thumbs";
constexpr char32_t kLogReportDirectoryName[] = U"vffl";
constexpr char32_t kColorProfilesDirectoryName[] = U".color_profiles";
constexpr char32_t kFontsDirectoryName[] = U"fonts/";
constexpr char32_t kAdditionalFontsDirectoryName[] = U"fonts/additional/";
constexpr char32_t kSwapFileDirectoryName[] = U".swap";
constexpr char32_t kLegacySwapDirectoryName[] = U"swap";
constexpr char32_t kSwapFilePrefix[] = U"texture";
constexpr char32_t kSwapFileExtension[] = U".dat";
constexpr char32_t kMemoryLogFileName[] = U"memory.log";
constexpr char32_t kHtmlTipsDirectoryName[] = U"tempHtmlTips";
constexpr char32_t kFontListFileName[] = U"fonts.dat";
constexpr char32_t kAlternateFontListFileName[] = U"fonts0.dat";
constexpr char32_t kNoCacheDirectoryText[] = U"Failed to get a path of the cache directory.";
constexpr char32_t kInvalidTipsParameterText[] = U"getHtmlTipsHtml: Parameter is invalid.";
// More digits than this would overflow the 64-bit counter.
constexpr size_t kMaxCounterDigits = 18;

// A base folder of the framework; empty when the platform cannot name it.
template <typename Getter>
String baseFolder(Getter getter, int32_t storage) {
    try {
        return getter(storage);
    } catch (const brelo::Exception&) {
        return String();
    }
}

String roamingFolder(int32_t storage) { return baseFolder(brelo::FileSystem::getRoamingDataDirectoryPath, storage); }
String applicationDataFolder(int32_t storage) {
    return baseFolder(brelo::FileSystem::getApplicationDataDirectoryPath, storage);
}
String userFolder(int32_t storage) { return baseFolder(brelo::FileSystem::getUserDirectoryPath, storage); }
String temporaryFolder(int32_t storage) { return baseFolder(brelo::FileSystem::getTemporaryDirectoryPath, storage); }

// folder + "/" + name, or empty for an empty folder.
String childPath(String folder, const String& name) {
    if (folder.empty()) {
        return folder;
    }
    while (folder.size() > 1 && folder.back() == U'/') {
        folder.pop_back();
    }
    return folder + U"/" + name;
}

File childFile(const String& folder, const char32_t* name) {
    if (folder.empty()) {
        return File();
    }
    return File(folder).getChild(String(name));
}

String requireApplicationDataFolder() {
    const String folder = applicationDataFolder(0);
    if (folder.empty()) {
        throw brelo::Exception(ApplicationUtil::kSystemFailure, String(kNoCacheDirectoryText));
    }
    return folder;
}

void ensureDirectory(const String& path) {
    if (!brelo::FileUtil::exists(path) || !brelo::FileUtil::isDirectory(path)) {
        brelo::FileUtil::createDirectories(path);
    }
}

}  // namespace

String ApplicationUtil::getSettingsDirectoryPath() {
    return childPath(roamingFolder(0), String(kSettingsDirectoryName));
}

String ApplicationUtil::getLegacySettingsDirectoryPath() {
    return childPath(roamingFolder(0), String(kLegacySettingsDirectoryName));
}

String ApplicationUtil::getSettingsFilePath(int32_t index) {
    const String folder = getSettingsDirectoryPath();
    if (index == kSettingsFileIndex) {
        return childPath(folder, String(kSettingsFileName));
    }
    return childPath(folder, String(U"settings") + String::fromInt(index) + U".dat");
}

String ApplicationUtil::getMainSettingsFilePath() { return getSettingsFilePath(kSettingsFileIndex); }
String ApplicationUtil::getSettingsFile0Path() { return getSettingsFilePath(0); }
String ApplicationUtil::getSettingsFile1Path() { return getSettingsFilePath(1); }

File ApplicationUtil::getFontListFile(bool alternate) {
    return File(getSettingsDirectoryPath()).getChild(String(alternate ? kAlternateFontListFileName : kFontListFileName));
}

String ApplicationUtil::getImportAcceptDirectoryPath(int32_t storage) {
    const String folder = applicationDataFolder(storage);
    if (folder.empty()) {
        throw brelo::Exception(kSystemFailure, String(kNoCacheDirectoryText));
    }
    return childPath(folder, String(kImportAcceptDirectoryName));
}

String ApplicationUtil::getMaterialDirectoryPath(int32_t storage) {
    return childPath(applicationDataFolder(storage), String(kMaterialDirectoryName));
}

String ApplicationUtil::getMaterialFilePath(int32_t storage, int32_t materialId) {
    const String materialFolder = getMaterialDirectoryPath(storage);
    if (materialFolder.empty()) {
        return materialFolder;
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%09d", materialId);
    const String number = String::fromUtf8Text(digits);
    const String folder = materialFolder + U"/" + number.substr(0, 3) + U"/" + number.substr(3, 3);
    ensureDirectory(folder);
    return folder + U"/" + number + U"-1";
}

String ApplicationUtil::getMaterialTemporaryFilePath(int32_t storage, int32_t materialId) {
    const String path = getMaterialFilePath(storage, materialId);
    return path.empty() ? path : String(path + U".tmp");
}

String ApplicationUtil::getMaterialThumbnailPath(int32_t storage, const String& name) {
    const String materialFolder = getMaterialDirectoryPath(storage);
    if (materialFolder.empty()) {
        return materialFolder;
    }
    const String folder = materialFolder + U"/" + kMaterialThumbnailDirectoryName;
    ensureDirectory(folder);
    return folder + U"/" + name + U".jpg";
}

String ApplicationUtil::getLogReportDirectoryPath(int32_t storage) {
    return childPath(applicationDataFolder(storage), String(kLogReportDirectoryName));
}

String ApplicationUtil::getLogReportDirectoryPath0() { return getLogReportDirectoryPath(0); }

File ApplicationUtil::getColorProfilesDirectory(int32_t storage) {
    return childFile(userFolder(storage), kColorProfilesDirectoryName);
}

File ApplicationUtil::getFontsDirectory(int32_t storage) { return childFile(userFolder(storage), kFontsDirectoryName); }

File ApplicationUtil::getAdditionalFontsDirectory(int32_t storage) {
    return childFile(userFolder(storage), kAdditionalFontsDirectoryName);
}

File ApplicationUtil::getSwapFileDirectory() {
    return childFile(applicationDataFolder(0), kSwapFileDirectoryName);
}

String ApplicationUtil::getSwapFileDirectoryName() { return String(kSwapFileDirectoryName); }

std::unique_ptr<brelo::SwapFilePathInfo> ApplicationUtil::getSwapFilePathInfo() {
    return std::make_unique<brelo::SwapFilePathInfo>(getSwapFileDirectory(), String(kSwapFilePrefix),
                                                     String(kSwapFileExtension));
}

File ApplicationUtil::getSwapDirectory() { return childFile(applicationDataFolder(0), kLegacySwapDirectoryName); }

File ApplicationUtil::getMemoryLogFile() {
    return File(requireApplicationDataFolder()).getChild(String(kMemoryLogFileName));
}

String ApplicationUtil::getHtmlTipsDirectoryPath(int32_t storage) {
    return childPath(temporaryFolder(storage), String(kHtmlTipsDirectoryName));
}

void ApplicationUtil::prepareHtmlTips(const String& tipsName, const std::vector<String>& resourceNames) {
    (void)tipsName;
    const String folder = getHtmlTipsDirectoryPath(0);
    if (folder.empty()) {
        throw brelo::Exception(kStorageUnavailable, brelo::FileSystem::getStorageUnavailableMessage(0));
    }
    const File folderFile(folder);
    if (!folderFile.exists()) {
        folderFile.createDirectories();
    }
    for (const String& name : resourceNames) {
        brelo::ResourceLoader::outputResourceToFile(name, folder + U"/" + name);
    }
}

void ApplicationUtil::removeHtmlTips() {
    try {
        const String folder = getHtmlTipsDirectoryPath(0);
        if (!folder.empty()) {
            const File folderFile(folder);
            if (folderFile.exists()) {
                folderFile.remove();
            }
        }
    } catch (const brelo::Exception&) {
        // Left-over tips are removed at the next start.
    }
}

String ApplicationUtil::getHtmlTipsHtml(const String& tipsName, const String& resourceName) {
    (void)tipsName;
    if (resourceName.empty()) {
        throw brelo::Exception(kInvalidParameter, String(kInvalidTipsParameterText));
    }
    const uint8_t* data = nullptr;
    uint32_t size = 0;
    brelo::ResourceLoader::loadResource(resourceName, &data, &size);
    if (data == nullptr || size == 0) {
        return String();
    }
    return String::fromUtf8Text(std::string(reinterpret_cast<const char*>(data), size));
}

String ApplicationUtil::createUniquePath(const String& path, const UniquePathAcceptor& accept, bool isDirectory) {
    if (path.empty()) {
        return String();
    }
    try {
        const File file(path);
        const File parent = file.getParent();
        const String name = file.getName();
        String base = name;
        String extension;
        if (!isDirectory) {
            const size_t dot = name.rfind(U'.');
            if (dot != String::npos) {
                base = String(name.substr(0, dot));
                extension = String(name.substr(dot));
            }
        }
        size_t digitCount = 0;
        while (digitCount < kMaxCounterDigits && digitCount < base.size()) {
            const char32_t c = base[base.size() - 1 - digitCount];
            if (c < U'0' || c > U'9') {
                break;
            }
            ++digitCount;
        }
        int64_t first = 2;
        int64_t placeValue = 1;
        size_t leadingZeros = 0;
        if (digitCount > 0) {
            const String digits(base.substr(base.size() - digitCount));
            int64_t value = 0;
            for (char32_t c : digits) {
                value = value * 10 + static_cast<int64_t>(c - U'0');
            }
            for (size_t i = 1; i < digitCount; ++i) {
                placeValue *= 10;
            }
            while (leadingZeros < digits.size() && digits[leadingZeros] == U'0') {
                ++leadingZeros;
            }
            base.resize(base.size() - digitCount);
            first = value + 1;
        }
        for (int64_t k = first; k < std::numeric_limits<int64_t>::max(); ++k) {
            String zeroFill;
            if (leadingZeros > 0) {
                for (int64_t p = placeValue; k < p; p /= 10) {
                    zeroFill.push_back(U'0');
                }
            }
            const String candidateBase = base + zeroFill + String::fromInt64(k);
            const File candidate = parent.getChild(candidateBase + extension);
            if (!candidate.exists() && accept(candidate.toString(), candidateBase, extension)) {
                return candidate.toString();
            }
        }
    } catch (const brelo::Exception&) {
        return String();
    }
    return String();
}

}  // namespace veskpaint
