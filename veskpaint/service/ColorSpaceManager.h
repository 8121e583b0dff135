#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "brelo/engine/String.h"
#include "brelo/engine/Weak.h"
#include "brelo/engine/WeakProvider.h"
#include "brelo/runtime/AlertBoxEventListener.h"
#include "veskpaint/online/OnlineResourceManagerListener.h"

namespace brelo {
class AlertBox;
class ColorSpaceTransform;
class File;
class PlainImageInnerBase;
class View;
}  // namespace brelo

namespace veskpaint {

class ColorSpaceManagerListener;

// One colour profile that image export can convert to.
struct ColorProfileInfo {
    static constexpr int32_t kRegionJapan = 0;
    static constexpr int32_t kRegionUs = 1;
    static constexpr int32_t kRegionOther = 2;
    static constexpr int32_t kRegionBuiltIn = 3;

    brelo::String name;
    brelo::String url;
    brelo::String fileName;
    // Empty for a profile fetched through its web page.
    brelo::String iccResourceKey;
    brelo::String licenseResourceKey;
    int32_t colorSpace = 0;
    int32_t region = kRegionOther;
};

// What an export asks of the colour conversion.
struct ExportColorSettings {
    // Empty means "sRGB".
    brelo::String profileName;
    int32_t format = 264;
    int32_t renderingIntent = 0;
    bool blackPointCompensation = false;
};

// The colour profiles that image export can convert to: the built-in sRGB and the CMYK
// profiles the service lists in the remote configuration, where each profile's ICC data
// comes from (an online resource or a file the user downloaded), the colour transform to a
// chosen profile, and the download of a profile after the user agreed. One per application.
class ColorSpaceManager : public brelo::WeakProvider,
                          public brelo::AlertBoxEventListener,
                          public OnlineResourceManagerListener {
public:
    static constexpr char32_t kSrgbProfileName[] = U"sRGB";
    static constexpr int32_t kRgbFormat = 264;
    static constexpr int32_t kCmykFormat = 520;
    static constexpr int32_t kColorSpaceRgb = 0;
    static constexpr int32_t kColorSpaceCmyk = 1;
    static constexpr char32_t kProfileListKey[] = U"color_profiles_cmyk";
    static constexpr char32_t kProfileSettingsKey[] = U"cmyk_profile_settings";
    static constexpr uint64_t kErrorInvalidProfileList = 0x0001000100000000ULL;
    static constexpr int kWebProfileAlertTag = 4097;
    static constexpr int kLicensedProfileAlertTag = 4098;
    static constexpr int kDownloadErrorAlertTag = 4099;
    static constexpr int kFreeStorageAlertTag = 4100;

    ColorSpaceManager();
    ~ColorSpaceManager() override;
    ColorSpaceManager(const ColorSpaceManager&) = delete;
    ColorSpaceManager& operator=(const ColorSpaceManager&) = delete;

    // The application's manager with its list and settings loaded as far as the remote
    // configuration allows; null without one. A list of the wrong shape throws.
    static ColorSpaceManager* getInstance();
    void loadProfileList();
    void loadProfileSettings();

    ColorProfileInfo findProfile(const brelo::String& name);
    std::vector<ColorProfileInfo> getProfiles();
    int32_t getRegion();
    static brelo::String getSrgbProfileName() { return brelo::String(kSrgbProfileName); }
    static int32_t getRgbFormat() { return kRgbFormat; }
    brelo::String getDefaultProfileName(int32_t colorSpace);
    static brelo::String getEffectiveProfileName(const brelo::String& name);
    static brelo::String getColorSpaceName(int32_t colorSpace);
    static brelo::String getRenderingIntentName(int32_t intent);
    // The art storage of a gallery or editing screen; -1 for every other view.
    static int32_t getStorageOfView(brelo::View* view);

    bool isProfileAvailable(const brelo::String& name, int32_t storage);
    bool isProfileAvailable(const brelo::String& name, brelo::View* view);
    bool isWebProfile(const brelo::String& name);
    brelo::File getProfileFile(const brelo::String& name, int32_t storage);
    std::vector<uint8_t> readProfileData(const brelo::String& name, int32_t storage);
    std::vector<uint8_t> readProfileDataForView(const brelo::String& name, brelo::View* view);
    std::unique_ptr<brelo::ColorSpaceTransform> createTransform(const ExportColorSettings& settings, int32_t storage);
    std::unique_ptr<brelo::ColorSpaceTransform> createTransform(const ExportColorSettings& settings, brelo::View* view);
    bool prepareTransform(const ExportColorSettings& settings, int32_t storage,
                          std::unique_ptr<brelo::ColorSpaceTransform>& transform);
    bool convertImage(const ExportColorSettings& settings, int32_t storage, brelo::PlainImageInnerBase* image);
    bool convertImage(const ExportColorSettings& settings, brelo::View* view, brelo::PlainImageInnerBase* image);
    void deleteProfile(const brelo::String& name, int32_t storage);

    // The download of a profile: the user's agreement, the resource download and its outcome.
    void confirmDownload(const brelo::String& name, const brelo::Weak<brelo::View>& view,
                         const brelo::Weak<ColorSpaceManagerListener>& listener);
    void onAlertBoxButtonTapped(brelo::AlertBox* alert, int buttonIndex) override;
    void onOnlineResourceDownloadSucceeded(brelo::String key) override;
    void onOnlineResourceDownloadFailed(brelo::String key, brelo::String message) override;
    // What the profile's web page window reports of the downloads it offers: whether the
    // manager takes one, and how a taken one ended.
    bool onWebViewWindowDownloadRequest(const brelo::String& url, const brelo::String& mimeType,
                                        const brelo::String& fileName);
    void onWebViewWindowDownloadFinish(const brelo::File& downloaded);
    void onWebViewWindowDownloadCancel();
    void onWebViewWindowDownloadFail(int32_t code, const std::string& message);
    // A fresh folder for one taken download, inside the storage's temporary "profile" folder.
    brelo::File getNewDownloadFolder(int32_t storage);
    // Whether a download offered by a profile's web page is one the manager takes.
    static bool isAcceptableDownload(const brelo::String& url, const brelo::String& mimeType,
                                     const brelo::String& fileName);
    // Unpacks a downloaded archive when it is one and moves the pending profile's ICC file
    // into the colour profile folder of the storage; the download folder goes either way.
    bool moveDownloadedFile(const brelo::File& downloaded, int32_t storage);

    const brelo::String& getDownloadProfileName() const { return downloadProfileName; }
    brelo::AlertBox* getAlert() const { return alert.get(); }

private:
    class Catalog;

    int findIndex(const brelo::String& name);
    void startDownload();
    void finishDownload(bool success);
    void showDownloadErrorAlert(int64_t code, const brelo::String& message);
    void showFreeUpStorageAlert(int64_t bytes);
    void showAlert(std::unique_ptr<brelo::AlertBox> made);

    std::mutex lock;
    std::vector<ColorProfileInfo> profiles;
    int32_t region = ColorProfileInfo::kRegionBuiltIn;
    brelo::String defaultCmykProfileName;
    std::unordered_map<brelo::String, int32_t> nameIndex;
    std::shared_ptr<Catalog> catalog;

    // The download; main thread only.
    brelo::String licenseProfileName;
    brelo::String downloadProfileName;
    brelo::Weak<brelo::View> view;
    brelo::Weak<ColorSpaceManagerListener> listener;
    std::unique_ptr<brelo::AlertBox> alert;
    int32_t downloadCounter = 0;
};

}  // namespace veskpaint
