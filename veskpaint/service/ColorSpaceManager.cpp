#include "veskpaint/service/ColorSpaceManager.h"

#include <picojson.h>

#include <algorithm>
#include <atomic>
#include <cwctype>

#include "brelo/engine/Exception.h"
#include "brelo/engine/FinallyScope.h"
#include "brelo/image/ColorSpaceTransform.h"
#include "brelo/image/IccUtil.h"
#include "brelo/image/PlainImageInner.h"
#include "brelo/io/File.h"
#include "brelo/io/FileSystem.h"
#include "brelo/io/FileUtil.h"
#include "brelo/io/ZipFile.h"
#include "brelo/runtime/AlertBox.h"
#include "brelo/ui/view/View.h"
#include "brelo/util/StringUtil.h"
#include "veskpaint/app/ApplicationUtil.h"
#include "veskpaint/app/JsonText.h"
#include "veskpaint/app/RemoteParameterSource.h"
#include "veskpaint/chunk/ColorProfileCatalog.h"
#include "veskpaint/online/OnlineResourceManager.h"
#include "veskpaint/service/ColorSpaceManagerListener.h"

namespace veskpaint {

using brelo::String;
using brelo::StringUtil;

namespace {

std::atomic<ColorSpaceManager*> currentInstance{nullptr};

// A configuration text beyond this is not one the service sends.
constexpr size_t kMaxConfigurationTextBytes = 4u * 1024 * 1024;

constexpr char32_t kColorSpaceKeys[4][28] = {U"RGB", U"CMYK", U"ExportColorSpaceGrayscale",
                                             U"ExportColorSpaceBlackWhite"};
constexpr char32_t kRenderingIntentKeys[4][36] = {
    U"RenderingIntentPerceptual", U"RenderingIntentRelativeColorimetric", U"RenderingIntentSaturation",
    U"RenderingIntentAbsoluteColorimetric"};

ColorProfileInfo builtInProfile() {
    ColorProfileInfo info;
    info.name = String(ColorSpaceManager::kSrgbProfileName);
    info.colorSpace = ColorSpaceManager::kColorSpaceRgb;
    info.region = ColorProfileInfo::kRegionBuiltIn;
    return info;
}

int32_t regionOf(const std::string& text) {
    if (text == "jp") {
        return ColorProfileInfo::kRegionJapan;
    }
    return text == "us" ? ColorProfileInfo::kRegionUs : ColorProfileInfo::kRegionOther;
}

[[noreturn]] void failShape(const char32_t* what) {
    throw brelo::Exception(ColorSpaceManager::kErrorInvalidProfileList, String(what));
}

String requiredString(const picojson::object& object, const char* key) {
    const auto entry = object.find(key);
    if (entry == object.end() || !entry->second.is<std::string>()) {
        failShape(U"A colour profile member is missing or not a text.");
    }
    return String::fromUtf8Text(entry->second.get<std::string>());
}

String lowerExtension(const String& name) {
    const size_t dot = name.rfind(U'.');
    String extension = dot == String::npos ? String() : name.substr(dot + 1);
    StringUtil::toLowerCase(extension);
    return extension;
}

}  // namespace

// What stored records ask of the manager: a profile's colour space by name.
class ColorSpaceManager::Catalog : public ColorProfileCatalog {
public:
    explicit Catalog(ColorSpaceManager* manager) : manager(manager) {}
    int32_t getProfileColorSpace(const String& name) const override {
        const int index = manager->findIndex(name);
        return index < 0 ? kUnknownProfile : manager->findProfile(name).colorSpace;
    }

private:
    ColorSpaceManager* manager;
};

ColorSpaceManager::ColorSpaceManager() {
    profiles.push_back(builtInProfile());
    nameIndex[String(kSrgbProfileName)] = 0;
    catalog = std::make_shared<Catalog>(this);
    ColorProfileCatalog::install(catalog);
    currentInstance.store(this);
}

ColorSpaceManager::~ColorSpaceManager() {
    setDestroyed<OnlineResourceManagerListener>();
    setDestroyed<brelo::AlertBoxEventListener>();
    ColorSpaceManager* self = this;
    currentInstance.compare_exchange_strong(self, nullptr);
    if (ColorProfileCatalog::getInstalled() == catalog) {
        ColorProfileCatalog::install(nullptr);
    }
}

ColorSpaceManager* ColorSpaceManager::getInstance() {
    ColorSpaceManager* manager = currentInstance.load();
    if (manager != nullptr) {
        manager->loadProfileList();
        manager->loadProfileSettings();
    }
    return manager;
}

void ColorSpaceManager::loadProfileList() {
    // Locked: the gallery's export task may be the first caller, on its worker thread.
    std::lock_guard<std::mutex> guard(lock);
    if (profiles.size() >= 2) {
        return;
    }
    RemoteParameterSource* parameters = RemoteParameterSource::getInstance();
    const String text = parameters != nullptr ? parameters->getString(String(kProfileListKey), nullptr) : String();
    const std::string bytes = text.toUtf8();
    if (bytes.empty() || bytes.size() > kMaxConfigurationTextBytes) {
        return;
    }
    picojson::value root;
    if (!JsonText::parse(bytes, &root)) {
        return;
    }
    if (!root.is<picojson::array>()) {
        failShape(U"The colour profile list is not an array.");
    }
    for (const picojson::value& element : root.get<picojson::array>()) {
        if (!element.is<picojson::object>()) {
            failShape(U"A colour profile is not an object.");
        }
        const picojson::object& object = element.get<picojson::object>();
        ColorProfileInfo info;
        info.name = requiredString(object, "name");
        info.url = requiredString(object, "url");
        info.fileName = requiredString(object, "file_name");
        info.iccResourceKey = requiredString(object, "icc_resource_key");
        info.licenseResourceKey = requiredString(object, "license_resource_key");
        info.colorSpace = kColorSpaceCmyk;
        info.region = regionOf(requiredString(object, "region").toUtf8());
        // The file name becomes a path in the profile folder, where deleting a profile
        // removes it: anything but one plain name component could reach outside.
        if ((info.iccResourceKey.empty() || !info.fileName.empty()) &&
            !OnlineResourceManager::isPlainFileName(info.fileName.toUtf8())) {
            continue;
        }
        nameIndex.emplace(info.name, static_cast<int32_t>(profiles.size()));
        profiles.push_back(std::move(info));
    }
}

void ColorSpaceManager::loadProfileSettings() {
    std::lock_guard<std::mutex> guard(lock);
    if (region != ColorProfileInfo::kRegionBuiltIn && !defaultCmykProfileName.empty()) {
        return;
    }
    RemoteParameterSource* parameters = RemoteParameterSource::getInstance();
    const String text = parameters != nullptr ? parameters->getString(String(kProfileSettingsKey), nullptr) : String();
    const std::string bytes = text.toUtf8();
    if (bytes.empty() || bytes.size() > kMaxConfigurationTextBytes) {
        return;
    }
    picojson::value root;
    if (!JsonText::parse(bytes, &root)) {
        return;
    }
    if (!root.is<picojson::object>()) {
        failShape(U"The colour profile settings are not an object.");
    }
    const picojson::object& object = root.get<picojson::object>();
    defaultCmykProfileName = requiredString(object, "default_profile");
    region = regionOf(requiredString(object, "region").toUtf8());
}

int ColorSpaceManager::findIndex(const String& name) {
    std::lock_guard<std::mutex> guard(lock);
    const auto entry = nameIndex.find(name);
    if (entry == nameIndex.end() || entry->second < 0 || static_cast<size_t>(entry->second) >= profiles.size()) {
        return -1;
    }
    return entry->second;
}

ColorProfileInfo ColorSpaceManager::findProfile(const String& name) {
    const int index = findIndex(name);
    std::lock_guard<std::mutex> guard(lock);
    return index < 0 ? profiles[0] : profiles[static_cast<size_t>(index)];
}

std::vector<ColorProfileInfo> ColorSpaceManager::getProfiles() {
    std::lock_guard<std::mutex> guard(lock);
    return profiles;
}

int32_t ColorSpaceManager::getRegion() {
    std::lock_guard<std::mutex> guard(lock);
    return region;
}

String ColorSpaceManager::getDefaultProfileName(int32_t colorSpace) {
    if (colorSpace == kColorSpaceRgb) {
        return String(kSrgbProfileName);
    }
    if (colorSpace == kColorSpaceCmyk) {
        std::lock_guard<std::mutex> guard(lock);
        return defaultCmykProfileName;
    }
    return String();
}

String ColorSpaceManager::getEffectiveProfileName(const String& name) {
    return name.empty() ? String(kSrgbProfileName) : name;
}

String ColorSpaceManager::getColorSpaceName(int32_t colorSpace) {
    if (colorSpace < 0 || colorSpace > 3) {
        return String(kColorSpaceKeys[0]);
    }
    return colorSpace < 2 ? String(kColorSpaceKeys[colorSpace]) : StringUtil::localize(String(kColorSpaceKeys[colorSpace]));
}

String ColorSpaceManager::getRenderingIntentName(int32_t intent) {
    return String(kRenderingIntentKeys[intent < 0 || intent > 3 ? 0 : intent]);
}

int32_t ColorSpaceManager::getStorageOfView(brelo::View*) {
    // Only the gallery and editing screens carry an art storage; neither is among the
    // screens of this build.
    return -1;
}

bool ColorSpaceManager::isWebProfile(const String& name) { return findProfile(name).iccResourceKey.empty(); }

brelo::File ColorSpaceManager::getProfileFile(const String& name, int32_t storage) {
    const ColorProfileInfo info = findProfile(name);
    if (!info.iccResourceKey.empty() || info.fileName.empty()) {
        return brelo::File();
    }
    const brelo::File folder = ApplicationUtil::getColorProfilesDirectory(storage);
    if (folder.isEmpty()) {
        return brelo::File();
    }
    try {
        const brelo::File file = folder.getChild(info.fileName);
        return file.exists() ? file : brelo::File();
    } catch (const brelo::Exception&) {
        return brelo::File();
    }
}

bool ColorSpaceManager::isProfileAvailable(const String& name, int32_t storage) {
    const String effective = getEffectiveProfileName(name);
    if (effective == kSrgbProfileName) {
        return true;
    }
    const ColorProfileInfo info = findProfile(effective);
    if (!info.iccResourceKey.empty()) {
        OnlineResourceManager* resources = OnlineResourceManager::getInstance();
        return resources != nullptr && resources->getResourceState(info.iccResourceKey) == OnlineResourceManager::Ready;
    }
    const brelo::File file = getProfileFile(effective, storage);
    try {
        return !file.isEmpty() && file.exists() && !file.isDirectory();
    } catch (const brelo::Exception&) {
        return false;
    }
}

bool ColorSpaceManager::isProfileAvailable(const String& name, brelo::View* view) {
    return isProfileAvailable(name, getStorageOfView(view));
}

std::vector<uint8_t> ColorSpaceManager::readProfileData(const String& name, int32_t storage) {
    const String effective = getEffectiveProfileName(name);
    if (effective == kSrgbProfileName) {
        return {};
    }
    const ColorProfileInfo info = findProfile(effective);
    if (!info.iccResourceKey.empty()) {
        OnlineResourceManager* resources = OnlineResourceManager::getInstance();
        return resources != nullptr ? resources->loadResource(info.iccResourceKey) : std::vector<uint8_t>();
    }
    const brelo::File file = getProfileFile(effective, storage);
    try {
        if (file.isEmpty() || !file.exists() || file.isDirectory()) {
            return {};
        }
        const brelo::Buffer content = brelo::FileUtil::readFile(file.toString());
        return std::vector<uint8_t>(content.getData(), content.getData() + content.getSize());
    } catch (const brelo::Exception&) {
        return {};
    }
}

std::vector<uint8_t> ColorSpaceManager::readProfileDataForView(const String& name, brelo::View* view) {
    return readProfileData(name, getStorageOfView(view));
}

std::unique_ptr<brelo::ColorSpaceTransform> ColorSpaceManager::createTransform(const ExportColorSettings& settings,
                                                                               int32_t storage) {
    const String name = getEffectiveProfileName(settings.profileName);
    if (name == kSrgbProfileName && settings.format == kRgbFormat) {
        return nullptr;
    }
    if (!isProfileAvailable(String(kSrgbProfileName), storage) || !isProfileAvailable(name, storage)) {
        return nullptr;
    }
    const std::vector<uint8_t> source = readProfileData(String(kSrgbProfileName), storage);
    const std::vector<uint8_t> target = readProfileData(name, storage);
    if (!target.empty() && brelo::IccUtil::getColorSpaceType(target) != findProfile(name).colorSpace) {
        return nullptr;
    }
    if (!source.empty() && brelo::IccUtil::getColorSpaceType(source) != kColorSpaceRgb) {
        return nullptr;
    }
    try {
        return std::make_unique<brelo::ColorSpaceTransform>(source, kRgbFormat, target, settings.format,
                                                            settings.renderingIntent,
                                                            settings.blackPointCompensation);
    } catch (const brelo::Exception&) {
        return nullptr;
    }
}

std::unique_ptr<brelo::ColorSpaceTransform> ColorSpaceManager::createTransform(const ExportColorSettings& settings,
                                                                               brelo::View* view) {
    return createTransform(settings, getStorageOfView(view));
}

bool ColorSpaceManager::prepareTransform(const ExportColorSettings& settings, int32_t storage,
                                         std::unique_ptr<brelo::ColorSpaceTransform>& transform) {
    if (getEffectiveProfileName(settings.profileName) == kSrgbProfileName && settings.format == kRgbFormat) {
        transform.reset();
        return true;
    }
    if (settings.format == kCmykFormat) {
        transform = createTransform(settings, storage);
        return transform != nullptr;
    }
    return true;
}

bool ColorSpaceManager::convertImage(const ExportColorSettings& settings, int32_t storage,
                                     brelo::PlainImageInnerBase* image) {
    if (image == nullptr) {
        return false;
    }
    if (getEffectiveProfileName(settings.profileName) == kSrgbProfileName && settings.format == kRgbFormat) {
        return true;
    }
    try {
        if (settings.format == kCmykFormat) {
            std::unique_ptr<brelo::ColorSpaceTransform> transform = createTransform(settings, storage);
            return transform != nullptr && image->convertPixelFormat(settings.format, image, transform.get());
        }
        return image->convertPixelFormat(settings.format, image, nullptr);
    } catch (const brelo::Exception&) {
        return false;
    }
}

bool ColorSpaceManager::convertImage(const ExportColorSettings& settings, brelo::View* view,
                                     brelo::PlainImageInnerBase* image) {
    return convertImage(settings, getStorageOfView(view), image);
}

void ColorSpaceManager::deleteProfile(const String& name, int32_t storage) {
    const brelo::File file = getProfileFile(name, storage);
    try {
        if (!file.isEmpty() && file.exists()) {
            file.remove();
        }
    } catch (const brelo::Exception&) {
    }
    OnlineResourceManager* resources = OnlineResourceManager::getInstance();
    if (resources == nullptr) {
        return;
    }
    const ColorProfileInfo info = findProfile(name);
    if (!info.iccResourceKey.empty() && resources->getResourceState(info.iccResourceKey) == OnlineResourceManager::Ready) {
        resources->deleteResource(info.iccResourceKey);
    }
    if (info.licenseResourceKey.empty() ||
        resources->getResourceState(info.licenseResourceKey) != OnlineResourceManager::Ready) {
        return;
    }
    // A licence shared by several profiles stays while any of them is downloaded.
    for (const ColorProfileInfo& other : getProfiles()) {
        if (other.licenseResourceKey == info.licenseResourceKey && !other.iccResourceKey.empty() &&
            resources->getResourceState(other.iccResourceKey) == OnlineResourceManager::Ready) {
            return;
        }
    }
    resources->deleteResource(info.licenseResourceKey);
}

void ColorSpaceManager::showAlert(std::unique_ptr<brelo::AlertBox> made) {
    made->setEventListener(getWeak<brelo::AlertBoxEventListener>());
    // A new alert replaces the previous one.
    alert = std::move(made);
    alert->show();
}

void ColorSpaceManager::confirmDownload(const String& name, const brelo::Weak<brelo::View>& asking,
                                        const brelo::Weak<ColorSpaceManagerListener>& told) {
    downloadProfileName = name;
    view = asking;
    listener = told;
    const bool licensed = !findProfile(name).licenseResourceKey.empty();
    const String message = StringUtil::format(
        StringUtil::localize(String(licensed ? U"ColorProfileDownloadAlert" : U"ColorProfileDownloadAlertWeb")),
        name.c_str());
    auto made = std::make_unique<brelo::AlertBox>(licensed ? kLicensedProfileAlertTag : kWebProfileAlertTag,
                                                  StringUtil::localize(String(U"Confirm")), message, false);
    made->addButton(StringUtil::localize(String(licensed ? U"ColorProfileDownloadAgree" : U"ColorProfileOpenWeb")));
    made->addButton(StringUtil::localize(String(U"Cancel")));
    if (licensed) {
        made->addButton(StringUtil::localize(String(U"Configuration_DisplayAgreement")));
    }
    showAlert(std::move(made));
}

void ColorSpaceManager::onAlertBoxButtonTapped(brelo::AlertBox* tapped, int buttonIndex) {
    const int tag = tapped != nullptr ? tapped->getTag() : 0;
    if (tag != kWebProfileAlertTag && tag != kLicensedProfileAlertTag) {
        return;
    }
    if (buttonIndex == 0) {
        startDownload();
    } else if (!(tag == kLicensedProfileAlertTag && buttonIndex == 2)) {
        finishDownload(false);
    }
    // The licence text needs the in-app page window, which this build does not have: the
    // third button leaves the question open.
}

void ColorSpaceManager::startDownload() {
    if (downloadProfileName.empty() || !view.get() || !listener.get()) {
        return;
    }
    const ColorProfileInfo info = findProfile(downloadProfileName);
    OnlineResourceManager* resources = OnlineResourceManager::getInstance();
    if (info.iccResourceKey.empty() || resources == nullptr) {
        // A web profile's page needs the in-app page window, which this build lacks.
        finishDownload(false);
        return;
    }
    switch (resources->getResourceState(info.iccResourceKey)) {
        case OnlineResourceManager::Ready:
            if (auto locked = listener.lock()) {
                locked->onColorSpaceManagerProfileDownloaded(downloadProfileName);
            }
            break;
        case OnlineResourceManager::Downloading:
            break;
        case OnlineResourceManager::NotDownloaded:
            resources->requestResource(info.iccResourceKey, getWeak<OnlineResourceManagerListener>());
            break;
        default:
            brelo::AlertBox::showMessage(StringUtil::localize(String(U"ArtList_OnlineResourceManager_NotReady_Message")),
                                         StringUtil::localize(String(U"Error")), StringUtil::localize(String(U"OK")));
            break;
    }
}

void ColorSpaceManager::onOnlineResourceDownloadSucceeded(String) {
    if (!downloadProfileName.empty() && licenseProfileName.empty()) {
        finishDownload(true);
    }
}

void ColorSpaceManager::onOnlineResourceDownloadFailed(String, String message) {
    if (!downloadProfileName.empty()) {
        finishDownload(false);
    }
    licenseProfileName.clear();
    showDownloadErrorAlert(-1, message);
}

void ColorSpaceManager::finishDownload(bool success) {
    if (success) {
        if (auto locked = listener.lock()) {
            locked->onColorSpaceManagerProfileDownloaded(downloadProfileName);
        }
    }
    downloadProfileName.clear();
    view = brelo::Weak<brelo::View>();
    listener = brelo::Weak<ColorSpaceManagerListener>();
}

void ColorSpaceManager::showDownloadErrorAlert(int64_t code, const String& message) {
    String text;
    if (code >= 0) {
        text = StringUtil::format(StringUtil::localize(String(U"Error_Server_LD_LS")), static_cast<long long>(code),
                                  message.c_str());
    } else if (!message.empty()) {
        text = StringUtil::format(StringUtil::localize(String(U"ArtList_OnlineResourceManager_Download_Fail_Message")),
                                  message.c_str());
    } else {
        text = StringUtil::localize(String(U"Canvas_Reward_Connection_Error_Message"));
    }
    auto made = std::make_unique<brelo::AlertBox>(kDownloadErrorAlertTag, StringUtil::localize(String(U"Error")), text,
                                                  false);
    made->addButton(StringUtil::localize(String(U"OK")));
    showAlert(std::move(made));
}

bool ColorSpaceManager::onWebViewWindowDownloadRequest(const String& url, const String& mimeType,
                                                       const String& fileName) {
    return !downloadProfileName.empty() && isAcceptableDownload(url, mimeType, fileName);
}

void ColorSpaceManager::onWebViewWindowDownloadFinish(const brelo::File& downloaded) {
    int64_t length = 0;
    try {
        length = downloaded.getLength();
    } catch (const brelo::Exception&) {
        length = 0;
    }
    if (brelo::FileSystem::getFreeSpace() >= length) {
        finishDownload(moveDownloadedFile(downloaded, getStorageOfView(view.get())));
        return;
    }
    showFreeUpStorageAlert(length);
    finishDownload(false);
}

void ColorSpaceManager::onWebViewWindowDownloadCancel() {
    finishDownload(false);
    showDownloadErrorAlert(-1, String());
}

void ColorSpaceManager::onWebViewWindowDownloadFail(int32_t code, const std::string& message) {
    finishDownload(false);
    showDownloadErrorAlert(code, String::fromUtf8Text(message));
}

brelo::File ColorSpaceManager::getNewDownloadFolder(int32_t storage) {
    const String temporary = brelo::FileSystem::getTemporaryDirectoryPath(storage);
    if (temporary.empty()) {
        return brelo::File();
    }
    ++downloadCounter;
    return brelo::File(temporary).getChild(String(U"profile/download") + String::fromInt(downloadCounter) + U"/");
}

void ColorSpaceManager::showFreeUpStorageAlert(int64_t bytes) {
    const String text = StringUtil::localize(String(U"Webview_Window_Warn_Free_Storage")) + U"\n" +
                        StringUtil::format(StringUtil::localize(String(U"Free_Up_Storage")),
                                           StringUtil::formatFileSize(bytes).c_str());
    auto made = std::make_unique<brelo::AlertBox>(kFreeStorageAlertTag, StringUtil::localize(String(U"Error")), text,
                                                  false);
    made->addButton(StringUtil::localize(String(U"OK")));
    showAlert(std::move(made));
}

bool ColorSpaceManager::isAcceptableDownload(const String& url, const String& mimeType, const String& fileName) {
    String mime = mimeType;
    StringUtil::toLowerCase(mime);
    if (mime == U"application/vnd.iccprofile" || mime == U"application/zip") {
        return true;
    }
    for (const String& name : {fileName, url}) {
        const String extension = lowerExtension(name);
        if (extension == U"icc" || extension == U"zip") {
            return true;
        }
    }
    return false;
}

bool ColorSpaceManager::moveDownloadedFile(const brelo::File& downloaded, int32_t storage) {
    const brelo::File downloadFolder = downloaded.getParent();
    try {
        if (downloadFolder.isEmpty() || !downloadFolder.exists() || downloadFolder.isFile()) {
            return false;
        }
    } catch (const brelo::Exception&) {
        return false;
    }
    brelo::FinallyScope removeFolder([downloadFolder] {
        try {
            brelo::FileUtil::removeItem(downloadFolder.toString());
        } catch (const brelo::Exception&) {
        }
    });
    try {
        if (!downloaded.exists() || downloaded.isDirectory()) {
            return false;
        }
        {
            brelo::ZipFile archive;
            if (archive.open(downloaded)) {
                // Entries whose names climb out of the folder are refused by the archive.
                archive.extractAll(downloadFolder);
                archive.close();
                try {
                    downloaded.remove();
                } catch (const brelo::Exception&) {
                }
            }
        }
        const String fileName = findProfile(downloadProfileName).fileName;
        if (!OnlineResourceManager::isPlainFileName(fileName.toUtf8())) {
            return false;
        }
        std::vector<brelo::File> items;
        downloadFolder.listFilesRecursively(&items);
        const auto found = std::find_if(items.begin(), items.end(), [&](const brelo::File& item) {
            return lowerExtension(item.getName()) == U"icc" && item.getName() == fileName;
        });
        if (found == items.end() || found->isDirectory()) {
            return false;
        }
        const brelo::File targetFolder = ApplicationUtil::getColorProfilesDirectory(storage);
        if (targetFolder.isEmpty()) {
            return false;
        }
        if (!targetFolder.exists()) {
            targetFolder.createDirectories();
        }
        const brelo::File target = targetFolder.getChild(fileName);
        if (target == *found) {
            return true;
        }
        if (!targetFolder.isPrefixOf(target) || (target.exists() && target.isDirectory())) {
            return false;
        }
        try {
            found->moveTo(target);
        } catch (const brelo::Exception&) {
            found->copyFileToAndRemove(target);
        }
        return true;
    } catch (const brelo::Exception&) {
        return false;
    }
}

}  // namespace veskpaint
